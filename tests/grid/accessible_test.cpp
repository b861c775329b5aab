// The grid as a screen reader meets it: its object taken through the accessibility library from a
// grid in a shown form, walked, read, moved, watched through window events, and held past the grid.
#include "grid/gridtest.h"
#include "support/formtest.h"
#include "support/keyinput.h"
#include "support/mousetest.h"
#include "window/app.h"
#include "window/form.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using gridtest::CellMsg;
using gridtest::SetCell;

// The interface is named by __uuidof: the 64-bit import library resolves IID_IAccessible to a code
// thunk. Cell ids are those the grid's table gives.
const LONG kCellBase = 0x01000000;
const LONG kCellsPerRow = 257;

LONG CellId(int nRow, int nCol) { return kCellBase + nRow * kCellsPerRow + nCol; }

VARIANT Child(LONG nId)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = nId;
    return v;
}

const VARIANT kSelf = Child(CHILDID_SELF);

// One reference, released when the holder goes.
template <class T>
class Held {
public:
    Held() = default;
    explicit Held(T* p) : m_p(p) {}
    ~Held() { Reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    T** put() { Reset(); return &m_p; }
    // The count the release leaves.
    ULONG Release()
    {
        ULONG n = m_p ? m_p->Release() : 0;
        m_p = nullptr;
        return n;
    }
    void Reset() { Release(); }

private:
    T* m_p = nullptr;
};

IAccessible* TableOf(HWND hGrid)
{
    IAccessible* pTable = nullptr;
    ::AccessibleObjectFromWindow(hGrid, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&pTable));
    return pTable;
}

// A row object as the table hands it out.
IAccessible* RowOf(IAccessible* pTable, int nRow)
{
    IDispatch* pDisp = nullptr;
    if (pTable->get_accChild(Child(nRow + 1), &pDisp) != S_OK || !pDisp)
        return nullptr;
    IAccessible* pRow = nullptr;
    pDisp->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&pRow));
    pDisp->Release();
    return pRow;
}

std::wstring NameOf(IAccessible* p, LONG nId)
{
    BSTR bstr = nullptr;
    if (FAILED(p->get_accName(Child(nId), &bstr)) || !bstr)
        return L"<none>";
    std::wstring name(bstr, ::SysStringLen(bstr));
    ::SysFreeString(bstr);
    return name;
}

std::wstring ValueOf(IAccessible* p, LONG nId)
{
    BSTR bstr = nullptr;
    if (p->get_accValue(Child(nId), &bstr) != S_OK || !bstr)
        return L"<none>";
    std::wstring value(bstr, ::SysStringLen(bstr));
    ::SysFreeString(bstr);
    return value;
}

LONG IntOf(HRESULT hr, const VARIANT& v)
{
    return SUCCEEDED(hr) && v.vt == VT_I4 ? v.lVal : -1;
}

LONG RoleOf(IAccessible* p, LONG nId)
{
    VARIANT v;
    HRESULT hr = p->get_accRole(Child(nId), &v);
    return IntOf(hr, v);
}

LONG StateOf(IAccessible* p, LONG nId)
{
    VARIANT v;
    HRESULT hr = p->get_accState(Child(nId), &v);
    return IntOf(hr, v);
}

RECT LocationOf(IAccessible* p, LONG nId)
{
    long x = 0, y = 0, cx = 0, cy = 0;
    p->accLocation(&x, &y, &cx, &cy, Child(nId));
    RECT rc = { x, y, x + cx, y + cy };
    return rc;
}

RECT ToScreen(HWND hWnd, RECT rc)
{
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != 0;
}

// Window events of one window's client area, as an out-of-context hook on this thread hears them.
struct Heard {
    DWORD dwEvent;
    LONG nChild;
};

