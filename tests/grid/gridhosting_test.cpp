// What hosts and their users do to a grid beyond its own messages: destroy it from a notification,
// shrink it while scrolled, size it, share its id, type in any language, leave it with an edit open,
// scroll it with the wheel and the thumb.
#include "grid/gridtest.h"

#include <gtest/gtest.h>
#include <imm.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using gridtest::CellMsg;
using gridtest::CellText;
using gridtest::ClickAt;
using gridtest::kCol0;
using gridtest::kCx;
using gridtest::kCy;
using gridtest::Note;
using gridtest::Pixels;
using gridtest::PressKey;
using gridtest::SetCell;

typedef std::vector<int> Codes;

// Counts the access violations raised on any thread while alive: Wine's window-procedure wrapper
// swallows them, so a grid reading through a freed state would otherwise go unseen.
class AccessViolations {
public:
    // The handler goes in front of the others and the count starts again at 0 for each object. The
    // count is static because the callback receives no pointer to the object, so two live objects
    // would share it.
    AccessViolations() { m_hHandler = ::AddVectoredExceptionHandler(1, HandlerBus); Count() = 0; }
    ~AccessViolations() { ::RemoveVectoredExceptionHandler(m_hHandler); }
    AccessViolations(const AccessViolations&) = delete;
    AccessViolations& operator=(const AccessViolations&) = delete;

