// The grid's keys typed through SendInput into the library's message loop, where users meet it: in
// a dialog with OK and Cancel, in a form with other tab stops, and in a plain window.
#include "grid/gridtest.h"
#include "support/formtest.h"
#include "support/keyform.h"
#include "support/keyinput.h"
#include "window/app.h"
#include "window/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gridtest::CellText;
using gridtest::SetCell;
using vytest::TypeAndRun;

typedef std::vector<int> Codes;

// Records what the grid and the buttons send; closing only counts, so one window serves the suite.
template <class TBase>
class Recorder : public TBase {
public:
    // Everything except WM_CLOSE still goes on to the base class, so the library answers keys and
    // commands as it would without the recorder.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // BN_CLICKED is 0, so a command with a zero high word counts as a click whoever sent it.
        // Grid codes are taken only once m_hGrid is set, which leaves out what the grid sends
        // while it is being made. The ID is masked because LOWORD(wParam) carries just 16 bits of
        // it.
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            m_clicks.push_back(LOWORD(wParam));
        else if (msg == WM_COMMAND && m_hGrid && LOWORD(wParam) == (::GetDlgCtrlID(m_hGrid) & 0xFFFF))
            m_codes.push_back(HIWORD(wParam));
        // Passing WM_CLOSE on could destroy a window that later tests still need.
        if (msg == WM_CLOSE) {
            ++m_nCloses;
            return 0;
        }
        return TBase::WndProc(msg, wParam, lParam);
    }

    void Forget()
    {
        m_clicks.clear();
        m_codes.clear();
        m_nCloses = 0;
    }

    HWND m_hGrid = nullptr;
    std::vector<UINT> m_clicks;
    Codes m_codes;
    int m_nCloses = 0;
};

// Editing is switched on because the tests type letters into cells, and WS_TABSTOP makes the grid
// one stop among others for Tab. The caller owns the grid object.
HWND MakeTabGrid(CVyDataGrid& grid, HWND hParent, int x, int y)
{
    DATAGRID_CREATE dc;
    dc.hParent = hParent;
    dc.x = x;
    dc.y = y;
    dc.cx = 300;
    dc.cy = 200;
    dc.dwStyle = WS_TABSTOP;
    HWND hGrid = grid.Create(&dc);
    ::SendMessageW(hGrid, DGM_SETEDITABLE, 1, 0);
    ::SendMessageW(hGrid, DGM_SETSIZE, 50, 5);
    return hGrid;
}

// One dialog and one form for the suite, shown in turn.
struct NavWindows {
    Recorder<CVyDialog> dlg;
    CVyDataGrid dlgGrid;
    Recorder<CVyForm> form;
    CVyPushButton button;
    HWND hEdit = nullptr;
    CVyDataGrid formGrid;
    // Declared last, so it is destroyed first, while the window objects above still exist.
    vytest::OwnedWindows owned;
};

class GridKeyNavigation : public vytest::WindowSuite<NavWindows> {
protected:
    // A failed create returns early and leaves the form's m_hGrid or the Cancel button's handle
    // null; SetUp then fails each test instead of letting it run on half-made windows.
    static void SetUpTestSuite()
    {
        NavWindows& windows = MakeWindows();
        FORM_CREATE fc = vytest::ShownDesc<FORM_CREATE>(20, 20, 420, 300);
        if (!windows.owned.Own(windows.form.Create(&fc)))
            return;
        windows.button.Create(windows.form, 330, 10, 80, L"Button");
        windows.hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 330, 50, 80, 20,
                                          windows.form, nullptr, nullptr, nullptr);
        windows.form.m_hGrid = MakeTabGrid(windows.formGrid, windows.form, 10, 10);

        DIALOG_CREATE dc = vytest::OwnedDialogDesc(windows.form, 460, 20, 420, 300);
        if (!windows.dlg.Create(&dc, 0))
            return;
        windows.dlg.m_hGrid = MakeTabGrid(windows.dlgGrid, windows.dlg, 10, 10);
        windows.dlg.CreateBtnOk(330, 10);
        windows.dlg.CreateBtnCancel(330, 50);
    }

    void SetUp() override { ASSERT_TRUE(w->dlg.m_btnCancel.m_hWnd && w->form.m_hGrid); }

    // Shows the window, puts the focus on its grid, starts from cell (1, 1) with no edit open.
    template <class TRecorder>
    void Start(TRecorder& top, HWND hGrid)
    {
        ASSERT_TRUE(vytest::ShowAndFocus(top, hGrid));
        ::SendMessageW(hGrid, WM_KEYDOWN, VK_ESCAPE, 0);
        ::SendMessageW(hGrid, DGM_SETCURCELL, 1, 1);
        // "old" is what a cancelled edit must leave behind, and "second" is text that typing into
        // row 2 has to replace. Writing both here undoes what an earlier test typed into the
        // shared grid.
        SetCell(hGrid, 1, 1, L"old");
        SetCell(hGrid, 2, 1, L"second");
        top.Forget();
    }

    // vk is a virtual key, so 'N' typed without Shift arrives in the cell as a lower-case n.
    void Type(WORD vk) { TypeAndRun(app, 0, vk); }

    static LRESULT CurRow(HWND hGrid) { return ::SendMessageW(hGrid, DGM_GETCURROW, 0, 0); }

    CVyWinApp app;
};

