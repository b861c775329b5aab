// Edit controls: sizing, the read-only background, the caret at the end, and the amount and date
// edits' checks of typed and pasted texts.
#include "controls/ctltest.h"
#include "controls/edit.h"
#include "support/ownedwindows.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vytest::ForThisArch;

static_assert(sizeof(EDIT_CREATE) == sizeof(WND_CREATE), "the window descriptor alone");
static_assert(sizeof(CVyEdit) == sizeof(CVyWnd) + ForThisArch(4, 8), "background colour");
static_assert(sizeof(CVyCurEdit) == sizeof(CVyEdit) + ForThisArch(16, 32), "previous and current text");
static_assert(sizeof(CVyDateEdit) == sizeof(CVyEdit) + ForThisArch(24, 48), "formats, format, two texts");

DWORD SelOf(CVyEdit& edit)
{
    return static_cast<DWORD>(edit.SendMessageW(EM_GETSEL, 0, 0));
}

using EditTest = vytest::HiddenFormTest<CVyForm>;

TEST_F(EditTest, EditIsAnEditSuperclassAsHighAsTheParentFontPlus4)
{
    CVyEdit e;
    HWND h = e.Create(m_form, 5, 6, 120, 0, ES_READONLY, WS_EX_CLIENTEDGE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vytest::ClassOf(h), L"vy_wc_edit");
    EXPECT_EQ(e.OW(), 120);
    EXPECT_EQ(e.OH(), vytest::MeasureIn(m_form, L"").height + vy_ScaleForWindow(m_form, 4));
    EXPECT_TRUE(::GetWindowLongW(h, GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    CVyEdit sized;
    ASSERT_NE(sized.Create(m_form, 5, 40, 120, 50, 0, 0), nullptr);
    EXPECT_EQ(sized.OH(), 50);
}

TEST_F(EditTest, ReadOnlyBackgroundIsASolidBrushOfTheColourOrNone)
{
    CVyEdit e;
    ASSERT_NE(e.Create(m_form, 0, 0, 100, 0, ES_READONLY, 0), nullptr);
    HDC hdc = ::GetDC(e);
    auto colourMessage = [&] {
        return reinterpret_cast<HBRUSH>(::SendMessageW(m_form, WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(hdc),
                                                       reinterpret_cast<LPARAM>(e.m_hWnd)));
    };

    EXPECT_EQ(colourMessage(), ::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(::GetBkMode(hdc), TRANSPARENT);

    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 255)};
    for (COLORREF cr : colours) {
        e.SetBkColor(cr);
        HBRUSH hBrush = colourMessage();
        LOGBRUSH lb = {};
        ASSERT_TRUE(::GetObjectW(hBrush, sizeof(lb), &lb));
        EXPECT_EQ(lb.lbColor, cr);
        EXPECT_EQ(::GetBkColor(hdc), cr);
        EXPECT_EQ(colourMessage(), hBrush);     // one brush for one colour
    }
    ::ReleaseDC(e, hdc);

    // A colour message about another control is not this edit's.
    CVyEdit other;
    ASSERT_NE(other.Create(m_form, 0, 30, 100, 0, ES_READONLY, 0), nullptr);
    EXPECT_EQ(e.OnCtlColor(0, reinterpret_cast<LPARAM>(other.m_hWnd)), 0);
}

TEST_F(EditTest, BackgroundBrushesGoWithTheirWindow)
{
    DWORD before = vytest::GdiObjectCount();
    for (int i = 0; i < 5; ++i) {
        CVyEdit e;
        ASSERT_NE(e.Create(m_form, 0, 0, 100, 0, ES_READONLY, 0), nullptr);
        for (COLORREF cr : {RGB(1, 2, 3), RGB(4, 5, 6)}) {
            e.SetBkColor(cr);
            HDC hdc = ::GetDC(e);
            e.OnCtlColor(reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(e.m_hWnd));
            ::ReleaseDC(e, hdc);
        }
        e.Destroy();
    }
    EXPECT_EQ(vytest::GdiObjectCount(), before);
}

TEST_F(EditTest, LimitUndoAndLineLengthReachTheControl)
{
    CVyEdit e;
    ASSERT_NE(e.Create(m_form, 0, 0, 200, 60, ES_MULTILINE, 0), nullptr);
    e.SetLimitText(5);
    e.SendMessageW(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"abcdefgh"));
    EXPECT_EQ(vytest::TextOf(e), L"abcde");
    EXPECT_NE(e.Undo(), 0);
    EXPECT_EQ(vytest::TextOf(e), L"");
    e.SetLimitText(0);
    ::SetWindowTextW(e, L"one\r\nthree");
    e.SetSel(6, 6);
    EXPECT_EQ(e.LineLength(), 5);
    e.SetSel(1, 7);     // what stays unselected of both lines: "o" and "ree"
    EXPECT_EQ(e.LineLength(), 4);
}