class EventWatch {
public:
    explicit EventWatch(HWND hWnd) : m_hWnd(hWnd)
    {
        s_pWatch = this;
        m_hHook = ::SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, HookBus,
                                    ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventWatch()
    {
        if (m_hHook)
            ::UnhookWinEvent(m_hHook);
        s_pWatch = nullptr;
    }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    bool Hooked() const { return m_hHook != nullptr; }
    // Pumps until the event has come.
    bool Hears(DWORD dwEvent, LONG nChild)
    {
        return vytest::PumpUntil([&] { return Has(dwEvent, nChild); });
    }
    bool Has(DWORD dwEvent, LONG nChild) const
    {
        for (const Heard& h : m_heard) {
            if (h.dwEvent == dwEvent && h.nChild == nChild)
                return true;
        }
        return false;
    }
    void Forget()
    {
        vytest::Pump(20);
        m_heard.clear();
    }

    std::vector<Heard> m_heard;

private:
    static void CALLBACK HookBus(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild,
                                 DWORD, DWORD)
    {
        if (s_pWatch && hWnd == s_pWatch->m_hWnd && idObject == OBJID_CLIENT)
            s_pWatch->m_heard.push_back({ dwEvent, idChild });
    }

    static EventWatch* s_pWatch;
    HWND m_hWnd;
    HWINEVENTHOOK m_hHook;
};

EventWatch* EventWatch::s_pWatch = nullptr;

// Records the grid's notifications and the rectangles of its owner-drawn cells; a note may be
// given a deed (destroying the grid, say).
class NoteForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && m_hGrid && LOWORD(wParam) == (::GetDlgCtrlID(m_hGrid) & 0xFFFF)) {
            int nCode = HIWORD(wParam);
            if (nCode == DGN_DRAWCELL)
                m_drawn.push_back(*reinterpret_cast<const RECT*>(lParam));
            else
                m_codes.push_back(nCode);
            if (m_onNote)
                m_onNote(nCode);
            return 0;
        }
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    HWND m_hGrid = nullptr;
    std::vector<int> m_codes;
    std::vector<RECT> m_drawn;
    std::function<void(int nCode)> m_onNote;
};

// One shown form for the suite, with an edit as a second tab stop (destroying an activated window
// waits under Wine for a window manager that Xvfb does not run); each test makes its own grid.
class GridAccessibleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        s_pForm = new NoteForm;
        FORM_CREATE fc = vytest::ShownDesc<FORM_CREATE>(30, 30, 460, 320);
        s_pForm->Create(&fc);
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 360, 10, 80, 20, *s_pForm,
                          nullptr, nullptr, nullptr);
    }

    static void TearDownTestSuite()
    {
        ::DestroyWindow(*s_pForm);
        delete s_pForm;
        s_pForm = nullptr;
        ::CoUninitialize();
    }

    void SetUp() override
    {
        ASSERT_TRUE(::IsWindow(*s_pForm));
        ::ShowWindow(*s_pForm, SW_SHOW);
        ::SetForegroundWindow(*s_pForm);
        DATAGRID_CREATE dc;
        dc.hParent = *s_pForm;
        dc.x = 10;
        dc.y = 10;
        dc.cx = 320;
        dc.cy = 240;
        dc.dwStyle = WS_TABSTOP;
        ASSERT_TRUE(m_grid.Create(&dc));
        m_hGrid = m_grid.m_hWnd;
        s_pForm->m_hGrid = m_hGrid;
        ::SendMessageW(m_hGrid, DGM_SETSIZE, 3, 2);
        s_pForm->m_codes.clear();
        s_pForm->m_drawn.clear();
        s_pForm->m_onNote = nullptr;
    }

    void TearDown() override
    {
        s_pForm->m_onNote = nullptr;
        if (::IsWindow(m_hGrid))
            ::DestroyWindow(m_hGrid);
        s_pForm->m_hGrid = nullptr;
    }

    void Focus()
    {
        ::SetFocus(m_hGrid);
        ASSERT_TRUE(vytest::PumpUntil([&] { return ::GetFocus() == m_hGrid; }));
    }

    static NoteForm* s_pForm;
    CVyWinApp m_app;
    CVyDataGrid m_grid;
    HWND m_hGrid = nullptr;
};

NoteForm* GridAccessibleTest::s_pForm = nullptr;

TEST_F(GridAccessibleTest, TheTableHoldsTheHeaderRowAndTheDataRowsAndEachRowItsCells)
{
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    EXPECT_EQ(RoleOf(table.get(), CHILDID_SELF), ROLE_SYSTEM_TABLE);
    long nRows = 0;
    ASSERT_EQ(table->get_accChildCount(&nRows), S_OK);
    ASSERT_EQ(nRows, 4);

    VARIANT rows[4];
    long nGot = 0;
    ASSERT_EQ(::AccessibleChildren(table.get(), 0, 4, rows, &nGot), S_OK);
    ASSERT_EQ(nGot, 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(rows[r].vt, VT_DISPATCH);
        Held<IAccessible> row;
        rows[r].pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(row.put()));
        rows[r].pdispVal->Release();
        ASSERT_TRUE(row.get());
        EXPECT_EQ(RoleOf(row.get(), CHILDID_SELF), ROLE_SYSTEM_ROW);
        IDispatch* pParent = nullptr;
        EXPECT_EQ(row->get_accParent(&pParent), S_OK);
        EXPECT_EQ(pParent, static_cast<IDispatch*>(table.get()));
        if (pParent)
            pParent->Release();

        VARIANT cells[3];
        ASSERT_EQ(::AccessibleChildren(row.get(), 0, 3, cells, &nGot), S_OK);
        ASSERT_EQ(nGot, 3);
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(cells[c].vt, VT_I4);
            EXPECT_EQ(cells[c].lVal, c + 1);
            LONG nRole = r == 0 ? ROLE_SYSTEM_COLUMNHEADER : c == 0 ? ROLE_SYSTEM_ROWHEADER : ROLE_SYSTEM_CELL;
            EXPECT_EQ(RoleOf(row.get(), c + 1), nRole);
        }
    }
    IDispatch* pParent = nullptr;
    EXPECT_EQ(table->get_accParent(&pParent), S_OK);
    ASSERT_TRUE(pParent);
    pParent->Release();
}