    static LONG& Count()
    {
        static LONG n = 0;
        return n;
    }

private:
    static LONG CALLBACK HandlerBus(EXCEPTION_POINTERS* pInfo)
    {
        if (pInfo->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
            ++Count();
        // The exception is only counted; passing it on leaves the normal handling as it was.
        return EXCEPTION_CONTINUE_SEARCH;
    }

    PVOID m_hHandler;
};

typedef HIMC(WINAPI* ImmGetContextFn)(HWND);
typedef BOOL(WINAPI* ImmReleaseContextFn)(HWND, HIMC);
typedef BOOL(WINAPI* ImmSetCompositionStringFn)(HIMC, DWORD, LPVOID, DWORD, LPVOID, DWORD);
typedef BOOL(WINAPI* ImmNotifyImeFn)(HIMC, DWORD, DWORD, DWORD);

// Gives null when imm32.dll is not already loaded in the process or does not export the name. The
// caller has to check before calling.
template <class TFn>
TFn ImmFunction(const char* pszName)
{
    HMODULE hImm = ::GetModuleHandleW(L"imm32.dll");
    return hImm ? reinterpret_cast<TFn>(reinterpret_cast<void*>(::GetProcAddress(hImm, pszName))) : nullptr;
}

// Public, so that the tables of cases can act through it.
class GridHostingTest : public gridtest::FocusedGridTest {
public:
    // Sends one WM_CHAR per UTF-16 code unit, so a character beyond U+FFFF reaches the grid as two
    // messages, the high surrogate and then the low one.
    void TypeChars(const std::wstring& text)
    {
        for (wchar_t ch : text)
            Send(WM_CHAR, ch, 1);
    }
};

// A pop-up picker destroys the grid from the notification it answers.
TEST_F(GridHostingTest, AGridDestroyedFromItsNotificationTouchesNothingAfterwards)
{
    // Each case names the notification to destroy the grid from and the action that raises it. An
    // action may raise others first: "commit by Enter" passes through DGN_EDITSTART, which its
    // handler ignores.
    struct Case {
        const char* what;
        int nCode;
        std::function<void(GridHostingTest&)> act;
    } cases[] = {
        { "click", DGN_CLICK, [](GridHostingTest& t) { t.Click(3, 2); } },
        { "row by click", DGN_ROWCHANGED, [](GridHostingTest& t) { t.Click(3, 1); } },
        { "column by click", DGN_COLCHANGED, [](GridHostingTest& t) { t.Click(1, 3); } },
        { "row by Down", DGN_ROWCHANGED, [](GridHostingTest&) { PressKey(VK_DOWN); } },
        { "cell by Down", DGN_CELLCHANGED, [](GridHostingTest&) { PressKey(VK_DOWN); } },
        { "row by Enter", DGN_ROWCHANGED, [](GridHostingTest&) { PressKey(VK_RETURN); } },
        { "column by Right", DGN_COLCHANGED, [](GridHostingTest&) { PressKey(VK_RIGHT); } },
        { "edit start", DGN_EDITSTART, [](GridHostingTest& t) { t.Type("a"); } },
        { "commit by Enter", DGN_EDITEND, [](GridHostingTest& t) { t.Type("a"); PressKey(VK_RETURN); } },
        { "commit by Down", DGN_EDITEND, [](GridHostingTest& t) { t.Type("a"); PressKey(VK_DOWN); } },
        { "commit by click", DGN_EDITEND, [](GridHostingTest& t) { t.Type("a"); t.Click(4, 2); } },
        { "cancel by Esc", DGN_EDITEND, [](GridHostingTest& t) { t.Type("a"); PressKey(VK_ESCAPE); } },
        { "cell deleted", DGN_EDITEND, [](GridHostingTest& t) {
              // No edit is opened in this case: deleting a filled cell by message is itself
              // announced with DGN_EDITEND.
              SetCell(t.m_grid, 2, 2, L"x");
              CellMsg(t.m_grid, DGM_DELETECELL, 2, 2);
          } },
        { "focus lost", DGN_KILLFOCUS, [](GridHostingTest& t) { t.Type("a"); ::SetFocus(t.m_host); } },
        { "focus got", DGN_SETFOCUS, [](GridHostingTest& t) {
              ::SetFocus(t.m_host);
              ::SetFocus(t.m_grid);
          } },
    };
    for (const Case& c : cases) {
        // The previous case destroyed its grid, so every case after the first needs a new one with
        // the focus.
        if (!::IsWindow(m_grid.m_hWnd)) {
            ASSERT_TRUE(MakeFocusedGrid()) << c.what;
        }
        int nCode = c.nCode;
        HWND hGrid = m_grid.m_hWnd;
        // The code and the handle are captured by value, which ties the handler to this case's
        // window. The IsWindow check stops it from destroying the window again if the same code
        // comes once more.
        m_host.m_onNote = [nCode, hGrid](const Note& note) {
            if (note.nCode == nCode && ::IsWindow(hGrid))
                ::DestroyWindow(hGrid);
        };
        {
            // The scope spans the action and the pump after it, so messages handled late are
            // watched too. The count is read before the handler is removed.
            AccessViolations violations;
            c.act(*this);
            vytest::Pump(20);
            EXPECT_EQ(AccessViolations::Count(), 0) << c.what;
        }
        m_host.m_onNote = nullptr;
        // Shows that the expected notification really came; without it the case would pass with
        // nothing tested.
        EXPECT_FALSE(::IsWindow(hGrid)) << c.what;
    }
}

TEST_F(GridHostingTest, TypingIntoACellScrolledOutOfViewBringsItBackAndKeepsEveryCharacter)
{
    SetCell(m_grid, 1, 1, L"precious");
    Send(WM_HSCROLL, SB_LINERIGHT);
    Send(WM_HSCROLL, SB_LINERIGHT);
    // The scroll position is the first shown column, so two steps from 1 give 3 and the current
    // cell (1, 1) is out of view.
    ASSERT_EQ(::GetScrollPos(m_grid, SB_HORZ), 3);
    Type("42");
    // The first character scrolls the cell back. That scroll must neither end the edit nor lose
    // the "4", which the stored "42" confirms.
    EXPECT_EQ(::GetScrollPos(m_grid, SB_HORZ), 1);
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 1, 1), L"42");
}

TEST_F(GridHostingTest, TheCurrentRowNeverLeavesTheDataRows)
{
    Send(DGM_SETEDITABLE, 0);
    Send(DGM_CLEAR);
    // After DGM_CLEAR there is no row to move to, so Enter has to leave the current row at 1.
    PressKey(VK_RETURN);
    EXPECT_EQ(CurRow(), 1);
    Send(DGM_SETEDITABLE, 1);
    // Row 0 holds the column titles. If the current row could reach it, the typed "x" would
    // overwrite "Title".
    SetCell(m_grid, 0, 1, L"Title");
    SetCell(m_grid, 3, 1, L"c");
    Type("x");
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 0, 1), L"Title");
    EXPECT_EQ(CellText(m_grid, 1, 1), L"x");
    // Enter left the current row at 2, so more presses of Up follow than there are rows above.
    for (int i = 0; i < 4; ++i)
        PressKey(VK_UP);
    EXPECT_EQ(CurRow(), 1);
    // The row is in the low word of lParam; the cast to short makes a negative row show as
    // negative. Focus notifications carry 0 there, so this check suits only a test without focus
    // changes.
    for (const Note& note : m_host.m_notes)
        EXPECT_GE(static_cast<short>(LOWORD(note.lParam)), 1) << "code " << note.nCode;
}

