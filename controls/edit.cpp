#include "edit.h"
#include "internal/ctlhelp.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

const int kEditPadY = 4;
const int kMaxWholeChars = 9;       // characters before the point, sign included
const int kLastPointPos = 9;
const int kMaxDateSlashes = 2;
const int kMaxDatePartChars = 15;
const int kSaturatedPart = 1000000; // beyond every valid month, day and year
const int kFirstYear = 2000;
const int kLastYear = 2999;

const wchar_t* const kDateFormats[] = {L"mm/dd/yyyy", L"dd/mm/yyyy", L"yyyy-mm-dd"};
const int kDateFormatCount = sizeof(kDateFormats) / sizeof(kDateFormats[0]);

// The solid brush of a read-only background lives with the window: one brush at a time,
// replaced when the colour changes and deleted when the window goes.
const wchar_t kBkBrushProp[] = L"vy_edit_bkbrush";

HBRUSH BkBrush(HWND hWnd, COLORREF cr)
{
    HBRUSH hOwn = static_cast<HBRUSH>(::GetPropW(hWnd, kBkBrushProp));
    LOGBRUSH lb;
    if (hOwn && ::GetObjectW(hOwn, sizeof(lb), &lb) && lb.lbColor == cr)
        return hOwn;
    HBRUSH hNew = ::CreateSolidBrush(cr);
    if (!hNew)
        return hOwn;
    ::SetPropW(hWnd, kBkBrushProp, hNew);
    if (hOwn)
        ::DeleteObject(hOwn);
    return hNew;
}

void ReleaseBkBrush(HWND hWnd)
{
    HANDLE hOwn = ::RemovePropW(hWnd, kBkBrushProp);
    if (hOwn)
        ::DeleteObject(hOwn);
}

// A read-only or disabled edit takes its colours from WM_CTLCOLORSTATIC, which without a colour of
// its own leaves the background unpainted.
bool ShowsParent(HWND hWnd, COLORREF crBk)
{
    return !crBk && ((::GetWindowLongW(hWnd, GWL_STYLE) & ES_READONLY) || !::IsWindowEnabled(hWnd));
}

LRESULT SetTextOverParent(CVyEdit& edit, WPARAM wParam, LPARAM lParam)
{
    LRESULT lr = edit.CVyWinControl::WndProc(WM_SETTEXT, wParam, lParam);
    vyctl::RepaintUnder(edit.m_hWnd);
    return lr;
}

bool RefusesWhatDoesNotFit(HWND hWnd)
{
    const LONG style = ::GetWindowLongW(hWnd, GWL_STYLE);
    return !(style & (ES_AUTOHSCROLL | ES_MULTILINE | ES_READONLY));
}

// A single-line edit without ES_AUTOHSCROLL refuses a character its width cannot show. Wine's edit
// then takes away more than it inserted (a neighbour of the caret goes too). A key typed at a caret
// never shortens the text, whatever the host's EN_CHANGE makes of it: a shorter one is undone here.
LRESULT TypeWithoutLoss(CVyEdit& edit, WPARAM wParam, LPARAM lParam)
{
    const wchar_t ch = static_cast<wchar_t>(wParam);
    if (ch < L' ' || ch == 0x7F || !RefusesWhatDoesNotFit(edit.m_hWnd))
        return edit.CVyWinControl::WndProc(WM_CHAR, wParam, lParam);
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    edit.SendMessageW(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    const std::wstring before = edit.GetText().str();
    LRESULT lr = edit.CVyWinControl::WndProc(WM_CHAR, wParam, lParam);
    if (dwStart != dwEnd || !::IsWindow(edit.m_hWnd))
        return lr;
    if (edit.GetText().str().size() < before.size()) {
        edit.SetText(before.c_str());
        edit.SetSel(static_cast<int>(dwStart), static_cast<int>(dwEnd));
    }
    return lr;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A point at i is misplaced when more than two characters follow it, when another point
// follows it, or when more than nine characters stand before it.
bool PointMisplaced(const wchar_t* s, int n, int i)
{
    if (i < n - 3)
        return true;
    if (i == n - 3 && (s[n - 2] == L'.' || s[n - 1] == L'.'))
        return true;
    if (i == n - 2 && s[n - 1] == L'.')
        return true;
    return i > kLastPointPos;
}

bool AmountAccepts(const wchar_t* s, int n)
{
    for (int i = 0; i < n; ++i) {
        wchar_t c = s[i];
        if (!IsDigit(c) && c != L'-' && c != L'.')
            return false;
        if (c == L'-' && i != 0)
            return false;
        if (c == L'.' && PointMisplaced(s, n, i))
            return false;
    }
    if (n <= kMaxWholeChars)
        return true;
    return s[kLastPointPos] == L'.' || s[n - 3] == L'.' || s[n - 2] == L'.';
}

// Leading zeros go before the rules are applied, so the shortened text must pass them all.
bool SettleAmount(CVyString& text)
{
    while (text.GetLength() >= 2 && text.GetAt(0) == L'0')
        text = text.Mid(1);
    return AmountAccepts(text, text.GetLength());
}

bool SettleDate(CVyString& text)
{
    int nSlashes = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'/')
            ++nSlashes;
        else if (!IsDigit(*p))
            return false;
    }
    return nSlashes <= kMaxDateSlashes;
}