TEST_F(GridAccessibleTest, NamesJoinColumnAndRowTitlesAndValuesAreTheTexts)
{
    SetCell(m_hGrid, 0, 1, L"Price");
    SetCell(m_hGrid, 2, 1, L"42.5");
    SetCell(m_hGrid, 2, 0, L"Apples");
    SetCell(m_hGrid, 3, 2, L"Stra\u00dfe \u65e5\u672c");
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    IAccessible* pTable = table.get();

    EXPECT_EQ(NameOf(pTable, CellId(2, 1)), L"A 2");
    ::SendMessageW(m_hGrid, DGM_SHOWCOLLETTERS, 0, 0);
    EXPECT_EQ(NameOf(pTable, CellId(2, 1)), L"Price 2");
    EXPECT_EQ(NameOf(pTable, CellId(2, 2)), L"B 2");    // no title: the letters
    ::SendMessageW(m_hGrid, DGM_SHOWROWNUMBERS, 0, 0);
    EXPECT_EQ(NameOf(pTable, CellId(2, 1)), L"Price Apples");
    EXPECT_EQ(NameOf(pTable, CellId(3, 1)), L"Price 3");
    EXPECT_EQ(NameOf(pTable, CellId(0, 1)), L"Price");
    EXPECT_EQ(NameOf(pTable, CellId(2, 0)), L"Apples");

    EXPECT_EQ(ValueOf(pTable, CellId(2, 1)), L"42.5");
    EXPECT_EQ(ValueOf(pTable, CellId(3, 2)), L"Stra\u00dfe \u65e5\u672c");
    EXPECT_EQ(ValueOf(pTable, CellId(1, 1)), L"");
    BSTR bstr = nullptr;
    EXPECT_EQ(pTable->get_accValue(kSelf, &bstr), DISP_E_MEMBERNOTFOUND);

    Held<IAccessible> row(RowOf(pTable, 2));
    ASSERT_TRUE(row.get());
    EXPECT_EQ(NameOf(row.get(), CHILDID_SELF), L"Apples");
    EXPECT_EQ(NameOf(row.get(), 2), L"Price Apples");
    EXPECT_EQ(ValueOf(row.get(), 2), L"42.5");

    // Ids the grid does not have are refused.
    EXPECT_EQ(pTable->get_accName(Child(5), &bstr), E_INVALIDARG);
    EXPECT_EQ(pTable->get_accName(Child(CellId(4, 1)), &bstr), E_INVALIDARG);
    EXPECT_EQ(pTable->get_accName(Child(CellId(1, 3)), &bstr), E_INVALIDARG);
    EXPECT_EQ(row->get_accName(Child(4), &bstr), E_INVALIDARG);
    EXPECT_EQ(bstr, nullptr);
}