TEST_F(GridHostingTest, ShrinkingAScrolledGridKeepsItsCurrentCellAndViewWithinTheNewSize)
{
    // Both the current cell and the scrolled view lie far outside the later size of 8 by 3, so the
    // grid must pull both back.
    Send(DGM_SETSIZE, 5000, 255);
    Send(DGM_SETCURCELL, 4000, 200);
    Send(DGM_SETSIZE, 8, 3);
    EXPECT_EQ(CurRow(), 8);
    EXPECT_EQ(CurCol(), 3);
    ::SetFocus(m_host);
    // Samples the middle of the cell at column 1, row 2, with the focus away so that no frame is
    // drawn. White means that a data cell is painted there and not the area beyond the cells.
    EXPECT_EQ(Pixels(m_grid).At(kCol0 + kCx / 2, kCy * 2 + kCy / 2), RGB(255, 255, 255));
    // The click lands on (2, 2) only if the view starts at row 1 and column 1 again.
    Click(2, 2);
    EXPECT_EQ(CurRow(), 2);
    EXPECT_EQ(CurCol(), 2);
}

// Fitting the height to whole rows leaves the width the host gave, whatever the edge and the bars.
TEST_F(GridHostingTest, HeightFittingKeepsTheWidthTheHostGave)
{
    struct Case {
        int cx;
        DWORD dwExStyle;
    } cases[] = { { 400, 0 }, { 640, 0 }, { 400, WS_EX_CLIENTEDGE }, { 300, WS_EX_CLIENTEDGE } };
    for (const Case& c : cases) {
        CVyDataGrid grid;
        HWND hGrid = grid.Create(m_host, 0, 0, c.cx, 300, c.dwExStyle);
        ASSERT_NE(hGrid, nullptr);
        ::SendMessageW(hGrid, DGM_SETROWHEIGHT, 20, 0);
        // The first pass measures the grid as created and the second after MoveWindow has asked
        // for the full size again, so fitting must give the same result both times.
        for (int i = 0; i < 2; ++i) {
            RECT rc;
            ::GetWindowRect(hGrid, &rc);
            EXPECT_EQ(rc.right - rc.left, c.cx) << c.cx << " edge " << c.dwExStyle << " pass " << i;
            RECT rcClient;
            ::GetClientRect(hGrid, &rcClient);
            // What remains below the header, less 4 pixels, must be whole rows of 20.
            int cyRows = rcClient.bottom - static_cast<int>(::SendMessageW(hGrid, DGM_GETHEADERHEIGHT, 0, 0)) - 4;
            EXPECT_EQ(cyRows % 20, 0) << c.cx << " edge " << c.dwExStyle << " pass " << i;
            // Guards against a fit that reaches whole rows by collapsing the grid: of the 300
            // pixels asked for, more than 250 must remain.
            EXPECT_GT(rc.bottom - rc.top, 250);
            ::MoveWindow(hGrid, 0, 0, c.cx, 300, TRUE);
        }
        ::DestroyWindow(hGrid);
    }
}

TEST_F(GridHostingTest, TwoWindowsSharingAnIdKeepTheirOwnSizes)
{
    // Both grids have the id 700 under one parent but different sizes. Anything the grid kept by
    // id, and not by window, would give one of them the other's size when its rows, header or
    // fitting change.
    CVyDataGrid tall, flat;
    HWND hTall = gridtest::MakeGrid(tall, m_host, 400, 300, 700);
    HWND hFlat = gridtest::MakeGrid(flat, m_host, 300, 120, 700);
    ASSERT_NE(hFlat, nullptr);
    ::SendMessageW(hTall, DGM_SETROWHEIGHT, 25, 0);
    ::SendMessageW(hFlat, DGM_SETHEADERHEIGHT, 22, 0);
    ::SendMessageW(hTall, DGM_SETFITHEIGHT, 1, 0);
    RECT rcTall, rcFlat;
    ::GetWindowRect(hTall, &rcTall);
    ::GetWindowRect(hFlat, &rcFlat);
    EXPECT_EQ(rcTall.right - rcTall.left, 400);
    EXPECT_GT(rcTall.bottom - rcTall.top, 250);
    EXPECT_EQ(rcFlat.right - rcFlat.left, 300);
    // The flat grid was made 120 high, so the limit leaves a few pixels of play but would catch
    // the tall grid's height.
    EXPECT_LE(rcFlat.bottom - rcFlat.top, 124);
    ::DestroyWindow(hFlat);
    ::DestroyWindow(hTall);
}