// Where the caret stood before the refused change: an insertion put it after what it inserted.
int RestoredCaret(CVyEdit& edit, int nChanged, int nRestored)
{
    DWORD dwEnd = 0;
    edit.SendMessageW(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&dwEnd));
    int nCaret = static_cast<int>(dwEnd);
    if (nChanged > nRestored)
        nCaret -= nChanged - nRestored;
    if (nCaret < 0)
        return 0;
    return nCaret > nRestored ? nRestored : nCaret;
}

// The text under examination is accepted as it stands, accepted once the rules rewrote it, or
// refused: then the last accepted text comes back. Setting a text raises EN_CHANGE again, which
// the host hands back here and which stops at once, as the text then equals m_strPrev.
void CheckKeystroke(CVyEdit& edit, CVyString& prev, CVyString& cur, bool (*settle)(CVyString&))
{
    cur = edit.GetText();
    int n = cur.GetLength();
    if (cur == prev)
        return;
    CVyString settled(cur);
    if (!settle(settled)) {
        int nCaret = RestoredCaret(edit, n, prev.GetLength());
        edit.SetText(prev);
        edit.SetSel(nCaret, nCaret);
        return;
    }
    if (settled == cur) {
        prev = cur;
        return;
    }
    cur = settled;
    prev = settled;
    edit.SetText(prev);
    int m = prev.GetLength();
    edit.SetSel(m, m);
}

// As wcstol reads it (blanks, a sign, digits), saturating instead of wrapping.
int ReadDatePart(const wchar_t* p, const wchar_t* end)
{
    while (p < end && std::iswspace(*p))
        ++p;
    bool bNegative = p < end && *p == L'-';
    if (p < end && (*p == L'-' || *p == L'+'))
        ++p;
    int value = 0;
    for (; p < end && IsDigit(*p); ++p)
        value = value >= kSaturatedPart ? kSaturatedPart : value * 10 + (*p - L'0');
    return bNegative ? -value : value;
}

int DaysInMonth(int month, int year)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool bLeap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && bLeap ? 29 : kDays[month - 1];
}

// Month, day and year from a text split at runs of slashes; false for an overlong part.
bool SplitDate(const wchar_t* text, int parts[3])
{
    const wchar_t* p = text;
    for (int i = 0; i < 3; ++i) {
        while (*p == L'/')
            ++p;
        const wchar_t* start = p;
        while (*p && *p != L'/')
            ++p;
        if (p - start > kMaxDatePartChars)
            return false;
        parts[i] = ReadDatePart(start, p);
    }
    return true;
}

}

EDIT_CREATE::EDIT_CREATE() {}
void EDIT_CREATE::Clear() { WND_CREATE::Clear(); }

CVyEdit::CVyEdit()
    : m_crBk(0)
{
}

CVyEdit::~CVyEdit() {}

HWND CVyEdit::Create(void* desc)
{
    WND_CREATE* pc = vyctl::Superclass(desc, L"EDIT", L"vy_wc_edit");
    if (!pc)
        return nullptr;
    if (pc->cy == 0)
        pc->cy = vyctl::MeasureInParent(pc->hParent, nullptr).cyFont + vyctl::Scaled(pc->hParent, kEditPadY);
    return CVyWinControl::Create(desc);
}

