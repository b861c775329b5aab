// Keys, clicks, in-place editing, focus, column dragging and the notifications a parent hears.
#include "grid/gridtest.h"

#include <gtest/gtest.h>

namespace {

using gridtest::CellMsg;
using gridtest::CellText;
using gridtest::ClickAt;
using gridtest::kCol0;
using gridtest::kCx;
using gridtest::kCy;
using gridtest::PressKey;
using gridtest::SetCell;

typedef std::vector<int> Codes;

class GridInputTest : public gridtest::FocusedGridTest {};

TEST_F(GridInputTest, TypingThenEnterStoresTheTextAndMovesDown)
{
    SetCell(m_grid, 1, 1, L"old");
    m_host.Forget();
    Type("ab");
    // Two characters open one edit, so the start is announced once.
    EXPECT_EQ(m_host.Codes(), Codes{ DGN_EDITSTART });
    // The cell keeps its old text until the edit is stored; a host reading it in between sees
    // "old".
    EXPECT_EQ(CellText(m_grid, 1, 1), L"old");
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"ab");
    // The end of the edit comes before the move, so a host hears of the stored text while still on
    // its row.
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_EDITSTART, DGN_EDITEND, DGN_ROWCHANGED, DGN_CELLCHANGED }));
    // The row is in the low word and the column in the high word, and they name the new cell.
    EXPECT_EQ(m_host.m_notes.back().lParam, MAKELPARAM(2, 1));
    EXPECT_EQ(CurRow(), 2);
}

TEST_F(GridInputTest, TypedTextIsClassifiedAnew)
{
    Type("12");
    PressKey(VK_RETURN);
    // Enter moved to row 2, so this text lands in (2, 1).
    Type("true");
    PressKey(VK_RETURN);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 1, 1), DGT_NUMBER);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 2, 1), DGT_TRUE);
}

TEST_F(GridInputTest, EscapeCancelsAnEditAndIsLeftToTheDialogOtherwise)
{
    SetCell(m_grid, 1, 1, L"old");
    Type("xy");
    m_host.Forget();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"old");
    // A cancelled edit ends with the same code as a stored one, so the code alone does not tell a
    // host which it was.
    EXPECT_EQ(m_host.Codes(), Codes{ DGN_EDITEND });

    m_host.Forget();
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(m_host.m_notes.empty());
    // With no edit open the grid claims nothing for Esc, so the dialog can use it to close. While
    // an edit is open it asks for the message, and Esc then only cancels the edit.
    EXPECT_EQ(Send(WM_GETDLGCODE, VK_ESCAPE), 0);
    Type("z");
    EXPECT_EQ(Send(WM_GETDLGCODE, VK_ESCAPE), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE);
    // An ordinary letter brings the usual flags without DLGC_WANTMESSAGE.
    EXPECT_EQ(Send(WM_GETDLGCODE, 'A'), DLGC_WANTARROWS | DLGC_WANTCHARS);
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"z");
}

// The dialog manager and the library's navigation only ask: the grid acts on the key itself.
TEST_F(GridInputTest, AskingForTheDialogCodeChangesNothing)
{
    MSG msgChar = { m_grid, WM_CHAR, VK_RETURN, 0, 0, {} };
    MSG msgKey = { m_grid, WM_KEYDOWN, VK_RETURN, 0, 0, {} };
    MSG msgEsc = { m_grid, WM_KEYDOWN, VK_ESCAPE, 0, 0, {} };
    // The null entry is a query without a message, which WM_GETDLGCODE allows; the grid then has
    // only the key in wParam to go by.
    const MSG* asked[] = { &msgChar, &msgKey, nullptr };
    SetCell(m_grid, 1, 1, L"old");
    Type("e");
    m_host.Forget();
    for (const MSG* pMsg : asked) {
        LRESULT code = Send(WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(pMsg));
        EXPECT_EQ(code, DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE);
        EXPECT_EQ(code & DLGC_DEFPUSHBUTTON, 0);
    }
    EXPECT_EQ(Send(WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&msgEsc)) & DLGC_WANTMESSAGE,
              DLGC_WANTMESSAGE);
    // If the answer had acted on Enter or Esc, the row would have moved or a notification would be
    // waiting.
    EXPECT_EQ(CurRow(), 1);
    EXPECT_TRUE(m_host.m_notes.empty());
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"e");
    EXPECT_EQ(CurRow(), 2);
    // Enter is wanted without an edit as well, since it moves the current cell down.
    EXPECT_EQ(Send(WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE);
}