class GridHeaderDragTest : public GridHostingTest {
protected:
    // Presses in the header at x (after resting there, so the sizing cursor is up) and moves by dx.
    void Drag(int x, int dx)
    {
        gridtest::MoveMouse(m_grid, x - 1, kCy / 2);
        gridtest::MoveMouse(m_grid, x, kCy / 2);
        gridtest::MouseButton(true);
        gridtest::MoveMouse(m_grid, x + dx, kCy / 2);
        gridtest::MouseButton(false);
    }
};

TEST_F(GridHeaderDragTest, TheColumnWhoseRightBorderIsUnderThePointerIsResized)
{
    Send(DGM_SETCOLRESIZE, 1);
    // With column 3 at width 0 its right border coincides with that of column 2. Pressing 3 pixels
    // to the right of it must still widen column 2 and not open the hidden one.
    Send(DGM_SETCOLWIDTH, 3, 0);
    Drag(kCol0 + 2 * kCx + 3, 30);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), kCx + 30);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 3), 0);

    // The current cell stays in view, so a press in the header does not scroll back to it.
    Send(DGM_SETCOLWIDTH, 3, kCx);
    Send(DGM_SETCOLWIDTH, 2, kCx);
    Send(DGM_SETCURCELL, 1, 5);
    for (int i = 0; i < 3; ++i)
        Send(WM_HSCROLL, SB_LINERIGHT);
    ASSERT_EQ(::GetScrollPos(m_grid, SB_HORZ), 4);
    // Column 4 is now the first one after column 0, so the border at kCol0 is the right edge of
    // column 0. Column 3 is scrolled away and must keep its width.
    Drag(kCol0 + 3, 20);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 0), kCol0 + 20);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 3), kCx);
    // Column 0 has grown by 20, which puts the right border of column 4 at kCol0 + 20 + kCx. The
    // press is 2 pixels to the left of it, so both sides of a border are tried.
    Drag(kCol0 + 20 + kCx - 2, 10);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 4), kCx + 10);
}

TEST_F(GridHostingTest, OverlongTextsAreRefusedWithMinusOneAndCellsReadSafely)
{
    EXPECT_EQ(DG_MAXCELLTEXT, 986);
    std::wstring longest(DG_MAXCELLTEXT, L'x');
    EXPECT_EQ(SetCell(m_grid, 1, 1, longest.c_str()), 0);
    // One character too many is refused as a whole, not cut: the next line still finds the earlier
    // text.
    EXPECT_EQ(SetCell(m_grid, 1, 1, std::wstring(DG_MAXCELLTEXT + 1, L'y').c_str()), -1);
    EXPECT_EQ(CellText(m_grid, 1, 1), longest);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTLENGTH, 1, 1), DG_MAXCELLTEXT);
    // An empty cell answers 0 and a row out of range -1, so a caller can tell the two apart.
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTLENGTH, 2, 2), 0);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTLENGTH, 32001, 1), -1);

    SetCell(m_grid, 2, 1, std::wstring(900, L'z').c_str());
    // The memory is larger than the size passed in and filled with "#", so a write past the stated
    // 64 shows. The final null keeps the comparison below from running off the end if the grid
    // wrote no terminator.
    std::vector<wchar_t> memory(DG_MAXCELLTEXT + 64, L'#');
    memory.back() = L'\0';
    DG_TEXTBUF buf = { memory.data(), 64 };
    // A size of 64 gives 63 characters and the terminator at index 63, so index 64 must still be
    // "#". The return value does not count the terminator.
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTBUF, 2, 1, reinterpret_cast<LPARAM>(&buf)), 63);
    EXPECT_EQ(std::wstring(memory.data()), std::wstring(63, L'z'));
    EXPECT_EQ(memory[64], L'#');
    // A size of 0 leaves no room even for the terminator, and a null lParam names no buffer; both
    // answer -1.
    buf.cchText = 0;
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTBUF, 2, 1, reinterpret_cast<LPARAM>(&buf)), -1);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTBUF, 2, 1, 0), -1);
    // The memory holds 986 + 64 = 1050 characters, so the stated 1000 is within it and the longest
    // text fits uncut.
    buf.cchText = 1000;
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXTBUF, 1, 1, reinterpret_cast<LPARAM>(&buf)), DG_MAXCELLTEXT);
    EXPECT_EQ(std::wstring(buf.pszText), longest);
}