TEST_F(EditTest, DateFormatIsOneOfThreeOrNone)
{
    CVyDateEdit d;
    EXPECT_EQ(d.m_nFormat, -1);
    EXPECT_EQ(d.GetFormatStr(), L"");
    struct Row { const wchar_t* format; int index; } rows[] = {
        {L"mm/dd/yyyy", 0}, {L"dd/mm/yyyy", 1}, {L"yyyy-mm-dd", 2},
        {L"MM/DD/YYYY", -1}, {L"", -1}, {nullptr, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(d.SetFormat(const_cast<wchar_t*>(row.format)), row.index);
        EXPECT_EQ(d.m_nFormat, row.index);
        EXPECT_EQ(d.GetFormatStr(), row.index < 0 ? L"" : row.format);
    }
}

TEST_F(EditTest, CopiesTakeEveryMember)
{
    CVyDateEdit d;
    d.SetFormat(const_cast<wchar_t*>(L"yyyy-mm-dd"));
    d.m_crBk = RGB(1, 2, 3);
    d.m_strPrev = L"1/2";
    CVyDateEdit copy(d);
    EXPECT_EQ(copy.GetFormatStr(), L"yyyy-mm-dd");
    EXPECT_EQ(copy.m_crBk, RGB(1, 2, 3));
    EXPECT_EQ(std::wstring(copy.m_strPrev), L"1/2");
    d.m_strPrev = L"changed";
    EXPECT_EQ(std::wstring(copy.m_strPrev), L"1/2");   // a text of its own
    CVyCurEdit a, b;
    a.m_strPrev = L"12.5";
    b = a;
    EXPECT_EQ(std::wstring(b.m_strPrev), L"12.5");
}

TEST_F(EditTest, DateIsValidReadsMonthDayYearOf2000To2999)
{
    struct Row { const wchar_t* text; int valid; } rows[] = {
        {L"2/29/2024", 1}, {L"2/29/2023", 0}, {L"2/29/2000", 1}, {L"2/29/2100", 0},
        {L"4/31/2024", 0}, {L"4/30/2024", 1}, {L"1/0/2024", 0}, {L"13/1/2024", 0}, {L"0/1/2024", 0},
        {L"1/1/1999", 0}, {L"1/1/3000", 0}, {L"12/31/2999", 1}, {L"1/1/2000", 1},
        {L"1//15///2024", 1}, {L"/1/15/2024", 1}, {L"1/15/2024/99", 1}, {L"1/15", 0}, {L"", 0},
        {L"a/15/2024", 0}, {L"1/15/2024 ", 1},
        // Up to 15 digits a part, read without wrapping: 2^32 + 2000 is no year 2000.
        {L"1/1/4294969296", 0}, {L"4294967297/1/2024", 0}, {L"1/4294967297/2024", 0},
        {L"1/1/999999999999999", 0}, {L"1/1/000000000002024", 1}, {L"1/1/0000000000002024", 0},
    };
    CVyDateEdit d;
    for (const Row& row : rows)
        EXPECT_EQ(d.IsValid(const_cast<wchar_t*>(row.text)), row.valid) << std::wstring(row.text).c_str();
}

TEST_F(EditTest, DateIsValidOfNoTextReadsTheTrimmedOwnText)
{
    CVyDateEdit d;
    ASSERT_NE(d.Create(m_form, 0, 0, 100, 0, 0, 0), nullptr);
    struct Row { const wchar_t* text; int valid; } rows[] = {
        {L"  2/29/2024 ", 1}, {L"2/30/2024", 0}, {L"   ", 0}, {L"", 0},
    };
    for (const Row& row : rows) {
        ::SetWindowTextW(d, row.text);
        EXPECT_EQ(d.IsValid(nullptr), row.valid) << std::wstring(row.text).c_str();
    }
}

TEST_F(EditTest, OnChangeIgnoresOtherControls)
{
    CVyCurEdit a;
    CVyEdit other;
    ASSERT_NE(a.Create(m_form, 0, 0, 100, 0, 0, 0), nullptr);
    ASSERT_NE(other.Create(m_form, 0, 30, 100, 0, 0, 0), nullptr);
    ::SetWindowTextW(a, L"abc");
    EXPECT_EQ(a.OnChange(EN_CHANGE, reinterpret_cast<LPARAM>(other.m_hWnd)), 0);
    EXPECT_EQ(vytest::TextOf(a), L"abc");
    EXPECT_EQ(a.OnChange(EN_CHANGE, reinterpret_cast<LPARAM>(a.m_hWnd)), 0);
    EXPECT_EQ(vytest::TextOf(a), L"");
}

// The host's part of the checks: EN_CHANGE goes to the edit that sent it.
class CheckingForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            m_amount.OnChange(static_cast<UINT>(wParam), lParam);
            m_date.OnChange(static_cast<UINT>(wParam), lParam);
            m_givenAmount.OnChange(static_cast<UINT>(wParam), lParam);
            m_givenDate.OnChange(static_cast<UINT>(wParam), lParam);
        }
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    CVyCurEdit m_amount;
    CVyDateEdit m_date;
    CVyCurEdit m_givenAmount;       // created with a text
    CVyDateEdit m_givenDate;
    CVyEdit m_plain;
    CVyEdit m_readOnly;
};