TEST_F(GridInputTest, BackspaceStartsAnEmptyEditThatStoresAnEmptyText)
{
    SetCell(m_grid, 1, 1, L"full");
    m_host.Forget();
    PressKey(VK_BACK);
    EXPECT_EQ(m_host.Codes(), Codes{ DGN_EDITSTART });
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"");
    // The cell now holds an empty text, which is not the same as a cell never filled: that one has
    // type 0.
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 1, 1), DGT_TEXT);
}

TEST_F(GridInputTest, TheEditHoldsAtMost301Characters)
{
    for (int i = 0; i < 305; ++i)
        Send(WM_CHAR, 'a', 1);
    // Down stores the open edit as Enter does, so 4 of the 305 characters have been dropped by
    // then.
    Send(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(CellText(m_grid, 1, 1), std::wstring(301, L'a'));
}

TEST_F(GridInputTest, ArrowsMoveWithinTheRowsAndAnnounceEachMove)
{
    Send(DGM_SETSIZE, 10, 5);
    Send(DGM_SETCURCELL, 3, 2);
    m_host.Forget();
    PressKey(VK_DOWN);
    EXPECT_EQ(CurRow(), 4);
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_ROWCHANGED, DGN_CELLCHANGED }));

    Send(DGM_SETCURCELL, 10, 2);
    m_host.Forget();
    PressKey(VK_DOWN);
    EXPECT_EQ(CurRow(), 10);
    EXPECT_TRUE(m_host.m_notes.empty());

    Send(DGM_SETCURCELL, 1, 1);
    PressKey(VK_UP);
    PressKey(VK_LEFT);
    EXPECT_EQ(CurRow(), 1);
    EXPECT_EQ(CurCol(), 1);
    // Nothing was forgotten since the key at the last row, so this also shows that DGM_SETCURCELL
    // moves without notifying.
    EXPECT_TRUE(m_host.m_notes.empty());
    PressKey(VK_RIGHT);
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_COLCHANGED, DGN_CELLCHANGED }));
}

TEST_F(GridInputTest, PageDownStopsAtTheLastRow)
{
    // This is the number of rows, not the size of a page. From row 95 a page down would pass 100
    // and has to stop there.
    int nPage = static_cast<int>(Send(DGM_GETROWCOUNT));
    ASSERT_EQ(nPage, 100);
    Send(DGM_SETCURCELL, 95, 1);
    PressKey(VK_NEXT);
    EXPECT_EQ(CurRow(), 100);
    PressKey(VK_PRIOR);
    EXPECT_LT(CurRow(), 100);
    Send(DGM_SETCURCELL, 2, 1);
    PressKey(VK_PRIOR);
    // Row 2 is less than a page from the top, so the move stops at row 1 and does not enter the
    // title row.
    EXPECT_EQ(CurRow(), 1);
}

TEST_F(GridInputTest, RightArrowSkipsHiddenColumnsAndStaysOnTheLastShown)
{
    Send(DGM_SETSIZE, 10, 4);
    // A width of 0 hides column 3, so Right goes from 2 to 4 and Left goes back the same way.
    Send(DGM_SETCOLWIDTH, 3, 0);
    Send(DGM_SETCURCELL, 1, 2);
    PressKey(VK_RIGHT);
    EXPECT_EQ(CurCol(), 4);
    m_host.Forget();
    PressKey(VK_RIGHT);
    EXPECT_EQ(CurCol(), 4);
    EXPECT_TRUE(m_host.m_notes.empty());
    PressKey(VK_LEFT);
    EXPECT_EQ(CurCol(), 2);
}