LRESULT CVyEdit::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KILLFOCUS:
        return OnKillFocus(wParam, lParam);
    case WM_CHAR:
        return TypeWithoutLoss(*this, wParam, lParam);
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(wParam, lParam);
    case WM_SETTEXT:
        return ShowsParent(m_hWnd, m_crBk) ? SetTextOverParent(*this, wParam, lParam)
                                           : CVyWinControl::WndProc(msg, wParam, lParam);
    case WM_DESTROY:
        ReleaseBkBrush(m_hWnd);
        break;
    }
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyEdit::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle, DWORD dwExStyle)
{
    EDIT_CREATE ec;
    vyctl::Place(ec, hParent, x, y, nullptr);
    ec.cx = cx;
    ec.cy = cy;
    ec.dwStyle |= dwStyle;
    ec.dwExStyle |= dwExStyle;
    return Create(&ec);
}

void CVyEdit::SetSel(int nStart, int nEnd)
{
    SendMessageW(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
}

int CVyEdit::LineLength()
{
    return static_cast<int>(SendMessageW(EM_LINELENGTH, static_cast<WPARAM>(-1), 0));
}

// The length of the whole text: that of the caret's line would leave the caret on that line, and
// leaves out what is selected.
void CVyEdit::SetEndFocus()
{
    SetFocus();
    int n = static_cast<int>(TextLength());
    SetSel(n, n);
    SendMessageW(EM_SCROLLCARET, 0, 0);
}

void CVyEdit::SetLimitText(int nMax)
{
    SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(nMax), 0);
}

int CVyEdit::Undo()
{
    return static_cast<int>(SendMessageW(EM_UNDO, 0, 0));
}

// Without a colour the parent shows through: what lies under the control is repainted first.
void CVyEdit::SetBkColor(COLORREF cr)
{
    m_crBk = cr;
    if (m_hWnd)
        vyctl::RepaintUnder(m_hWnd);
}

LRESULT CVyEdit::OnCtlColor(WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd)
        return 0;
    m_dcPaint = reinterpret_cast<HDC>(wParam);
    m_dcPaint.SetBkColor(m_crBk);
    m_dcPaint.SetBkMode(TRANSPARENT);
    HBRUSH hBrush = m_crBk ? BkBrush(m_hWnd, m_crBk) : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    return reinterpret_cast<LRESULT>(hBrush);
}

LRESULT CVyEdit::OnKillFocus(WPARAM wParam, LPARAM lParam)
{
    Redraw(nullptr, RDW_INVALIDATE);
    return CVyWinControl::WndProc(WM_KILLFOCUS, wParam, lParam);
}

CVyCurEdit::CVyCurEdit() {}
CVyCurEdit::~CVyCurEdit() {}

HWND CVyCurEdit::Create(void* desc)
{
    HWND hWnd = CVyEdit::Create(desc);
    if (hWnd)
        m_strPrev = GetText();
    return hWnd;
}

LRESULT CVyCurEdit::OnChange(UINT, LPARAM lParam)
{
    if (m_hWnd && reinterpret_cast<HWND>(lParam) == m_hWnd)
        CheckKeystroke(*this, m_strPrev, m_strCur, SettleAmount);
    return 0;
}

CVyDateEdit::CVyDateEdit()
    : m_ppszFormats(kDateFormats), m_nFormat(-1)
{
}

CVyDateEdit::~CVyDateEdit() {}

HWND CVyDateEdit::Create(void* desc)
{
    HWND hWnd = CVyEdit::Create(desc);
    if (hWnd)
        m_strPrev = GetText();
    return hWnd;
}

LRESULT CVyDateEdit::OnChange(UINT, LPARAM lParam)
{
    if (m_hWnd && reinterpret_cast<HWND>(lParam) == m_hWnd)
        CheckKeystroke(*this, m_strPrev, m_strCur, SettleDate);
    return 0;
}

int CVyDateEdit::SetFormat(const wchar_t* pszFormat)
{
    m_nFormat = -1;
    for (int i = 0; pszFormat && i < kDateFormatCount; ++i) {
        if (std::wcscmp(pszFormat, m_ppszFormats[i]) == 0)
            m_nFormat = i;
    }
    return m_nFormat;
}

CVyString CVyDateEdit::GetFormatStr()
{
    if (m_nFormat < 0 || m_nFormat >= kDateFormatCount)
        return CVyString();
    return CVyString(m_ppszFormats[m_nFormat]);
}

int CVyDateEdit::IsValid(const wchar_t* pszDate)
{
    CVyString own;
    const wchar_t* text = pszDate;
    if (!text) {
        own = GetText();
        own.Trim();
        if (own.IsEmpty())
            return 0;
        text = own;
    }
    int parts[3];
    if (!SplitDate(text, parts))
        return 0;
    int month = parts[0], day = parts[1], year = parts[2];
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12)
        return 0;
    return day >= 1 && day <= DaysInMonth(month, year);
}
