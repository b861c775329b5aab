// Uses a string, a digest, a window, a status bar and the language files of vyclass.dll, checks the
// header's version against the DLL's and that the library's manifest came in with vyclass_embed_manifest.
#include "vyclass.h"
#include "vyclass_version.h"

#include <cstdio>
#include <cstring>
#include <string>

// vyclass.h included first keeps the toolchain's Windows version, so newer declarations stay visible.
using DpiQuery = decltype(&::GetDpiForWindow);

namespace {

// Compares the version resource of the loaded DLL with the numbers compiled in from the header.
// Each step that fails returns false, so a DLL without version information counts as a mismatch.
bool DllVersionMatches()
{
    wchar_t path[MAX_PATH] = {};
    if (!::GetModuleFileNameW(g_vyClass.hInst, path, MAX_PATH))
        return false;
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (!size)
        return false;
    CVyLineBuffer block;
    if (!block.Create(static_cast<long>(size)) || !::GetFileVersionInfoW(path, 0, size, block.GetBuffer()))
        return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // VerQueryValueW hands back a pointer into block, not a copy, so block has to live until the
    // comparison below is done.
    if (!::VerQueryValueW(block.GetBuffer(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return false;
    // Each 32-bit half packs two 16-bit numbers: version 1.2.3 has 0x00010002 in MS and 3 in the
    // high word of LS. The low word of LS is not compared.
    return HIWORD(info->dwFileVersionMS) == VYCLASS_VERSION_MAJOR &&
           LOWORD(info->dwFileVersionMS) == VYCLASS_VERSION_MINOR &&
           HIWORD(info->dwFileVersionLS) == VYCLASS_VERSION_PATCH;
}

bool CarriesTheManifest()
{
    // The null module makes the search look in the running program itself, not in the DLL.
    HRSRC hRes = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    HGLOBAL hData = hRes ? ::LoadResource(nullptr, hRes) : nullptr;
    const char* text = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
    if (!text)
        return false;
    // Resource data need not end in a zero, so the length comes from SizeofResource.
    const std::string manifest(text, ::SizeofResource(nullptr, hRes));
    return manifest.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
           manifest.find("PerMonitorV2") != std::string::npos;
}

bool FormComesAndGoes()
{
    CVyForm form;
    FORM_CREATE fc;
    fc.cx = 200;
    fc.cy = 100;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"vyhost";
    fc.nCmdShow = SW_HIDE;
    HWND hWnd = form.Create(&fc);
    if (!hWnd || CVyWnd::FromHandle(hWnd) != &form)
        return false;
    ::DestroyWindow(hWnd);
    return true;
}

// The bar follows its form's width because the form hands it WM_SIZE.
class StatusForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The form gets its first WM_SIZE while it is being created, before the bar has a window,
        // hence the handle test.
        if (msg == WM_SIZE && m_status.m_hWnd)
            m_status.SendMessageW(WM_SIZE, wParam, lParam);
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    CVyStatusbar m_status;
};

bool StatusBarFollowsItsForm()
{
    StatusForm form;
    FORM_CREATE fc;
    fc.cx = 300;
    fc.cy = 200;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.nCmdShow = SW_HIDE;
    if (!form.Create(&fc))
        return false;
    STATUSBAR_CREATE sc;
    sc.hParent = form;
    // A failure is only noted in ok, so that the form is still destroyed below.
    bool ok = form.m_status.Create(&sc) != nullptr;
    ::SetWindowPos(form, nullptr, 0, 0, 500, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client, bar;
    ::GetClientRect(form, &client);
    ::GetWindowRect(form.m_status, &bar);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bar), 2);
    // MapWindowPoints has turned bar into client coordinates. The client rectangle starts at 0,0,
    // so its right edge is the width the bar must have.
    ok = ok && bar.right - bar.left == client.right && bar.bottom == client.bottom;
    ::DestroyWindow(form);
    return ok;
}

// The German file copied from VYCLASS_LANG_DIR beside the program translates the library's texts.
bool GermanFromTheLangDir()
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path, n);
    // Keeping everything up to the last backslash turns C:\x\host.exe into C:\x\lang\de.ini.
    file = file.substr(0, file.rfind(L'\\') + 1) + L"lang\\de.ini";
    g_Lang.SetLangFile(file.c_str());
    bool ok = g_Lang.SetLang(L"German") && std::wstring(g_Lang.Load(32001)) == L"Abbrechen";
    // g_Lang is shared by the whole program, so English is put back whatever the outcome.
    g_Lang.SetLang(L"English");
    return ok;
}

}

int main()
{
    CVyString text(L"vyhost");
    CVyMD5 digest;
    digest.GenerateMD5("abc", 3);
    bool ok = text.GetLength() == 6 && std::strcmp(digest.ToString(), "900150983CD24FB0D6963F7D28E17F72") == 0;
    // The && chain stops at the first failure: later checks do not run, and the exit code becomes
    // 1.
    ok = ok && DllVersionMatches() && CarriesTheManifest() && FormComesAndGoes();
    ok = ok && StatusBarFollowsItsForm() && GermanFromTheLangDir();
    std::printf("vyhost: vyclass %s %s\n", VYCLASS_VERSION_STRING, ok ? "works" : "FAILED");
    return ok ? 0 : 1;
}