struct EntryRow {
    const wchar_t* typed;
    const wchar_t* pasted;      // after the typing, when not null
    const wchar_t* shown;
};

std::string Describe(const EntryRow& row)
{
    std::wstring s = std::wstring(L"typed '") + row.typed + L"'";
    if (row.pasted)
        s += std::wstring(L" pasted '") + row.pasted + L"'";
    return std::string(s.begin(), s.end());
}

// One visible, focused form for every typing test.
class EditTyping : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_owner = new vytest::HiddenParent;
        s_form = new CheckingForm;
        vytest::CreateShownForm(*s_form, *s_owner, 40, 40);
        s_form->m_amount.Create(*s_form, 10, 10, 200, 0, 0, 0);
        s_form->m_date.Create(*s_form, 10, 40, 200, 0, 0, 0);
        s_form->m_plain.Create(*s_form, 10, 70, 200, 60, ES_MULTILINE, 0);
        s_form->m_readOnly.Create(*s_form, 10, 140, 200, 30, ES_READONLY, 0);
        CreateWithText(s_form->m_givenAmount, 220, 10, L"123.45");
        CreateWithText(s_form->m_givenDate, 220, 40, L"12/31/2024");
    }

    static void CreateWithText(CVyEdit& edit, int x, int y, const wchar_t* text)
    {
        EDIT_CREATE ec;
        ec.hParent = *s_form;
        ec.x = x;
        ec.y = y;
        ec.cx = 70;
        ec.lpszText = text;
        edit.Create(&ec);
    }

    static void TearDownTestSuite()
    {
        ::DestroyWindow(*s_form);
        delete s_form;
        delete s_owner;
    }

    void SetUp() override { ASSERT_TRUE(s_form->m_amount.m_hWnd && s_form->m_date.m_hWnd); }

    // Empties the edit (an empty text is accepted) and gives it the focus.
    void Start(CVyEdit& edit)
    {
        ::SetWindowTextW(edit, L"");
        ASSERT_TRUE(vytest::FocusForTyping(*s_form, edit));
    }

    // Each row on an empty edit: what it types, then what it pastes, and the text that stays.
    template <size_t N>
    void Enter(CVyEdit& edit, const EntryRow (&rows)[N], const CVyString& accepted)
    {
        for (const EntryRow& row : rows) {
            Start(edit);
            vytest::TypeText(row.typed);
            if (row.pasted)
                vytest::PasteText(*s_form, row.pasted);
            EXPECT_EQ(vytest::TextOf(edit), row.shown) << Describe(row);
            EXPECT_EQ(std::wstring(accepted), row.shown) << Describe(row);
        }
    }

    static vytest::HiddenParent* s_owner;
    static CheckingForm* s_form;
};