TEST_F(GridAccessibleTest, StatesTellFocusSelectionReadOnlyAndCheckBoxes)
{
    ::SendMessageW(m_hGrid, DGM_SETEDITABLE, 1, 0);
    SetCell(m_hGrid, 1, 2, L"TRUE");
    SetCell(m_hGrid, 2, 2, L"false");
    CellMsg(m_hGrid, DGM_SETCELLPROTECT, 3, 1, 1);
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    IAccessible* p = table.get();

    const LONG kFocusSel = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    EXPECT_EQ(StateOf(p, CellId(1, 1)) & kFocusSel, STATE_SYSTEM_SELECTED);    // no focus yet
    Focus();
    struct Case {
        int nRow, nCol;
        LONG nSet, nClear;
    } cases[] = {
        { 1, 1, kFocusSel | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE, STATE_SYSTEM_READONLY },
        { 1, 2, STATE_SYSTEM_CHECKED, kFocusSel | STATE_SYSTEM_READONLY },
        { 2, 2, 0, STATE_SYSTEM_CHECKED | STATE_SYSTEM_READONLY },
        { 3, 1, STATE_SYSTEM_READONLY, kFocusSel },
        { 0, 1, STATE_SYSTEM_READONLY, kFocusSel | STATE_SYSTEM_FOCUSABLE },
        { 2, 0, STATE_SYSTEM_READONLY, kFocusSel | STATE_SYSTEM_FOCUSABLE },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.nRow << "," << k.nCol);
        LONG nState = StateOf(p, CellId(k.nRow, k.nCol));
        EXPECT_EQ(nState & k.nSet, k.nSet);
        EXPECT_EQ(nState & k.nClear, 0);
    }
    EXPECT_EQ(StateOf(p, CHILDID_SELF) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);

    // A grid that takes no typing is read-only throughout.
    ::SendMessageW(m_hGrid, DGM_SETEDITABLE, 0, 0);
    EXPECT_EQ(StateOf(p, CellId(1, 1)) & STATE_SYSTEM_READONLY, STATE_SYSTEM_READONLY);

    // Rows scrolled away and hidden columns are not on screen.
    ::SendMessageW(m_hGrid, DGM_SETSIZE, 100, 2);
    ::SendMessageW(m_hGrid, DGM_SETCOLWIDTH, 2, 0);
    EXPECT_EQ(StateOf(p, CellId(90, 1)) & STATE_SYSTEM_OFFSCREEN, STATE_SYSTEM_OFFSCREEN);
    EXPECT_EQ(StateOf(p, CellId(1, 2)) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(StateOf(p, CellId(1, 1)) & (STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE), 0);
}

// The owner-drawn cells give their rectangles, inset by two pixels either side, as they are painted.
TEST_F(GridAccessibleTest, LocationsAreTheCellsOnScreenAndHitTestsFindThem)
{
    ::SendMessageW(m_hGrid, DGM_SETSIZE, 60, 2);
    ::SendMessageW(m_hGrid, DGM_SETCOLWIDTH, 1, 90);
    SetCell(m_hGrid, 2, 2, L"~1");
    SetCell(m_hGrid, 45, 1, L"~2");
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());

    struct Case {
        int nRow, nCol;
    } cases[] = { { 2, 2 }, { 45, 1 } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nRow);
        ::SendMessageW(m_hGrid, DGM_SETCURCELL, static_cast<WPARAM>(k.nRow), k.nCol);
        s_pForm->m_drawn.clear();
        ::InvalidateRect(m_hGrid, nullptr, FALSE);
        ::UpdateWindow(m_hGrid);
        ASSERT_EQ(s_pForm->m_drawn.size(), 1u);
        RECT rcDrawn = s_pForm->m_drawn[0];
        ::InflateRect(&rcDrawn, 2, 0);
        RECT rcCell = LocationOf(table.get(), CellId(k.nRow, k.nCol));
        EXPECT_TRUE(SameRect(rcCell, ToScreen(m_hGrid, rcDrawn)));

        Held<IAccessible> row(RowOf(table.get(), k.nRow));
        ASSERT_TRUE(row.get());
        EXPECT_TRUE(SameRect(LocationOf(row.get(), k.nCol + 1), rcCell));
        RECT rcRow = LocationOf(row.get(), CHILDID_SELF);
        EXPECT_EQ(rcRow.top, rcCell.top);
        EXPECT_EQ(rcRow.bottom, rcCell.bottom);

        VARIANT hit;
        LONG x = (rcCell.left + rcCell.right) / 2, y = (rcCell.top + rcCell.bottom) / 2;
        ASSERT_EQ(table->accHitTest(x, y, &hit), S_OK);
        ASSERT_EQ(hit.vt, VT_DISPATCH);
        Held<IAccessible> hitRow;
        hit.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(hitRow.put()));
        hit.pdispVal->Release();
        ASSERT_TRUE(hitRow.get());
        EXPECT_EQ(NameOf(hitRow.get(), CHILDID_SELF), std::to_wstring(k.nRow));
        ASSERT_EQ(hitRow->accHitTest(x, y, &hit), S_OK);
        EXPECT_EQ(IntOf(S_OK, hit), k.nCol + 1);
    }

    RECT rcClient;
    ::GetClientRect(m_hGrid, &rcClient);
    EXPECT_TRUE(SameRect(LocationOf(table.get(), CHILDID_SELF), ToScreen(m_hGrid, rcClient)));
    // A row scrolled above the view lies above the header, a row's height per row.
    RECT rcAbove = LocationOf(table.get(), CellId(44, 1));
    RECT rcShown = LocationOf(table.get(), CellId(45, 1));
    EXPECT_EQ(rcShown.top - rcAbove.top, ::SendMessageW(m_hGrid, DGM_GETROWHEIGHT, 0, 0));
}

