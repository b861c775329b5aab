#include "app.h"

#include "../core/module.h"
#include "../system/report.h"
#include "internal/keynav.h"
#include "internal/loopstep.h"

#include <commctrl.h>
#include <cwchar>

namespace {

const DWORD kCommonControlClasses = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                    ICC_COOL_CLASSES | ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS;
const wchar_t kRichEditDll[] = L"\\RICHED20.DLL";
const UINT kPathChars = MAX_PATH;

// By full path from the system folder: a file of that name beside the host is never loaded.
// Its own imports are resolved from the system folder too.
HMODULE LoadRichEditLibrary()
{
    wchar_t szPath[kPathChars];
    UINT nDir = ::GetSystemDirectoryW(szPath, kPathChars);
    if (!nDir || nDir + wcslen(kRichEditDll) >= kPathChars)
        return nullptr;
    wcscpy(szPath + nDir, kRichEditDll);
    return ::LoadLibraryExW(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

bool IsKeyboardMessage(UINT msg)
{
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

// The library's table holds key-downs only; an edit handles those keys itself, and its command
// would climb to the form as if a view had asked.
bool TranslateLibraryKey(MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    return !IsTextControl(msg.hwnd) && ::TranslateAcceleratorW(msg.hwnd, g_vyClass.hAccel, &msg);
}

// True when the key is used up and must not be dispatched.
bool TranslateKey(MSG& msg, HACCEL hHostAccel)
{
    if (hHostAccel && ::TranslateAcceleratorW(CommandTarget(msg.hwnd), hHostAccel, &msg))
        return false;
    if (TranslateLibraryKey(msg))
        return false;
    return NavigateByKey(msg);
}

}

CVyWinApp::CVyWinApp()
    : m_hInst(nullptr), m_hAccel(nullptr)
{
}

int CVyWinApp::Init()
{
    return 1;
}

int CVyWinApp::InitInst(HINSTANCE hInst)
{
    m_hInst = hInst;
    g_App.hInst = hInst;

    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof(icc);
    icc.dwICC = kCommonControlClasses;
    if (!::InitCommonControlsEx(&icc))
        return 0;

    if (!LoadRichEditLibrary())
        vy_ReportError(L"could not find riched20.dll.");
    return 1;
}

int CVyWinApp::InitZero()
{
    return 1;
}

// The host's table wins over the library's for the same key, and both over the keyboard use of
// forms and dialogs. A key an accelerator translated is dispatched as well; only a key that moved
// the focus, switched a page or pressed a button is used up.
int CVyWinApp::MessageLoop()
{
    MSG msg;
    BOOL bGot;
    while ((bGot = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (bGot == -1)
            return -1;
        if (IsKeyboardMessage(msg.message) && TranslateKey(msg, m_hAccel))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void VyLoopStep(MSG& msg, HACCEL hHostAccel)
{
    if (IsKeyboardMessage(msg.message) && TranslateKey(msg, hHostAccel))
        return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}