vytest::HiddenParent* EditTyping::s_owner = nullptr;
CheckingForm* EditTyping::s_form = nullptr;

TEST_F(EditTyping, AmountEditKeepsOnlyAmounts)
{
    const EntryRow rows[] = {
        {L"12.50", nullptr, L"12.50"},
        {L"12.505", nullptr, L"12.50"},        // a third decimal
        {L"1.2.", nullptr, L"1.2"},            // a second point
        {L"12..", nullptr, L"12."},
        {L"1-", nullptr, L"1"},                // a minus after the first place
        {L"-12.5", nullptr, L"-12.5"},
        {L"12a", nullptr, L"12"},
        {L"05", nullptr, L"5"},                // the leading zero goes
        {L"0a", nullptr, L"0"},                // and the shortened text is checked again
        {L"0-", nullptr, L"-"},
        {L"00", nullptr, L"0"},
        {L"123456789", nullptr, L"123456789"},
        {L"1234567890", nullptr, L"123456789"},   // a tenth digit before the point
        {L"-123456789", nullptr, L"-12345678"},
        {L"123456789.5", nullptr, L"123456789.5"},
        {L"12345678.25", nullptr, L"12345678.25"},
        {L"", L"-5.25", L"-5.25"},
        {L"", L"0012.5", L"12.5"},
        {L"", L"0123456789012345", L""},       // still sixteen digits once the zero is gone
        {L"", L"0abc", L""},
        {L"", L"1234567890", L""},
        {L"7", L"x", L"7"},
    };
    Enter(s_form->m_amount, rows, s_form->m_amount.m_strPrev);
}

TEST_F(EditTyping, AmountEditPutsTheCaretAtTheEndOfAShortenedText)
{
    CVyCurEdit& a = s_form->m_amount;
    Start(a);
    vytest::TypeText(L"0");
    vytest::TypeText(L"5");
    EXPECT_EQ(vytest::TextOf(a), L"5");
    EXPECT_EQ(SelOf(a), MAKELONG(1, 1));
    vytest::TypeText(L"3");
    EXPECT_EQ(vytest::TextOf(a), L"53");
}

TEST_F(EditTyping, DateEditKeepsDigitsAndTwoSlashes)
{
    const EntryRow rows[] = {
        {L"12/31/2024", nullptr, L"12/31/2024"},
        {L"12/31/2024a", nullptr, L"12/31/2024"},
        {L"1/2/3/", nullptr, L"1/2/3"},
        {L"1-2", nullptr, L"12"},
        {L"99/99/99999", nullptr, L"99/99/99999"},  // typing tests only the characters
        {L"", L"2/29/2024", L"2/29/2024"},
        {L"", L"1/2/3/4", L""},
        {L"1/", L"2 ", L"1/"},
    };
    Enter(s_form->m_date, rows, s_form->m_date.m_strPrev);
}

// A rejected key brings back the text the edit was created with, and the caret stays in place.
TEST_F(EditTyping, RejectedKeyKeepsTheCreationTextAndTheCaret)
{
    struct Row {
        CVyEdit* edit;
        const wchar_t* text;
        int caret;
        const wchar_t* typed;
    } rows[] = {
        {&s_form->m_givenAmount, L"123.45", 2, L"x"},
        {&s_form->m_givenAmount, L"123.45", 6, L"7"},     // a third decimal
        {&s_form->m_givenDate, L"12/31/2024", 3, L"a"},
        {&s_form->m_givenDate, L"12/31/2024", 0, L"/"},   // a third slash
    };
    for (const Row& row : rows) {
        CVyEdit& e = *row.edit;
        ASSERT_EQ(vytest::TextOf(e), row.text);
        ASSERT_TRUE(vytest::FocusForTyping(*s_form, e));
        e.SetSel(row.caret, row.caret);
        vytest::TypeText(row.typed);
        EXPECT_EQ(vytest::TextOf(e), row.text) << row.caret;
        EXPECT_EQ(SelOf(e), static_cast<DWORD>(MAKELONG(row.caret, row.caret))) << row.caret;
    }
}