TEST_F(GridAccessibleTest, SelectingACellMakesItCurrentAndTellsTheHost)
{
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    ::SetFocus(*s_pForm);
    EXPECT_EQ(table->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(CellId(3, 2))), S_OK);
    EXPECT_EQ(::GetFocus(), m_hGrid);
    EXPECT_EQ(::SendMessageW(m_hGrid, DGM_GETCURROW, 0, 0), 3);
    EXPECT_EQ(::SendMessageW(m_hGrid, DGM_GETCURCOL, 0, 0), 2);
    EXPECT_EQ(s_pForm->m_codes, (std::vector<int>{ DGN_SETFOCUS, DGN_ROWCHANGED, DGN_CELLCHANGED,
                                                   DGN_COLCHANGED, DGN_CELLCHANGED }));

    VARIANT v;
    EXPECT_EQ(table->get_accFocus(&v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), CellId(3, 2));
    EXPECT_EQ(table->get_accSelection(&v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), CellId(3, 2));
    Held<IAccessible> row(RowOf(table.get(), 3));
    ASSERT_TRUE(row.get());
    EXPECT_EQ(row->get_accSelection(&v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), 3);
    EXPECT_EQ(row->accSelect(SELFLAG_TAKESELECTION, Child(2)), S_OK);
    EXPECT_EQ(::SendMessageW(m_hGrid, DGM_GETCURCOL, 0, 0), 1);

    // Titles are not cells one can be on; other kinds of selection are not the grid's.
    EXPECT_EQ(table->accSelect(SELFLAG_TAKESELECTION, Child(CellId(0, 1))), E_INVALIDARG);
    EXPECT_EQ(table->accSelect(SELFLAG_ADDSELECTION, Child(CellId(2, 1))), E_INVALIDARG);
    EXPECT_EQ(::SendMessageW(m_hGrid, DGM_GETCURROW, 0, 0), 3);
}

TEST_F(GridAccessibleTest, NavigationWalksRowsAndNeighbouringCells)
{
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    VARIANT v;
    ASSERT_EQ(table->accNavigate(NAVDIR_LASTCHILD, kSelf, &v), S_OK);
    ASSERT_EQ(v.vt, VT_DISPATCH);
    Held<IAccessible> last;
    v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(last.put()));
    v.pdispVal->Release();
    ASSERT_TRUE(last.get());
    EXPECT_EQ(NameOf(last.get(), CHILDID_SELF), L"3");
    EXPECT_EQ(last->accNavigate(NAVDIR_NEXT, kSelf, &v), S_FALSE);
    EXPECT_EQ(last->accNavigate(NAVDIR_FIRSTCHILD, kSelf, &v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), 1);
    EXPECT_EQ(last->accNavigate(NAVDIR_RIGHT, Child(2), &v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), 3);
    EXPECT_EQ(last->accNavigate(NAVDIR_RIGHT, Child(3), &v), S_FALSE);
    EXPECT_EQ(table->accNavigate(NAVDIR_UP, Child(CellId(3, 2)), &v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), CellId(2, 2));
    EXPECT_EQ(table->accNavigate(NAVDIR_LEFT, Child(CellId(3, 1)), &v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), CellId(3, 0));
}

// Keys typed through the library's loop move the current cell; a screen reader hears the focus and
// the selection move, and every stored text.
TEST_F(GridAccessibleTest, EventsTellOfTheCurrentCellTheSelectionAndChangedValues)
{
    ::SendMessageW(m_hGrid, DGM_SETEDITABLE, 1, 0);
    EventWatch events(m_hGrid);
    ASSERT_TRUE(events.Hooked());
    Focus();
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_FOCUS, CellId(1, 1)));

    events.Forget();
    vytest::TypeAndRun(m_app, 0, VK_DOWN);
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_FOCUS, CellId(2, 1)));
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_SELECTION, CellId(2, 1)));
    vytest::TypeAndRun(m_app, 0, VK_RIGHT);
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_FOCUS, CellId(2, 2)));

    events.Forget();
    vytest::TypeAndRun(m_app, 0, 'K');
    vytest::TypeAndRun(m_app, 0, VK_RETURN);
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_VALUECHANGE, CellId(2, 2)));
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_FOCUS, CellId(3, 2)));

    events.Forget();
    SetCell(m_hGrid, 1, 2, L"written");
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_VALUECHANGE, CellId(1, 2)));
    ::SendMessageW(m_hGrid, DGM_SETSIZE, 10, 2);
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_REORDER, CHILDID_SELF));

    // What the event names is what the reader then finds.
    Held<IAccessible> found;
    VARIANT child;
    ASSERT_EQ(::AccessibleObjectFromEvent(m_hGrid, static_cast<DWORD>(OBJID_CLIENT), CellId(1, 2),
                                          found.put(), &child), S_OK);
    ASSERT_TRUE(found.get());
    EXPECT_EQ(ValueOf(found.get(), IntOf(S_OK, child)), L"written");

    // Nothing moves, nothing is told.
    events.Forget();
    ::SendMessageW(m_hGrid, DGM_GETCURROW, 0, 0);
    ::SendMessageW(m_hGrid, DGM_SETCURCELL, 3, 2);
    vytest::Pump(50);
    EXPECT_FALSE(events.Has(EVENT_OBJECT_FOCUS, CellId(3, 2)));
    EXPECT_FALSE(events.Has(EVENT_OBJECT_SELECTION, CellId(3, 2)));
}