// The frame is drawn with an exclusive-or pen: navy under a white pen shows as this colour.
TEST_F(GridHostingTest, TheFocusFrameShowsExactlyWhileTheGridHasTheFocus)
{
    // Cell (1, 1), widened by 2 pixels on each side to take in the frame around it.
    const RECT rcFrame = { kCol0 - 2, kCy - 2, kCol0 + kCx + 2, 2 * kCy + 2 };
    // Navy is (0, 0, 128); exclusive-or with white gives (255, 255, 127).
    const COLORREF crFramed = RGB(255, 255, 127);
    vytest::Pump(50);
    // Drawing an exclusive-or frame twice erases it. Trying one to four paints covers odd and even
    // numbers, so a repaint that toggles the frame instead of renewing it would be caught.
    for (int nPaints = 1; nPaints <= 4; ++nPaints) {
        for (int i = 0; i < nPaints; ++i) {
            ::InvalidateRect(m_grid, nullptr, FALSE);
            ::UpdateWindow(m_grid);
        }
        EXPECT_GT(Pixels(m_grid).Count(rcFrame, crFramed), 0) << nPaints << " paints";
    }
    ::SetFocus(m_host);
    EXPECT_EQ(Pixels(m_grid).Count(rcFrame, crFramed), 0);
}

// Bringing a far row into view is one step; the row ends at the top or the bottom edge.
TEST_F(GridHostingTest, FarRowsComeIntoViewAtTheNearEdge)
{
    Send(DGM_SETSIZE, 32000, 5);
    int nMin = 0, nMax = 0;
    ::GetScrollRange(m_grid, SB_VERT, &nMin, &nMax);
    // The thumb moves the view but not the current row, which stays at 1, far above what is shown.
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nMax));
    ASSERT_EQ(::GetScrollPos(m_grid, SB_VERT), nMax);
    PressKey(VK_DOWN);
    EXPECT_EQ(CurRow(), 2);
    // Row 2 lies above the view, so it comes in at the top edge and becomes the first row shown.
    EXPECT_EQ(::GetScrollPos(m_grid, SB_VERT), 2);
    Send(DGM_SETCURCELL, 32000, 1);
    // Row 32000 lies below the view and comes in at the bottom edge, which puts the first shown
    // row at the end of the scroll range.
    EXPECT_EQ(::GetScrollPos(m_grid, SB_VERT), nMax);
    Send(DGM_SETCURCELL, 1, 1);
    EXPECT_EQ(::GetScrollPos(m_grid, SB_VERT), 1);
}

TEST_F(GridHostingTest, CharactersOfEveryLanguageAreTyped)
{
    // The last text contains a surrogate pair, which the cell must keep together. Each Enter moves
    // down one row, so nRow follows the current cell.
    const std::wstring texts[] = { L"\u00FC\u00E9\u00DF", L"\u65E5\u672C\u8A9E", L"a\U0001F600b" };
    int nRow = 1;
    for (const std::wstring& text : texts) {
        TypeChars(text);
        PressKey(VK_RETURN);
        EXPECT_EQ(CellText(m_grid, nRow, 1), text);
        ++nRow;
    }

    std::vector<INPUT> ins;
    for (wchar_t ch : std::wstring(L"\u00E7\u4E2D")) {
        // Each code unit needs a press and a release. With KEYEVENTF_UNICODE the unit travels in
        // wScan and no virtual key is set, so the keyboard layout plays no part.
        for (DWORD dwUp : { 0UL, static_cast<unsigned long>(KEYEVENTF_KEYUP) }) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = ch;
            in.ki.dwFlags = KEYEVENTF_UNICODE | dwUp;
            ins.push_back(in);
        }
    }
    vytest::SendAndWait(ins);
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, nRow, 1), L"\u00E7\u4E2D");
    ++nRow;

    Send(WM_IME_CHAR, 0x6587, 1);
    Send(WM_IME_CHAR, 0x5B57, 1);
    // Lets any characters still in the queue arrive before Enter stores the edit.
    vytest::Pump(20);
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, nRow, 1), L"\u6587\u5B57");
}