TEST_F(EditTyping, SetEndFocusPutsTheCaretAfterTheWholeText)
{
    CVyEdit& e = s_form->m_plain;
    const std::wstring text = L"first line\r\nsecond line";
    const DWORD end = static_cast<DWORD>(text.size());
    struct Row { int selStart; int selEnd; } rows[] = {{0, 0}, {2, 5}, {0, -1}, {14, 14}};
    for (const Row& row : rows) {
        ::SetWindowTextW(e, text.c_str());
        ::SetFocus(*s_form);
        e.SetSel(row.selStart, row.selEnd);
        e.SetEndFocus();
        EXPECT_EQ(::GetFocus(), e.m_hWnd);
        EXPECT_EQ(SelOf(e), MAKELONG(end, end)) << row.selStart << ".." << row.selEnd;
    }
}

// What the middle of the read-only edit, which holds no text, is painted in once repainted.
COLORREF PaintedInside(CVyEdit& edit)
{
    ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC hdc = ::GetDC(edit);
    COLORREF cr = ::GetPixel(hdc, edit.IW() / 2, edit.IH() / 2);
    ::ReleaseDC(edit, hdc);
    return cr;
}

TEST_F(EditTyping, ReadOnlyEditPaintsOnItsColourOrOnTheParentsBackground)
{
    CVyEdit& e = s_form->m_readOnly;
    e.SetBkColor(RGB(255, 0, 0));
    EXPECT_EQ(PaintedInside(e), RGB(255, 0, 0));
    e.SetBkColor(RGB(0, 0, 255));
    EXPECT_EQ(PaintedInside(e), RGB(0, 0, 255));
    e.SetBkColor(0);
    s_form->Redraw(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(PaintedInside(e), ::GetSysColor(COLOR_BTNFACE));
}

// Read-only and disabled edits without a colour of their own show the parent through: a shorter text
// must not leave the longer one's rest showing.
TEST_F(EditTyping, ShorterTextOverTheParentLeavesNothingOfTheFormerOne)
{
    const COLORREF crBk = ::GetSysColor(COLOR_BTNFACE);
    CVyEdit& readOnly = s_form->m_readOnly;
    readOnly.SetBkColor(0);
    CVyEdit disabled;
    vytest::OwnedWindows windows;
    ASSERT_NE(windows.Own(disabled.Create(*s_form, 10, 175, 200, 0, 0, 0)), nullptr);
    ::EnableWindow(disabled, FALSE);
    // At a higher DPI the edit is higher: the form grows to show all of it, or its clipped rows
    // would read as ink.
    RECT rcForm = {};
    ::GetWindowRect(*s_form, &rcForm);
    RECT rcClient = {};
    ::GetClientRect(*s_form, &rcClient);
    const int cyMore = disabled.OB() > rcClient.bottom ? disabled.OB() - rcClient.bottom : 0;
    ::SetWindowPos(*s_form, nullptr, 0, 0, rcForm.right - rcForm.left, rcForm.bottom - rcForm.top + cyMore,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Back from a colour of its own to none: the parent's background shows again, not the colour.
    readOnly.SetBkColor(RGB(255, 0, 0));
    EXPECT_GT(vytest::InkFrom(*s_form, readOnly, 0, crBk), 0);
    readOnly.SetBkColor(0);
    EXPECT_EQ(vytest::InkFrom(*s_form, readOnly, 0, crBk), 0);
    for (CVyEdit* e : {&readOnly, &disabled}) {
        ::SetWindowTextW(*e, L"WWWWWWWWWWWW");
        ASSERT_GT(vytest::InkFrom(*s_form, *e, 0, crBk), 0);
        ::SetWindowTextW(*e, L"ii");
        int xAfter = vytest::MeasureIn(*e, L"ii").text.cx + 6;
        EXPECT_EQ(vytest::InkFrom(*s_form, *e, xAfter, crBk), 0) << (e == &readOnly ? "read-only" : "disabled");
    }
    ::SetWindowTextW(readOnly, L"");
    ::SetWindowPos(*s_form, nullptr, 0, 0, rcForm.right - rcForm.left, rcForm.bottom - rcForm.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}
namespace {

// A form that hands EN_CHANGE of its amount edit back, as hosts do.
class NarrowForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            ++m_nChanges;
            m_amount.OnChange(static_cast<UINT>(wParam), lParam);
        }
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_MAXTEXT)
            ++m_nMaxTexts;
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_UPDATE)
            ++m_nUpdates;
        return CVyForm::WndProc(msg, wParam, lParam);
    }
    CVyCurEdit m_amount;
    CVyEdit m_plain;
    int m_nChanges = 0;
    int m_nMaxTexts = 0;
    int m_nUpdates = 0;
};

