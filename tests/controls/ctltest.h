// Helpers of the control tests: record sizes per architecture, measuring in a window's font, a
// fixture with a hidden form, and keyboard input through SendInput into the focused control of a
// visible form, with a wait until the queued input has been handled.
#ifndef VYCLASS_TESTS_CONTROLS_CTLTEST_H
#define VYCLASS_TESTS_CONTROLS_CTLTEST_H

#include "support/formtest.h"
#include "support/keyinput.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vytest {

// Records and classes hosts derive from keep the 32-bit layout; on x86_64 only pointer-sized
// fields and their alignment widen.
constexpr size_t ForThisArch(size_t i686, size_t x86_64)
{
    return sizeof(void*) == 8 ? x86_64 : i686;
}

const UINT kCopyId = VYID_COPY;           // "Copy" in the library's string table
const UINT kLibIconId = VYID_ICON_SMALL;  // one of the library's own icons

// Whether the handle still names an icon; GetIconInfo's bitmap copies are the caller's.
inline bool IsIcon(HICON hIcon)
{
    ICONINFO ii = {};
    if (!::GetIconInfo(hIcon, &ii))
        return false;
    ::DeleteObject(ii.hbmMask);
    ::DeleteObject(ii.hbmColor);
    return true;
}

// What a control sized in a window's font must measure.
struct FontMeasure {
    SIZE text;
    int height;                 // tmHeight
    int line;                   // tmHeight + tmExternalLeading
};

inline FontMeasure MeasureIn(HWND hWnd, const wchar_t* text)
{
    FontMeasure m = {};
    HDC hdc = ::GetDC(hWnd);
    HGDIOBJ old = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)));
    ::GetTextExtentPoint32W(hdc, text, lstrlenW(text), &m.text);
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hdc, &tm);
    m.height = tm.tmHeight;
    m.line = tm.tmHeight + tm.tmExternalLeading;
    ::SelectObject(hdc, old);
    ::ReleaseDC(hWnd, hdc);
    return m;
}

// Paints what is waiting to be painted in the window and its children, then counts the pixels of
// the control's client area from column xFrom on that are not in the background colour.
inline int InkFrom(HWND hTop, HWND hControl, int xFrom, COLORREF crBk)
{
    ::RedrawWindow(hTop, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc = {};
    ::GetClientRect(hControl, &rc);
    HDC hdc = ::GetDC(hControl);
    int nInk = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = xFrom; x < rc.right; ++x)
            nInk += ::GetPixel(hdc, x, y) != crBk;
    ::ReleaseDC(hControl, hdc);
    return nInk;
}

// A hidden form of the given class as every test's parent.
template <class TForm>
class HiddenFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW, 500, 400);
        ASSERT_NE(m_form.Create(&fc), nullptr);
    }
    void TearDown() override
    {
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    HiddenParent m_owner;
    TForm m_form;
};

// A visible form for typing: a suite makes one and keeps it, since under Wine destroying an
// activated window waits for a window manager that Xvfb does not run.
inline HWND CreateShownForm(CVyForm& form, HWND hOwner, int x, int y)
{
    FORM_CREATE fc = ShownDesc<FORM_CREATE>(x, y, 300, 200);
    fc.hParent = hOwner;
    return form.Create(&fc);
}

// Timers come after input: once a timer set now has fired, what was queued before is handled.
inline bool& InputDrained()
{
    static bool bDrained = false;
    return bDrained;
}

inline void CALLBACK DrainTimerBus(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    InputDrained() = true;
}

inline bool DrainInput()
{
    InputDrained() = false;
    ::SetTimer(nullptr, 0, 1, DrainTimerBus);
    return PumpUntil([] { return InputDrained(); });
}

inline INPUT KeyInput(WORD vk, WORD scan, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    return in;
}

// Each unit as a key of its own, the way an input method delivers characters.
inline void TypeText(const std::wstring& text)
{
    std::vector<INPUT> ins;
    for (wchar_t ch : text) {
        ins.push_back(KeyInput(0, ch, KEYEVENTF_UNICODE));
        ins.push_back(KeyInput(0, ch, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    SendAndWait(ins);
}

inline void PressKeys(const std::vector<WORD>& keys)
{
    std::vector<INPUT> ins;
    for (WORD vk : keys)
        ins.push_back(KeyInput(vk, 0, 0));
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        ins.push_back(KeyInput(*it, 0, KEYEVENTF_KEYUP));
    SendAndWait(ins);
}

// The text a tooltip holds for a tool, "unchanged" when it answers none.
inline std::wstring ToolText(HWND hTip, HWND hTool, UINT uId)
{
    wchar_t text[80] = L"unchanged";
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = hTool;
    ti.uId = uId;
    ti.lpszText = text;
    ::SendMessageW(hTip, TTM_GETTEXTW, ARRAYSIZE(text), reinterpret_cast<LPARAM>(&ti));
    return text;
}

inline bool PutOnClipboard(HWND hOwner, const std::wstring& text)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (hMem) {
        memcpy(::GlobalLock(hMem), text.c_str(), bytes);
        ::GlobalUnlock(hMem);
        if (!::SetClipboardData(CF_UNICODETEXT, hMem))
            ::GlobalFree(hMem);
    }
    ::CloseClipboard();
    return hMem != nullptr;
}

// Pastes with Ctrl+V into the focused control.
inline void PasteText(HWND hOwner, const std::wstring& text)
{
    if (PutOnClipboard(hOwner, text))
        PressKeys({VK_CONTROL, 'V'});
}

// Brings the top-level window to the front and the focus to the control; false if it would not.
inline bool FocusForTyping(HWND hTop, HWND hControl)
{
    ::SetForegroundWindow(hTop);
    ::SetFocus(hControl);
    return PumpUntil([hControl] { return ::GetFocus() == hControl; });
}

}

#endif