// The edit takes 301 code units; a pair that no longer fits is dropped whole, with a beep.
TEST_F(GridHostingTest, TheEditLimitHoldsForAnyCharacter)
{
    // With 300 units in the edit, the pair would make 302 and is dropped whole. The next character
    // still fits as number 301, and the one after it does not.
    TypeChars(std::wstring(300, L'\u00E4'));
    TypeChars(L"\U0001F600");
    TypeChars(L"\u00F6\u00FC");
    PressKey(VK_RETURN);
    EXPECT_EQ(CellText(m_grid, 1, 1), std::wstring(300, L'\u00E4') + L"\u00F6");
}

TEST_F(GridHostingTest, LeavingTheGridStoresTheOpenEdit)
{
    // The button stands to the right of the grid. Clicking it takes the focus away, which is what
    // has to store the edit.
    HWND hOk = ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, gridtest::AtDpi(450),
                                 gridtest::AtDpi(10), gridtest::AtDpi(80), gridtest::AtDpi(25), m_host,
                                 reinterpret_cast<HMENU>(77), nullptr, nullptr);
    SetCell(m_grid, 1, 1, L"old");
    std::wstring seen;
    HWND hGrid = m_grid.m_hWnd;
    // The cell is read inside BN_CLICKED, as a host's OK handler would do it, so the text must be
    // stored before the click is reported and not merely by the end of the test.
    m_host.m_onNote = [&seen, hGrid](const Note& note) {
        if (note.nId == 77 && note.nCode == BN_CLICKED)
            seen = CellText(hGrid, 1, 1);
    };
    Type("new");
    ClickAt(m_host, gridtest::AtDpi(470), gridtest::AtDpi(20));
    m_host.m_onNote = nullptr;
    EXPECT_EQ(seen, L"new");
    // Leaving stores the text without the step down that Enter makes.
    EXPECT_EQ(CurRow(), 1);
    Codes codes = m_host.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), DGN_EDITEND), codes.end());
    ::DestroyWindow(hOk);
}

TEST_F(GridHostingTest, DeletingACellRepaintsIt)
{
    SetCell(m_grid, 2, 2, L"WWWW");
    // The inside of cell (2, 2), 2 pixels clear of its edges, so that its borders are not counted
    // as text.
    RECT rc = { kCol0 + kCx + 2, 2 * kCy + 2, kCol0 + 2 * kCx - 2, 3 * kCy - 2 };
    // Without dark pixels beforehand, finding none after the deletion would prove nothing.
    ASSERT_GT(Pixels(m_grid).Count(rc, gridtest::IsDark), 0);
    CellMsg(m_grid, DGM_DELETECELL, 2, 2);
    EXPECT_EQ(Pixels(m_grid).Count(rc, gridtest::IsDark), 0);
}

TEST_F(GridHostingTest, ATitleWrittenToAHiddenColumnLeavesItHidden)
{
    Send(DGM_SETCOLWIDTH, 3, 0);
    SetCell(m_grid, 0, 3, L"A title wider than a column");
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 3), 0);
    // The same title in a shown column widens it, which shows that the hidden column 3 was skipped
    // on purpose and not because the title was short.
    SetCell(m_grid, 0, 2, L"A title wider than a column");
    EXPECT_GT(Send(DGM_GETCOLWIDTH, 2), kCx);
}

TEST_F(GridHostingTest, HomeEndAndTheirControlFormsReachTheEdgesOfTheShownCells)
{
    Send(DGM_SETSIZE, 10, 6);
    // Hiding columns 1 and 6 leaves 2 to 5 as the shown ones, so Home must stop at 2 and End at 5.
    Send(DGM_SETCOLWIDTH, 1, 0);
    Send(DGM_SETCOLWIDTH, 6, 0);
    Send(DGM_SETCURCELL, 5, 3);
    // Each case starts where the one before it ended. The second End finds the cell already at the
    // edge and must send nothing. The Control forms change row and column, and each change is
    // announced with its own DGN_CELLCHANGED.
    struct Case {
        WORD modifier;
        WORD vk;
        int nRow;
        int nCol;
        Codes codes;
    } cases[] = {
        { 0, VK_HOME, 5, 2, { DGN_COLCHANGED, DGN_CELLCHANGED } },
        { 0, VK_END, 5, 5, { DGN_COLCHANGED, DGN_CELLCHANGED } },
        { 0, VK_END, 5, 5, {} },
        { VK_CONTROL, VK_HOME, 1, 2, { DGN_ROWCHANGED, DGN_CELLCHANGED, DGN_COLCHANGED, DGN_CELLCHANGED } },
        { VK_CONTROL, VK_END, 10, 5, { DGN_ROWCHANGED, DGN_CELLCHANGED, DGN_COLCHANGED, DGN_CELLCHANGED } },
    };
    for (const Case& c : cases) {
        m_host.Forget();
        vytest::SendAndWait(vytest::KeyStroke(c.modifier, c.vk));
        EXPECT_EQ(CurRow(), c.nRow) << c.modifier << " " << c.vk;
        EXPECT_EQ(CurCol(), c.nCol) << c.modifier << " " << c.vk;
        EXPECT_EQ(m_host.Codes(), c.codes) << c.modifier << " " << c.vk;
    }
}

