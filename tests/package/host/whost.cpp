// A windowed host with the wide entry point: it links only with -municode.
#include "vyclass.h"

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR pszCmdLine, int)
{
    CVyWinApp app;
    if (!app.InitInst(hInst))
        return 2;
    CVyString args(pszCmdLine);
    return args == L"wide" ? 0 : 1;
}
