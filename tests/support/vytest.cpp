#include "support/vytest.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>

namespace vytest {

namespace {

thread_local MsgBoxCatcher* t_pTop = nullptr;

const int kMsgBoxTextId = 0xFFFF;
const int kTextMax = 4096;

bool IsDialogBox(HWND hWnd)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(hWnd, cls, 16);
    return wcscmp(cls, L"#32770") == 0;
}

bool HasButton(HWND hBox, int id)
{
    return ::GetDlgItem(hBox, id) != nullptr;
}

UINT StyleFromButtons(HWND hBox)
{
    if (HasButton(hBox, IDABORT)) return MB_ABORTRETRYIGNORE;
    if (HasButton(hBox, IDYES)) return HasButton(hBox, IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    if (HasButton(hBox, IDRETRY)) return MB_RETRYCANCEL;
    if (HasButton(hBox, IDOK) && HasButton(hBox, IDCANCEL)) return MB_OKCANCEL;
    return MB_OK;
}

int CloseButton(UINT style)
{
    switch (style) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

struct ClassCount {
    const wchar_t* cls;
    int n;
};

BOOL CALLBACK CountClassBus(HWND hWnd, LPARAM lParam)
{
    ClassCount* pCount = reinterpret_cast<ClassCount*>(lParam);
    wchar_t name[64] = {};
    ::GetClassNameW(hWnd, name, ARRAYSIZE(name));
    if (wcscmp(name, pCount->cls) == 0)
        ++pCount->n;
    return TRUE;
}

std::wstring WindowText(HWND hWnd)
{
    wchar_t text[kTextMax] = {};
    ::GetWindowTextW(hWnd, text, kTextMax);
    return text;
}

}

MsgBoxCatcher::MsgBoxCatcher(int answer)
    : m_hHook(nullptr), m_pOuter(t_pTop), m_nAnswer(answer)
{
    // One hook a thread: the innermost catcher records, outer ones wait until it is gone.
    if (!m_pOuter) m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, HookBus, nullptr, ::GetCurrentThreadId());
    t_pTop = this;
}

MsgBoxCatcher::~MsgBoxCatcher()
{
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    t_pTop = m_pOuter;
}

// A message box has its text once its dialog procedure returns from WM_INITDIALOG.
LRESULT CALLBACK MsgBoxCatcher::HookBus(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* pMsg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && pMsg->message == WM_INITDIALOG && t_pTop && IsDialogBox(pMsg->hwnd) &&
        ::GetDlgItem(pMsg->hwnd, kMsgBoxTextId))
        t_pTop->Catch(pMsg->hwnd);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void MsgBoxCatcher::Catch(HWND hBox)
{
    MsgBox box;
    box.hOwner = ::GetWindow(hBox, GW_OWNER);
    box.caption = WindowText(hBox);
    box.text = WindowText(::GetDlgItem(hBox, kMsgBoxTextId));
    box.style = StyleFromButtons(hBox);
    m_boxes.push_back(box);
    // Ending it before its modal loop starts closes it without it ever being shown.
    ::EndDialog(hBox, m_nAnswer ? m_nAnswer : CloseButton(box.style));
}

namespace {

bool PumpFor(const std::function<bool()>& cond, DWORD maxMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (cond()) return true;
        if (::GetTickCount() - start >= maxMs) return cond();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}

DWORD TimeScale()
{
    wchar_t text[16] = {0};
    if (!::GetEnvironmentVariableW(L"VY_TIME_SCALE", text, ARRAYSIZE(text)))
        return 1;
    DWORD scale = wcstoul(text, nullptr, 10);
    return scale < 1 ? 1 : scale;
}

bool PumpUntil(const std::function<bool()>& cond, DWORD maxMs)
{
    return PumpFor(cond, maxMs * TimeScale());
}

void Pump(DWORD ms)
{
    PumpFor([] { return false; }, ms);
}

std::wstring SandboxDir()
{
    namespace fs = std::filesystem;
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    fs::path dir = fs::path(exe).parent_path() / L"sandbox" / fs::path(exe).stem();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    dir /= fs::path(name);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.wstring() + L"\\";
}

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    const DWORD kChunkBytes = 4096;
    char chunk[kChunkBytes];
    DWORD n = 0;
    while (::ReadFile(h, chunk, kChunkBytes, &n, nullptr) && n)
        bytes.append(chunk, n);
    ::CloseHandle(h);
    return bytes;
}

void WriteAll(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    ::CloseHandle(h);
}

// Wine answers GetGuiResources with 0; there the live entries of the handle table are counted,
// which Wine finds by the index alone.
DWORD GdiObjectCount()
{
    const DWORD reported = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported)
        return reported;
    const ULONG_PTR kHandleIndexEnd = 0x10000;
    DWORD count = 0;
    for (ULONG_PTR index = 1; index < kHandleIndexEnd; ++index)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(index)))
            ++count;
    return count;
}

namespace {

const wchar_t kParentClass[] = L"vytest_parent";

void RegisterParentClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kParentClass;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ::RegisterClassExW(&wc);
}

}

HiddenParent::HiddenParent()
{
    RegisterParentClass();
    m_hWnd = ::CreateWindowExW(0, kParentClass, L"vytest", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               0, 0, 640, 480, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

HiddenParent::~HiddenParent()
{
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

int ThreadWindowsOfClass(const wchar_t* cls)
{
    ClassCount count = {cls, 0};
    ::EnumThreadWindows(::GetCurrentThreadId(), CountClassBus, reinterpret_cast<LPARAM>(&count));
    return count.n;
}

}