TEST_F(GridHostingTest, TheWheelScrollsByTheSystemsLinesPerNotch)
{
    // The setting belongs to the whole system, so it is read here and put back after the loop.
    UINT nSaved = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nSaved, 0);
    RECT rc;
    ::GetClientRect(m_grid, &rc);
    // Whole rows that fit below the header, which is as tall as a row here.
    int nPage = (rc.bottom - kCy) / kCy;
    struct Case {
        UINT nLines;
        short nDelta;
        // The first shown row, carried on from case to case starting at 1. Two notches of 2 lines
        // go from 1 to 5. Half a notch moves nothing by itself, but the second half completes the
        // notch and gives 7. With 0 lines the wheel does nothing.
        int nTop;
    } cases[] = {
        { 5, -WHEEL_DELTA, 6 }, { 5, WHEEL_DELTA, 1 }, { 2, -2 * WHEEL_DELTA, 5 },
        { 2, -WHEEL_DELTA / 2, 5 }, { 2, -WHEEL_DELTA / 2, 7 }, { WHEEL_PAGESCROLL, -WHEEL_DELTA, 7 + nPage },
        { 0, -WHEEL_DELTA, 7 + nPage },
    };
    for (const Case& c : cases) {
        ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.nLines, nullptr, 0);
        Send(WM_MOUSEWHEEL, MAKEWPARAM(0, c.nDelta), 0);
        EXPECT_EQ(::GetScrollPos(m_grid, SB_VERT), c.nTop) << c.nLines << " " << c.nDelta;
    }
    ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, nSaved, nullptr, 0);
    EXPECT_EQ(CurRow(), 1);
}

TEST_F(GridHostingTest, DraggingTheThumbScrollsAsItGoes)
{
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40));
    EXPECT_EQ(::GetScrollPos(m_grid, SB_VERT), 40);
    Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5));
    EXPECT_EQ(::GetScrollPos(m_grid, SB_HORZ), 5);
    // With the view at row 40 and column 5, the first data cell on the screen is (40, 5), which
    // shows that the cells moved along with the scroll bars.
    Click(1, 1);
    EXPECT_EQ(CurRow(), 40);
    EXPECT_EQ(CurCol(), 5);
}

// The input method's finished text arrives once, whole, by whatever road the system takes.
TEST_F(GridHostingTest, TheInputMethodsFinishedTextIsTypedOnce)
{
    auto pGet = ImmFunction<ImmGetContextFn>("ImmGetContext");
    auto pRelease = ImmFunction<ImmReleaseContextFn>("ImmReleaseContext");
    auto pSet = ImmFunction<ImmSetCompositionStringFn>("ImmSetCompositionStringW");
    auto pNotify = ImmFunction<ImmNotifyImeFn>("ImmNotifyIME");
    ASSERT_TRUE(pGet && pRelease && pSet && pNotify);
    HIMC hImc = pGet(m_grid);
    ASSERT_NE(hImc, nullptr);
    wchar_t text[] = L"\u6F22\u5B57";
    // The length is in bytes and leaves out the terminator: two characters make 4 bytes.
    EXPECT_TRUE(pSet(hImc, SCS_SETSTR, text, sizeof(text) - sizeof(wchar_t), nullptr, 0));
    // Completes the composition, as a user accepting the text would, which makes the system
    // deliver the result to the grid.
    EXPECT_TRUE(pNotify(hImc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    pRelease(m_grid, hImc);
    vytest::Pump(50);
    PressKey(VK_RETURN);
    // A grid that took both the result string and the character messages made from it would store
    // the text twice and fail here.
    EXPECT_EQ(CellText(m_grid, 1, 1), text);
}

}