TEST_F(GridKeyNavigation, EscDuringAnEditInADialogCancelsTheEditAndLeavesTheDialogOpen)
{
    Start(w->dlg, w->dlgGrid);
    Type('X');
    Type(VK_ESCAPE);
    EXPECT_EQ(CellText(w->dlgGrid, 1, 1), L"old");
    // X opened an edit and Esc closed it: one start, one end, and no row or cell change.
    EXPECT_EQ(w->dlg.m_codes, (Codes{ DGN_EDITSTART, DGN_EDITEND }));
    EXPECT_TRUE(w->dlg.m_clicks.empty());
    EXPECT_EQ(w->dlg.m_nCloses, 0);
    EXPECT_EQ(::GetFocus(), w->dlgGrid.m_hWnd);

    // Without an edit the key is the dialog's.
    Type(VK_ESCAPE);
    EXPECT_EQ(w->dlg.m_clicks, std::vector<UINT>{ CVyDialog::IDC_VYCANCEL });
    ::ShowWindow(w->dlg, SW_HIDE);
}

TEST_F(GridKeyNavigation, EnterInADialogMovesOneRowAndPressesNothing)
{
    Start(w->dlg, w->dlgGrid);
    Type(VK_RETURN);
    EXPECT_EQ(CurRow(w->dlgGrid), 2);
    EXPECT_EQ(w->dlg.m_codes, (Codes{ DGN_ROWCHANGED, DGN_CELLCHANGED }));
    Type('N');
    Type(VK_RETURN);
    EXPECT_EQ(CellText(w->dlgGrid, 2, 1), L"n");
    EXPECT_EQ(CurRow(w->dlgGrid), 3);
    // Nothing was cleared since the first Enter, so the list holds its two codes, then the edit's
    // start and end, then the pair for the step to row 3.
    EXPECT_EQ(w->dlg.m_codes, (Codes{ DGN_ROWCHANGED, DGN_CELLCHANGED, DGN_EDITSTART, DGN_EDITEND,
                                      DGN_ROWCHANGED, DGN_CELLCHANGED }));
    EXPECT_TRUE(w->dlg.m_clicks.empty());
    EXPECT_EQ(w->dlg.m_nCloses, 0);
    ::ShowWindow(w->dlg, SW_HIDE);
}

TEST_F(GridKeyNavigation, EnterInAFormWithTabStopsMovesOneRowWithOnePairOfNotifications)
{
    Start(w->form, w->formGrid);
    Type(VK_RETURN);
    EXPECT_EQ(CurRow(w->formGrid), 2);
    EXPECT_EQ(w->form.m_codes, (Codes{ DGN_ROWCHANGED, DGN_CELLCHANGED }));
    Type('Q');
    Type(VK_RETURN);
    EXPECT_EQ(CellText(w->formGrid, 2, 1), L"q");
    EXPECT_EQ(CellText(w->formGrid, 3, 1), L"");
    EXPECT_EQ(CurRow(w->formGrid), 3);
}

TEST_F(GridKeyNavigation, EscInAFormCancelsTheEditAndTabCommitsItOnTheWayOut)
{
    Start(w->form, w->formGrid);
    Type('Z');
    Type(VK_ESCAPE);
    EXPECT_EQ(CellText(w->formGrid, 1, 1), L"old");
    // The first edit is closed by now, so Y opens a new one; Tab then stores "y" and moves the
    // focus without changing the row.
    Type('Y');
    Type(VK_TAB);
    EXPECT_NE(::GetFocus(), w->formGrid.m_hWnd);
    EXPECT_EQ(CellText(w->formGrid, 1, 1), L"y");
    EXPECT_EQ(CurRow(w->formGrid), 1);
}

TEST_F(GridKeyNavigation, TheArrowsStayWithTheGrid)
{
    Start(w->form, w->formGrid);
    Type(VK_DOWN);
    Type(VK_RIGHT);
    // From (1, 1), Down gives row 2 and Right column 2, while the focus check shows that neither
    // key moved on to the button or the edit box.
    EXPECT_EQ(CurRow(w->formGrid), 2);
    EXPECT_EQ(::SendMessageW(w->formGrid, DGM_GETCURCOL, 0, 0), 2);
    EXPECT_EQ(::GetFocus(), w->formGrid.m_hWnd);
}

// A window that is no library form: the grid alone answers the key.
TEST_F(GridKeyNavigation, EnterInAPlainWindowMovesOneRow)
{
    gridtest::GridHost host(true);
    CVyDataGrid grid;
    ASSERT_NE(gridtest::MakeGrid(grid, host, 300, 200), nullptr);
    ::SendMessageW(grid, DGM_SETEDITABLE, 1, 0);
    ::SetFocus(grid);
    // Dropping what the set-up and the focus change may have sent leaves only Enter's pair to
    // compare.
    host.Forget();
    Type(VK_RETURN);
    EXPECT_EQ(CurRow(grid), 2);
    EXPECT_EQ(host.Codes(), (Codes{ DGN_ROWCHANGED, DGN_CELLCHANGED }));
    ::DestroyWindow(grid);
}

}