// An edit too narrow for one more character refuses it and keeps every other one (Wine's edit
// took a neighbour of the caret away with the refused key). The widths around the text's own pass
// the point where the next character stops fitting.
TEST(EditNarrow, AKeyTheWidthCannotShowLosesNothing)
{
    vytest::HiddenParent owner;
    NarrowForm form;
    vytest::CreateShownForm(form, owner, 40, 40);
    const int cxText = vytest::MeasureIn(form, L"123.45").text.cx;
    int nRefused = 0;
    for (int cx = cxText; cx <= cxText + 24; cx += 2) {
        for (CVyEdit* e : {static_cast<CVyEdit*>(&form.m_amount), &form.m_plain}) {
            EDIT_CREATE ec;
            ec.hParent = form;
            ec.x = 10;
            ec.y = 10;
            ec.cx = cx;
            ec.lpszText = L"123.45";
            ASSERT_NE(e->Create(&ec), nullptr);
            ASSERT_TRUE(vytest::FocusForTyping(form, *e));
            e->SetSel(2, 2);
            vytest::TypeText(L"9");
            const std::wstring text = vytest::TextOf(*e);
            EXPECT_TRUE(text == L"123.45" || text == L"1293.45") << cx << " " << std::string(text.begin(), text.end());
            nRefused += text == L"123.45" ? 1 : 0;
            e->Destroy();
        }
    }
    EXPECT_GT(nRefused, 0) << "no width refused the key";
    form.Destroy();
}

// A text wider than its edit (a host's text, or a size chosen for a lower DPI) refuses every key
// and changes nothing: Wine's edit, handed the key, deleted backwards past its insertion, and at
// the start of the text beyond its buffer.
TEST(EditNarrow, AKeyIntoATextWiderThanItsEditChangesNothing)
{
    vytest::HiddenParent owner;
    NarrowForm form;
    vytest::CreateShownForm(form, owner, 40, 40);
    const int cxText = vytest::MeasureIn(form, L"123.45").text.cx;
    struct Row {
        int selStart;
        int selEnd;
    } rows[] = {{0, 0}, {3, 3}, {6, 6}, {0, 2}};
    for (CVyEdit* e : {static_cast<CVyEdit*>(&form.m_amount), &form.m_plain}) {
        EDIT_CREATE ec;
        ec.hParent = form;
        ec.x = 10;
        ec.y = 10;
        ec.cx = cxText / 2;
        ec.lpszText = L"123.45";
        ASSERT_NE(e->Create(&ec), nullptr);
        for (const Row& row : rows) {
            ASSERT_TRUE(vytest::FocusForTyping(form, *e));
            e->SetSel(row.selStart, row.selEnd);
            form.m_nChanges = 0;
            form.m_nMaxTexts = 0;
            vytest::TypeText(L"99");
            EXPECT_EQ(vytest::TextOf(*e), L"123.45") << row.selStart << ".." << row.selEnd;
            EXPECT_EQ(SelOf(*e), static_cast<DWORD>(MAKELONG(row.selStart, row.selEnd))) << row.selStart;
            EXPECT_EQ(form.m_nChanges, 0) << row.selStart << ".." << row.selEnd;
            EXPECT_EQ(form.m_nMaxTexts, 2) << row.selStart << ".." << row.selEnd;
        }
        e->Destroy();
    }
    form.Destroy();
}

// What an edit holds after one action and what it told its parent.
struct EditOutcome {
    std::wstring text;
    DWORD sel;
    int nChanges;
    int nUpdates;
    int nMaxTexts;
};

enum class EditAction { Delete, Backspace, Clear, Cut, ReplaceByNothing, Paste, ReplaceSel };

struct EditActionRow {
    EditAction action;
    const char* name;
    bool bInserts;  // refused where the text is too wide: nothing changes but EN_MAXTEXT
};