// The ids an enumeration of the selection gives, up to nMost of them.
std::vector<LONG> Listed(IAccessible* p, ULONG nMost)
{
    std::vector<LONG> ids;
    VARIANT v;
    if (p->get_accSelection(&v) != S_OK)
        return ids;
    if (v.vt == VT_I4) {
        ids.push_back(v.lVal);
        return ids;
    }
    if (v.vt != VT_UNKNOWN)
        return ids;
    Held<IEnumVARIANT> items;
    v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.put()));
    v.punkVal->Release();
    if (!items.get())
        return ids;
    VARIANT got[4];
    ULONG nGot = 0;
    while (ids.size() < nMost && SUCCEEDED(items->Next(4, got, &nGot)) && nGot) {
        for (ULONG i = 0; i < nGot; ++i)
            ids.push_back(IntOf(S_OK, got[i]));
    }
    return ids;
}

bool Selected(IAccessible* p, LONG nId)
{
    return (StateOf(p, nId) & STATE_SYSTEM_SELECTED) != 0;
}

// Shift+Down through the library's loop selects two cells; the reader sees both, lists both and is
// told; a click elsewhere collapses the range to the clicked cell.
TEST_F(GridAccessibleTest, ARangeIsSelectedListedAndAnnouncedAndAClickCollapsesIt)
{
    EventWatch events(m_hGrid);
    ASSERT_TRUE(events.Hooked());
    Focus();
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());

    events.Forget();
    vytest::TypeAndRun(m_app, VK_SHIFT, VK_DOWN);
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_SELECTIONWITHIN, CHILDID_SELF));
    EXPECT_FALSE(events.Has(EVENT_OBJECT_FOCUS, CellId(2, 1)));
    EXPECT_TRUE(Selected(table.get(), CellId(1, 1)));
    EXPECT_TRUE(Selected(table.get(), CellId(2, 1)));
    EXPECT_FALSE(Selected(table.get(), CellId(3, 1)));
    EXPECT_FALSE(Selected(table.get(), CellId(1, 2)));
    EXPECT_EQ(Listed(table.get(), 10), (std::vector<LONG>{ CellId(1, 1), CellId(2, 1) }));
    Held<IAccessible> row(RowOf(table.get(), 2));
    ASSERT_TRUE(row.get());
    EXPECT_TRUE(Selected(row.get(), 2));
    EXPECT_EQ(Listed(row.get(), 10), (std::vector<LONG>{ 2 }));
    VARIANT v;
    EXPECT_EQ(table->get_accFocus(&v), S_OK);
    EXPECT_EQ(IntOf(S_OK, v), CellId(1, 1));

    events.Forget();
    RECT rc = LocationOf(table.get(), CellId(3, 2));
    POINT pt = { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
    ::ScreenToClient(m_hGrid, &pt);
    vytest::MouseMove(m_hGrid, pt.x, pt.y);
    vytest::MouseDown(m_hGrid, pt.x, pt.y);
    vytest::MouseUp(m_hGrid, pt.x, pt.y);
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_SELECTION, CellId(3, 2)));
    EXPECT_FALSE(Selected(table.get(), CellId(1, 1)));
    EXPECT_FALSE(Selected(table.get(), CellId(2, 1)));
    EXPECT_TRUE(Selected(table.get(), CellId(3, 2)));
    EXPECT_EQ(Listed(table.get(), 10), (std::vector<LONG>{ CellId(3, 2) }));

    // Taking the selection of the current cell leaves it selected alone, and the host is told.
    vytest::TypeAndRun(m_app, VK_SHIFT, VK_UP);
    ASSERT_TRUE(Selected(table.get(), CellId(2, 2)));
    s_pForm->m_codes.clear();
    EXPECT_EQ(table->accSelect(SELFLAG_TAKESELECTION, Child(CellId(3, 2))), S_OK);
    EXPECT_FALSE(Selected(table.get(), CellId(2, 2)));
    EXPECT_EQ(Listed(table.get(), 10), (std::vector<LONG>{ CellId(3, 2) }));
    EXPECT_EQ(s_pForm->m_codes, (std::vector<int>{ DGN_RANGECHANGED }));
}

