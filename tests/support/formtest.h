// Helpers of the tests of forms, dialogs and controls: hidden-window descriptors, window texts, a
// form that records the commands reaching it, a hidden form to host windows, and German as the
// current language for a while.
#ifndef VYCLASS_TESTS_SUPPORT_FORMTEST_H
#define VYCLASS_TESTS_SUPPORT_FORMTEST_H

#include "support/vytest.h"
#include "system/lang.h"
#include "window/form.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace vytest {

// A descriptor of a window of the given parent, style and size that stays hidden.
template <class TDesc>
TDesc HiddenDesc(HWND hParent, DWORD dwStyle, int cx = 0, int cy = 0)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.dwStyle = dwStyle;
    desc.cx = cx;
    desc.cy = cy;
    desc.nCmdShow = SW_HIDE;
    return desc;
}

// A descriptor of a shown pop-up of the given place and size: the window keys and clicks reach.
template <class TDesc>
TDesc ShownDesc(int x, int y, int cx, int cy)
{
    TDesc desc;
    desc.dwStyle = WS_POPUP | WS_VISIBLE;
    desc.x = x;
    desc.y = y;
    desc.cx = cx;
    desc.cy = cy;
    return desc;
}

inline std::wstring TextOf(HWND hWnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hWnd, text, ARRAYSIZE(text));
    return text;
}

inline std::wstring ClassOf(HWND hWnd)
{
    wchar_t name[64] = {};
    ::GetClassNameW(hWnd, name, ARRAYSIZE(name));
    return name;
}

// Gives the tab control three pages, "One", "Two" and "Three".
inline void InsertThreeTabs(HWND hTab)
{
    const wchar_t* names[] = {L"One", L"Two", L"Three"};
    for (int i = 0; i < 3; ++i) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(names[i]);
        ::SendMessageW(hTab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

// A form that records the clicks reaching its object as commands; the focus notifications the
// buttons also send are counted apart.
class RecordingForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            m_ids.push_back(LOWORD(wParam));
        else if (msg == WM_COMMAND && HIWORD(wParam) == BN_SETFOCUS)
            ++m_nFocusNotes;
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    std::vector<UINT> m_ids;
    int m_nFocusNotes = 0;
};

// A hidden form, owned by a hidden top-level window, for the lifetime of the object.
class LiveForm {
public:
    LiveForm()
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 500, 400);
        m_form.Create(&fc);
    }
    ~LiveForm()
    {
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }
    LiveForm(const LiveForm&) = delete;
    LiveForm& operator=(const LiveForm&) = delete;

    HWND hwnd() const { return m_form.m_hWnd; }

private:
    HiddenParent m_owner;
    CVyForm m_form;
};

// German is current, from a language file of the given lines, until the object goes.
class GermanLang {
public:
    explicit GermanLang(const char* lines)
    {
        std::wstring path = SandboxDir() + L"de.lng";
        WriteAll(path, lines);
        g_Lang.SetLangFile(path.c_str());
        g_Lang.SetLang(L"German");
    }
    ~GermanLang() { g_Lang.SetLang(L"English"); }
    GermanLang(const GermanLang&) = delete;
    GermanLang& operator=(const GermanLang&) = delete;
};

}

#endif