EditOutcome ActOn(NarrowForm& form, CVyEdit& edit, int cx, const EditActionRow& row, int selStart, int selEnd)
{
    EDIT_CREATE ec;
    ec.hParent = form;
    ec.x = 10;
    ec.y = 10;
    ec.cx = cx;
    ec.lpszText = L"123.45";
    EditOutcome out = {L"not created", 0, 0, 0, 0};
    if (!edit.Create(&ec))
        return out;
    vytest::FocusForTyping(form, edit);
    edit.SetSel(selStart, selEnd);
    vytest::PutOnClipboard(form, L"7");
    form.m_nChanges = 0;
    form.m_nUpdates = 0;
    form.m_nMaxTexts = 0;
    switch (row.action) {
    case EditAction::Delete:
        vytest::PressKeys({VK_DELETE});
        break;
    case EditAction::Backspace:
        vytest::PressKeys({VK_BACK});
        break;
    case EditAction::Clear:
        edit.SendMessageW(WM_CLEAR, 0, 0);
        break;
    case EditAction::Cut:
        vytest::PressKeys({VK_CONTROL, 'X'});
        break;
    case EditAction::ReplaceByNothing:
        edit.SendMessageW(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
        break;
    case EditAction::Paste:
        vytest::PressKeys({VK_CONTROL, 'V'});
        break;
    case EditAction::ReplaceSel:
        edit.SendMessageW(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"7"));
        break;
    }
    out = {vytest::TextOf(edit), SelOf(edit), form.m_nChanges, form.m_nUpdates, form.m_nMaxTexts};
    edit.Destroy();
    return out;
}

// A deletion from a text wider than its edit gives what it gives in a wide edit, an insertion
// is refused: Wine's edit deleted on before the change, and at the start of the text before its
// buffer (x86_64 faults there).
TEST(EditNarrow, ADeletionFromATextWiderThanItsEditTakesWhatAWideOneTakes)
{
    vytest::HiddenParent owner;
    NarrowForm form;
    vytest::CreateShownForm(form, owner, 40, 40);
    const int cxText = vytest::MeasureIn(form, L"123.45").text.cx;
    const EditActionRow actions[] = {
        {EditAction::Delete, "Delete", false},
        {EditAction::Backspace, "Backspace", false},
        {EditAction::Clear, "WM_CLEAR", false},
        {EditAction::Cut, "Ctrl+X", false},
        {EditAction::ReplaceByNothing, "EM_REPLACESEL of nothing", false},
        {EditAction::Paste, "Ctrl+V", true},
        {EditAction::ReplaceSel, "EM_REPLACESEL", true},
    };
    const int sels[][2] = {{0, 0}, {3, 3}, {6, 6}, {0, 2}, {2, 5}};
    for (CVyEdit* e : {static_cast<CVyEdit*>(&form.m_amount), &form.m_plain}) {
        for (const EditActionRow& row : actions) {
            for (const auto& sel : sels) {
                const EditOutcome wide = ActOn(form, *e, cxText * 3, row, sel[0], sel[1]);
                const EditOutcome narrow = ActOn(form, *e, cxText / 2, row, sel[0], sel[1]);
                const std::string where = std::string(row.name) + " at " + std::to_string(sel[0]) + ".." +
                                          std::to_string(sel[1]) + (e == &form.m_plain ? " plain" : " amount");
                if (row.bInserts) {
                    EXPECT_EQ(narrow.text, L"123.45") << where;
                    EXPECT_EQ(narrow.sel, static_cast<DWORD>(MAKELONG(sel[0], sel[1]))) << where;
                    EXPECT_EQ(narrow.nChanges, 0) << where;
                    EXPECT_EQ(narrow.nMaxTexts, 1) << where;
                    continue;
                }
                EXPECT_EQ(narrow.text, wide.text) << where;
                EXPECT_EQ(narrow.sel, wide.sel) << where;
                EXPECT_EQ(narrow.nChanges, wide.nChanges) << where;
                EXPECT_EQ(narrow.nUpdates, wide.nUpdates) << where;
                EXPECT_EQ(narrow.nMaxTexts, wide.nMaxTexts) << where;
            }
        }
    }
    form.Destroy();
}
}
