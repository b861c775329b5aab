// Strings, a UTF-8 conversion and an MD5 digest, shown in a message box.
#include "vyclass.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    CVyString text(L"gr\u00fc\u00dfe");
    CVyStringA utf8;
    utf8.FromWideToUtf8(text);                // UTF-16 to UTF-8
    CVyMD5 digest;
    digest.GenerateMD5(utf8.GetBuffer(), utf8.GetLength());
    vy_msgbox(L"%s is %d UTF-8 bytes, MD5 %S", text.GetBuffer(), utf8.GetLength(), digest.ToString());
    return 0;
}