TEST_F(GridInputTest, FunctionKeysAndDeleteOnlyNotify)
{
    SetCell(m_grid, 1, 1, L"stays");
    m_host.Forget();
    PressKey(VK_F1);
    PressKey(VK_F5);
    PressKey(VK_F12);
    PressKey(VK_DELETE);
    // Each key gives its own code, F5 being DGN_F1 + 4. Delete only reports itself; clearing the
    // cell is left to the host.
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_F1, DGN_F1 + 4, DGN_F12, DGN_DELETEKEY }));
    EXPECT_EQ(CellText(m_grid, 1, 1), L"stays");
}

TEST_F(GridInputTest, ProtectedOrReadOnlyCellsIgnoreTypingButEnterMoves)
{
    CellMsg(m_grid, DGM_SETCELLPROTECT, 1, 1, 1);
    Type("q");
    // No DGN_EDITSTART means that no edit was opened, so the Enter below only moves.
    EXPECT_TRUE(m_host.m_notes.empty());
    PressKey(VK_RETURN);
    EXPECT_EQ(CurRow(), 2);
    Send(DGM_SETEDITABLE, 0);
    m_host.Forget();
    Type("q");
    EXPECT_TRUE(m_host.m_notes.empty());
    PressKey(VK_RETURN);
    EXPECT_EQ(CurRow(), 3);
    // The second "q" was typed at (2, 1) while the grid was read-only; type 0 shows that nothing
    // was put there.
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 2, 1), 0);
}

TEST_F(GridInputTest, ClicksOnDataCellsMoveAndAnnounceClicksElsewhereDoNothing)
{
    // Starting in row 5 makes the click change the column only, so no DGN_ROWCHANGED is expected.
    Send(DGM_SETCURCELL, 5, 1);
    m_host.Forget();
    Click(5, 2);
    EXPECT_EQ(CurCol(), 2);
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_CLICK, DGN_COLCHANGED, DGN_CELLCHANGED }));
    EXPECT_EQ(m_host.m_notes.front().lParam, MAKELPARAM(5, 2));

    m_host.Forget();
    // One click in the header and one in column 0 beside row 3; neither is a data cell, so neither
    // moves nor notifies.
    ClickAt(m_grid, kCol0 + 70, kCy / 2);
    ClickAt(m_grid, kCol0 / 2, kCy * 3 + 5);
    EXPECT_EQ(CurRow(), 5);
    EXPECT_EQ(CurCol(), 2);
    EXPECT_TRUE(m_host.m_notes.empty());
}

TEST_F(GridInputTest, AClickCommitsTheEditIntoTheCellItWasTypedIn)
{
    Type("hi");
    Click(3, 3);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"hi");
    // The edit must go to the cell where it began, although the click has already chosen another.
    EXPECT_EQ(CellText(m_grid, 3, 3), L"");
    EXPECT_EQ(CurRow(), 3);
}

// Moving the current cell by message during an edit must not land the edit in the new cell.
TEST_F(GridInputTest, MovingTheCurrentCellByMessageCommitsTheEditFirst)
{
    // The target is protected, so an edit wrongly carried along would break its protection as well
    // as land in the wrong place.
    CellMsg(m_grid, DGM_SETCELLPROTECT, 4, 4, 1);
    Type("v");
    Send(DGM_SETCURCELL, 4, 4);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"v");
    EXPECT_EQ(CellText(m_grid, 4, 4), L"");
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 4, 4), L"");
    EXPECT_EQ(CellMsg(m_grid, DGM_ISCELLPROTECTED, 4, 4), 1);

    // The Enter above moved to (5, 4), which takes typing. DGM_CLEAR then has to drop this open
    // edit, because storing it would bring a row back into the emptied grid.
    Type("w");
    Send(DGM_CLEAR);
    EXPECT_EQ(CellText(m_grid, 5, 4), L"");
    EXPECT_EQ(Send(DGM_GETROWCOUNT), 0);
}