// Every cell of the largest grid selected: the reader is told once and walks, skips and clones the
// list without the grid ever making one.
TEST_F(GridAccessibleTest, SelectingEveryCellOfTheLargestGridListsThemWithoutBuildingAList)
{
    ::SendMessageW(m_hGrid, DGM_SETSIZE, 32000, 256);
    EventWatch events(m_hGrid);
    ASSERT_TRUE(events.Hooked());
    Focus();
    events.Forget();
    vytest::TypeAndRun(m_app, VK_CONTROL, 'A');
    EXPECT_TRUE(events.Hears(EVENT_OBJECT_SELECTIONWITHIN, CHILDID_SELF));
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    EXPECT_TRUE(Selected(table.get(), CellId(32000, 256)));
    EXPECT_EQ(Listed(table.get(), 3), (std::vector<LONG>{ CellId(1, 1), CellId(1, 2), CellId(1, 3),
                                                          CellId(1, 4) }));

    VARIANT v;
    ASSERT_EQ(table->get_accSelection(&v), S_OK);
    ASSERT_EQ(v.vt, VT_UNKNOWN);
    Held<IEnumVARIANT> items;
    v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.put()));
    v.punkVal->Release();
    ASSERT_TRUE(items.get());
    EXPECT_EQ(items->Skip(32000u * 256u - 1u), S_OK);
    Held<IEnumVARIANT> copy;
    ASSERT_EQ(items->Clone(copy.put()), S_OK);
    VARIANT got[2];
    ULONG nGot = 0;
    EXPECT_EQ(items->Next(2, got, &nGot), S_FALSE);
    ASSERT_EQ(nGot, 1u);
    EXPECT_EQ(IntOf(S_OK, got[0]), CellId(32000, 256));
    EXPECT_EQ(copy->Next(1, got, &nGot), S_OK);
    EXPECT_EQ(IntOf(S_OK, got[0]), CellId(32000, 256));
    EXPECT_EQ(items->Skip(1), S_FALSE);

    Held<IAccessible> row(RowOf(table.get(), 32000));
    ASSERT_TRUE(row.get());
    EXPECT_EQ(Listed(row.get(), 300).size(), 256u);
}

