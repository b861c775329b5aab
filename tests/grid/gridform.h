// A grid between two push buttons of a shown form, typed to through the library's message loop and
// clicked with the mouse, with the notifications it sends counted by the form.
#ifndef VYCLASS_TESTS_GRID_GRIDFORM_H
#define VYCLASS_TESTS_GRID_GRIDFORM_H

#include "grid/gridtest.h"
#include "support/keytable.h"
#include "support/mousetest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// DG_RANGE lives in the global namespace, so this operator and PrintTo stand there too; GoogleTest
// finds them by argument-dependent lookup.
inline bool operator==(const DG_RANGE& a, const DG_RANGE& b)
{
    return a.nTop == b.nTop && a.nLeft == b.nLeft && a.nBottom == b.nBottom && a.nRight == b.nRight;
}

inline void PrintTo(const DG_RANGE& rg, std::ostream* os)
{
    *os << "(" << rg.nTop << "," << rg.nLeft << ")-(" << rg.nBottom << "," << rg.nRight << ")";
}

namespace gridtest {

const int kFormGridX = 100;
const int kFormGridY = 40;
// The grid's sizes are the host's at every DPI: the form has no room for more.
const int kFormCol0 = 50;
const int kFormColWidth = 50;
const int kFormRowHeight = 21;
const int kFormCols = 5;

// Reusable fixture: SetUp makes a grid of 20 rows and 5 columns with fixed sizes, gives it the
// focus and clears the form's counts. The tests then type through the message loop and read the
// counts.
class GridFormTest : public vytest::KeyTableTest {
protected:
    void SetUp() override
    {
        vytest::KeyTableTest::SetUp();
        m_pGrid.reset(new CVyDataGrid);
        DATAGRID_CREATE dc;
        dc.hParent = w->form;
        dc.hMenu = vytest::ReentryMenuId();
        dc.x = kFormGridX;
        dc.y = kFormGridY;
        dc.cx = 300;
        dc.cy = 200;
        dc.dwStyle = WS_TABSTOP;
        ASSERT_TRUE(m_pGrid->Create(&dc));
        m_hGrid = m_pGrid->m_hWnd;
        ::SetWindowPos(m_hGrid, w->before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Send(DGM_SETSIZE, 20, kFormCols);
        Send(DGM_SETROWHEIGHT, kFormRowHeight);
        Send(DGM_SETHEADERHEIGHT, kFormRowHeight);
        Send(DGM_SETCOLWIDTH, 0, kFormCol0);
        for (int c = 1; c <= kFormCols; ++c)
            Send(DGM_SETCOLWIDTH, static_cast<WPARAM>(c), kFormColWidth);
        // With height fitting off the grid keeps the 200 pixels it was given.
        Send(DGM_SETFITHEIGHT, 0);
        Send(DGM_SETEDITABLE, 1);
        w->form.m_hControl = m_hGrid;
        FocusIn(w->form, m_hGrid);
        // Last step, so that notifications raised by the setup, such as the one for gaining the
        // focus, are not counted in a test.
        w->form.Clear();
    }

    void TearDown() override
    {
        // The form drops the handle first, then the window goes, and the C++ object behind it is
        // released last. A test may already have destroyed the window, hence the check.
        w->form.m_hControl = nullptr;
        if (::IsWindow(m_hGrid))
            ::DestroyWindow(m_hGrid);
        m_pGrid.reset();
    }

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_hGrid, msg, wParam, lParam);
    }

    // The chord (modifiers, then the key) through the library's loop; the form's counts restart.
    void Keys(std::vector<WORD> chord)
    {
        w->form.Clear();
        vytest::TypeChord(m_app, chord);
    }

    void TypeText(const char* psz)
    {
        // The low byte of VkKeyScanA is the virtual key and the high byte the shift state. The
        // mask drops the latter, so "A" is typed as "a".
        for (; *psz; ++psz)
            vytest::TypeAndRun(m_app, vytest::KeyChord({}, static_cast<WORD>(::VkKeyScanA(*psz) & 0xFF)));
    }

    int Count(UINT nCode) const
    {
        // A code that never arrived has no entry in the map and counts as 0.
        auto it = w->form.m_notes.find(vytest::Notice{WM_COMMAND, nCode});
        return it == w->form.m_notes.end() ? 0 : it->second;
    }

    DG_RANGE Range()
    {
        // The -1 values show through if the grid does not fill the range in.
        DG_RANGE rg = {-1, -1, -1, -1};
        Send(DGM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg));
        return rg;
    }

    void Current(int nRow, int nCol) { Send(DGM_SETCURCELL, static_cast<WPARAM>(nRow), nCol); }

    // Row 0 is the header and column 1 starts right of column 0. Cell (4, 1) gives x = 50 + 0 + 25
    // = 75 and y = 84 + 10 = 94. This holds only while the grid is unscrolled and keeps the widths
    // of SetUp.
    POINT CellCentre(int nRow, int nCol) const
    {
        return {kFormCol0 + (nCol - 1) * kFormColWidth + kFormColWidth / 2, kFormRowHeight * nRow + kFormRowHeight / 2};
    }

    void Click(int nRow, int nCol)
    {
        POINT pt = CellCentre(nRow, nCol);
        vytest::MouseMove(m_hGrid, pt.x, pt.y);
        vytest::MouseDown(m_hGrid, pt.x, pt.y);
        vytest::MouseUp(m_hGrid, pt.x, pt.y);
        vytest::Pump(10);
    }

    std::unique_ptr<CVyDataGrid> m_pGrid;
    HWND m_hGrid = nullptr;
};

// The clipboard's text in the format, empty when it holds none.
inline std::wstring ClipboardText()
{
    // A clipboard that cannot be opened also gives an empty text.
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return text;
    HANDLE h = ::GetClipboardData(CF_UNICODETEXT);
    const wchar_t* p = h ? static_cast<const wchar_t*>(::GlobalLock(h)) : nullptr;
    if (p) {
        // Copied before the unlock, because the memory stays the clipboard's: it is neither freed
        // here nor valid after closing.
        text = p;
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return text;
}

inline std::string ClipboardAnsi()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    // Windows converts between CF_UNICODETEXT and CF_TEXT on request, so this can succeed when
    // only Unicode text was put there.
    HANDLE h = ::GetClipboardData(CF_TEXT);
    const char* p = h ? static_cast<const char*>(::GlobalLock(h)) : nullptr;
    if (p) {
        text = p;
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return text;
}

inline bool PutClipboardText(const std::wstring& text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    // SetClipboardData wants movable memory, and the extra character is the terminator. Once the
    // call succeeds the system owns the block, so it is not freed here.
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    wchar_t* p = static_cast<wchar_t*>(::GlobalLock(hMem));
    wmemcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(hMem);
    bool bPut = ::SetClipboardData(CF_UNICODETEXT, hMem) != nullptr;
    ::CloseClipboard();
    return bPut;
}

}

#endif