// Leaving the grid stores the edit, so a host reading the cell then finds what was typed.
TEST_F(GridInputTest, TabHandsTheFocusToTheParentAndStoresTheEdit)
{
    Type("t");
    m_host.Forget();
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), m_host.m_hWnd);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"t");
    // The text is stored before the loss of focus is announced, so a host may read the cell from
    // either notification.
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_EDITEND, DGN_KILLFOCUS }));
    ::SetFocus(m_grid);
    vytest::Pump(20);
    PressKey(VK_RETURN);
    // The list has run on since the Tab. The last Enter adds only the move and no second
    // DGN_EDITEND, because the edit was already closed.
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_EDITEND, DGN_KILLFOCUS, DGN_SETFOCUS, DGN_ROWCHANGED, DGN_CELLCHANGED }));
}

class GridDragTest : public GridInputTest {
protected:
    // Presses on the border between columns 2 and 3 in the header and moves by dx.
    void DragBorder(int dx, int yRelease = kCy / 2)
    {
        int x = kCol0 + 2 * kCx;
        // The pointer first stops 3 pixels short and then moves onto the border, so the grid sees
        // a move there before the button goes down.
        gridtest::MoveMouse(m_grid, x - 3, kCy / 2);
        gridtest::MoveMouse(m_grid, x, kCy / 2);
        gridtest::MouseButton(true);
        gridtest::MoveMouse(m_grid, x + dx, yRelease);
        gridtest::MouseButton(false);
    }
};

TEST_F(GridDragTest, DraggingAHeaderBorderWidensTheColumnWhenResizingIsAllowed)
{
    Send(DGM_SETCOLRESIZE, 1);
    DragBorder(30);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx + 30);
    // A move after the release must change nothing; a drag still running would widen the column by
    // 60.
    gridtest::MoveMouse(m_grid, kCol0 + 2 * kCx + 60, kCy / 2);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx + 30);
}

TEST_F(GridDragTest, WithoutResizingTheBorderCannotBeDragged)
{
    DragBorder(30);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx);
    // The arrow stays over the border, so the user is not offered a drag that the grid would
    // refuse.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

// The drag holds the mouse, so a release outside the grid still ends it.
TEST_F(GridDragTest, ReleasingOutsideTheGridEndsTheDrag)
{
    Send(DGM_SETCOLRESIZE, 1);
    // The release is at y = 400, outside the grid, yet the width still follows the 40 pixels moved
    // sideways.
    DragBorder(40, 400);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx + 40);
    // A capture kept after the release would go on sending the grid the mouse input meant for
    // other windows.
    EXPECT_EQ(::GetCapture(), nullptr);
    gridtest::MoveMouse(m_grid, kCol0 + 2 * kCx + 5, kCy * 3);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx + 40);
}

TEST_F(GridDragTest, LosingTheCaptureEndsTheDrag)
{
    Send(DGM_SETCOLRESIZE, 1);
    int x = kCol0 + 2 * kCx;
    gridtest::MoveMouse(m_grid, x - 3, kCy / 2);
    gridtest::MoveMouse(m_grid, x, kCy / 2);
    gridtest::MouseButton(true);
    ::ReleaseCapture();
    // The capture is gone while the button is still down, so this move of 25 pixels must not reach
    // the column.
    gridtest::MoveMouse(m_grid, x + 25, kCy / 2);
    gridtest::MouseButton(false);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx);
}

TEST_F(GridInputTest, FocusChangesAreAnnounced)
{
    ::SetFocus(m_host);
    ::SetFocus(m_grid);
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_KILLFOCUS, DGN_SETFOCUS }));
    // Focus notifications name no cell: lParam is 0.
    EXPECT_EQ(m_host.m_notes[0].lParam, 0);
    // Nothing has moved. The two messages make the grid announce its current row and column on
    // request, each followed by DGN_CELLCHANGED as after a real move.
    Send(DGM_NOTIFYROW);
    Send(DGM_NOTIFYCOL);
    EXPECT_EQ(m_host.Codes(), (Codes{ DGN_KILLFOCUS, DGN_SETFOCUS, DGN_ROWCHANGED, DGN_CELLCHANGED,
                                      DGN_COLCHANGED, DGN_CELLCHANGED }));
}

}