TEST_F(GridAccessibleTest, AClientHoldingTheObjectPastTheGridIsRefusedAndFreesIt)
{
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    Held<IAccessible> row(RowOf(table.get(), 1));
    ASSERT_TRUE(row.get());
    ::DestroyWindow(m_hGrid);

    for (IAccessible* p : { table.get(), row.get() }) {
        BSTR bstr = nullptr;
        VARIANT v;
        long n = 5, x, y, cx, cy;
        IDispatch* pDisp = nullptr;
        EXPECT_EQ(p->get_accName(kSelf, &bstr), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->get_accValue(Child(1), &bstr), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->get_accState(kSelf, &v), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->get_accChild(Child(1), &pDisp), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->get_accParent(&pDisp), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->accLocation(&x, &y, &cx, &cy, kSelf), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->accSelect(SELFLAG_TAKEFOCUS, Child(CellId(1, 1))), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->get_accFocus(&v), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(p->accHitTest(0, 0, &v), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(bstr, nullptr);
        EXPECT_EQ(pDisp, nullptr);
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(row.Release(), 0u);
    EXPECT_EQ(table.Release(), 0u);
}

// The census in short: however often a grid is made, read and destroyed, each object goes with it.
TEST_F(GridAccessibleTest, EveryObjectTakenOfAGridIsFreedOnceTheGridAndTheClientAreDone)
{
    const int kCycles = 20;
    DWORD nGdi = vytest::GdiObjectCount();
    for (int i = 0; i < kCycles; ++i) {
        SCOPED_TRACE(i);
        CVyDataGrid grid;
        ASSERT_TRUE(gridtest::MakeGrid(grid, *s_pForm, 200, 100));
        Held<IAccessible> table(TableOf(grid));
        ASSERT_TRUE(table.get());
        Held<IAccessible> row(RowOf(table.get(), 1));
        ASSERT_TRUE(row.get());
        EXPECT_EQ(NameOf(row.get(), 1), L"1");
        ::DestroyWindow(grid);
        EXPECT_EQ(table.Release(), 1u);     // the row still holds its table
        EXPECT_EQ(row.Release(), 0u);
    }
    EXPECT_EQ(vytest::GdiObjectCount(), nGdi);
}

TEST_F(GridAccessibleTest, AHostDestroyingTheGridWhileACellIsSelectedLeavesTheObjectCutOff)
{
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    s_pForm->m_onNote = [&](int nCode) {
        if (nCode == DGN_ROWCHANGED)
            ::DestroyWindow(m_hGrid);
    };
    EXPECT_EQ(table->accSelect(SELFLAG_TAKESELECTION, Child(CellId(2, 2))), S_OK);
    EXPECT_FALSE(::IsWindow(m_hGrid));
    EXPECT_EQ(s_pForm->m_codes, (std::vector<int>{ DGN_ROWCHANGED }));
    long n = 0;
    EXPECT_EQ(table->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(table.Release(), 0u);
}

// A reader passing no address for an answer is refused, by the table, a row and a selection's list.
TEST_F(GridAccessibleTest, NoAddressForTheAnswerIsRefused)
{
    Held<IAccessible> table(TableOf(m_hGrid));
    ASSERT_TRUE(table.get());
    Held<IAccessible> row(RowOf(table.get(), 1));
    ASSERT_TRUE(row.get());
    for (IAccessible* p : {table.get(), row.get()}) {
        EXPECT_EQ(p->get_accParent(nullptr), E_POINTER);
        EXPECT_EQ(p->get_accChildCount(nullptr), E_POINTER);
        EXPECT_EQ(p->get_accChild(Child(1), nullptr), E_POINTER);
        EXPECT_EQ(p->get_accName(kSelf, nullptr), E_POINTER);
        EXPECT_EQ(p->get_accValue(Child(1), nullptr), E_POINTER);
        EXPECT_EQ(p->get_accRole(kSelf, nullptr), E_POINTER);
        EXPECT_EQ(p->get_accState(kSelf, nullptr), E_POINTER);
        EXPECT_EQ(p->get_accDescription(kSelf, nullptr), E_POINTER);
        EXPECT_EQ(p->get_accFocus(nullptr), E_POINTER);
        EXPECT_EQ(p->get_accSelection(nullptr), E_POINTER);
        EXPECT_EQ(p->accNavigate(NAVDIR_FIRSTCHILD, kSelf, nullptr), E_POINTER);
        EXPECT_EQ(p->accHitTest(0, 0, nullptr), E_POINTER);
        EXPECT_EQ(p->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    }

    Focus();
    vytest::TypeAndRun(m_app, VK_SHIFT, VK_DOWN);
    VARIANT v;
    ASSERT_EQ(table->get_accSelection(&v), S_OK);
    ASSERT_EQ(v.vt, VT_UNKNOWN);
    EXPECT_EQ(v.punkVal->QueryInterface(IID_IEnumVARIANT, nullptr), E_POINTER);
    v.punkVal->Release();
}

struct ThreadAnswer {
    HRESULT hr = E_FAIL;
    LONG nRole = 0;
    ULONG nLeft = 99;
};

DWORD WINAPI AskGridOnThreadBus(void* pv)
{
    ThreadAnswer* pAnswer = static_cast<ThreadAnswer*>(pv);
    gridtest::GridHost host;
    CVyDataGrid grid;
    if (!gridtest::MakeGrid(grid, host, 200, 100))
        return 1;
    IAccessible* p = nullptr;
    pAnswer->hr = ::AccessibleObjectFromWindow(grid, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&p));
    if (p)
        pAnswer->nRole = RoleOf(p, CHILDID_SELF);
    ::DestroyWindow(grid);
    if (p)
        pAnswer->nLeft = p->Release();
    return 0;
}

// The object travels marshalled; a host that never started COM on the grid's thread still answers.
TEST(GridAccessibleThread, AGridOnAThreadWithoutComAnswersAScreenReader)
{
    ThreadAnswer answer;
    HANDLE hThread = ::CreateThread(nullptr, 0, AskGridOnThreadBus, &answer, 0, nullptr);
    ASSERT_TRUE(hThread);
    EXPECT_EQ(::WaitForSingleObject(hThread, 30000 * vytest::TimeScale()), WAIT_OBJECT_0);
    ::CloseHandle(hThread);
    EXPECT_EQ(answer.hr, S_OK);
    EXPECT_EQ(answer.nRole, ROLE_SYSTEM_TABLE);
    EXPECT_EQ(answer.nLeft, 0u);
}

}
