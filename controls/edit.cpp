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

// Whether text, as the edit would show it, is wider than the edit's formatting rectangle.
bool Overflows(HWND hWnd, std::wstring text)
{
    const wchar_t chMask = static_cast<wchar_t>(::SendMessageW(hWnd, EM_GETPASSWORDCHAR, 0, 0));
    if ((::GetWindowLongW(hWnd, GWL_STYLE) & ES_PASSWORD) && chMask)
        text.assign(text.size(), chMask);
    RECT rc = {};
    ::SendMessageW(hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return vyctl::MeasureInWindow(hWnd, text.c_str()).cx > rc.right - rc.left;
}

void NotifyMaxText(HWND hWnd)
{
    const WPARAM wParam = MAKEWPARAM(::GetDlgCtrlID(hWnd), EN_MAXTEXT);
    ::SendMessageW(::GetParent(hWnd), WM_COMMAND, wParam, reinterpret_cast<LPARAM>(hWnd));
}

// Wine's edit without ES_AUTOHSCROLL deletes backwards from a change until its text fits: a text
// wider than the edit before and after a deletion or a paste loses the character before the change
// too, and at 0 Wine writes before its buffer. Such a change is made here instead: a deletion is written as the edit would leave it, an
// insertion that cannot fit is refused. False hands the change to the edit.
bool ReplaceWithoutLoss(CVyEdit& edit, DWORD dwStart, DWORD dwEnd, std::wstring ins)
{
    if (!RefusesWhatDoesNotFit(edit.m_hWnd))
        return false;
    const std::wstring before = edit.GetText().str();
    if (dwStart > dwEnd || dwEnd > before.size() || !Overflows(edit.m_hWnd, before))
        return false;
    const bool bInserts = !ins.empty();
    const size_t nKept = before.size() - (dwEnd - dwStart);
    const size_t nLimit = static_cast<size_t>(edit.SendMessageW(EM_GETLIMITTEXT, 0, 0));
    if (nKept + ins.size() > nLimit)
        ins.resize(nLimit > nKept ? nLimit - nKept : 0);
    std::wstring after(before);
    after.replace(dwStart, dwEnd - dwStart, ins);
    if (!Overflows(edit.m_hWnd, after))
        return false;
    if (bInserts) {
        NotifyMaxText(edit.m_hWnd);
        return true;
    }
    if (after == before)
        return true;
    edit.SetText(after.c_str());
    if (::IsWindow(edit.m_hWnd) && edit.GetText().str() == after)
        edit.SetSel(static_cast<int>(dwStart), static_cast<int>(dwStart));
    return true;
}

void GetSel(CVyEdit& edit, DWORD& dwStart, DWORD& dwEnd)
{
    edit.SendMessageW(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
}

bool KeyDown(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// The range a deletion takes: the selection, else the character left of the caret, the rest of
// the text or the character right of it.
bool DeleteWithoutLoss(CVyEdit& edit, bool bLeft, bool bToEnd)
{
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    GetSel(edit, dwStart, dwEnd);
    if (dwStart == dwEnd) {
        const DWORD nLength = static_cast<DWORD>(edit.TextLength());
        if (bLeft)
            dwStart = dwStart > 0 ? dwStart - 1 : 0;
        else
            dwEnd = bToEnd ? nLength : (dwEnd < nLength ? dwEnd + 1 : dwEnd);
    }
    return ReplaceWithoutLoss(edit, dwStart, dwEnd, std::wstring());
}

// A single-line edit pastes up to the first line break.
bool PasteWithoutLoss(CVyEdit& edit)
{
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(edit.m_hWnd))
        return false;
    std::wstring text;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    const wchar_t* psz = hData ? static_cast<const wchar_t*>(::GlobalLock(hData)) : nullptr;
    if (psz) {
        text = psz;
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    const size_t nBreak = text.find(L'\n');
    if (nBreak != std::wstring::npos)
        text.resize(nBreak > 0 && text[nBreak - 1] == L'\r' ? nBreak - 1 : nBreak);
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    GetSel(edit, dwStart, dwEnd);
    return ReplaceWithoutLoss(edit, dwStart, dwEnd, text);
}

bool ClearWithoutLoss(CVyEdit& edit, bool bCopy)
{
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    GetSel(edit, dwStart, dwEnd);
    if (bCopy && dwStart == dwEnd)
        return false;
    if (bCopy)
        edit.CVyWinControl::WndProc(WM_COPY, 0, 0);
    return ReplaceWithoutLoss(edit, dwStart, dwEnd, std::wstring());
}

// Delete, Shift+Delete and Shift+Insert as the edit reads them.
bool KeyWithoutLoss(CVyEdit& edit, WPARAM vk)
{
    const bool bShift = KeyDown(VK_SHIFT);
    const bool bControl = KeyDown(VK_CONTROL);
    if (vk == VK_INSERT)
        return bShift && PasteWithoutLoss(edit);
    if (vk != VK_DELETE || (bShift && bControl))
        return false;
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    GetSel(edit, dwStart, dwEnd);
    if (dwStart != dwEnd && bShift)
        return ClearWithoutLoss(edit, true);
    return DeleteWithoutLoss(edit, bShift, bControl);
}

LRESULT ReplaceSelWithoutLoss(CVyEdit& edit, WPARAM wParam, LPARAM lParam)
{
    const wchar_t* psz = reinterpret_cast<const wchar_t*>(lParam);
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    GetSel(edit, dwStart, dwEnd);
    if (psz && ReplaceWithoutLoss(edit, dwStart, dwEnd, psz))
        return 0;
    return edit.CVyWinControl::WndProc(EM_REPLACESEL, wParam, lParam);
}

// A single-line edit without ES_AUTOHSCROLL refuses a character its width cannot show. Wine's edit
// inserts it and then deletes backwards from it until the text fits: past the insertion when the
// text was already too wide (a neighbour of the caret goes), and before its buffer when the caret
// stands at 0, which corrupts the heap. So such a key never reaches it. A key typed at a caret never
// shortens the text, whatever the host's EN_CHANGE makes of it: a shorter one is undone here.
LRESULT TypeWithoutLoss(CVyEdit& edit, WPARAM wParam, LPARAM lParam)
{
    const wchar_t ch = static_cast<wchar_t>(wParam);
    if (ch == L'\b' && !KeyDown(VK_CONTROL) && DeleteWithoutLoss(edit, true, false))
        return 0;
    if (ch < L' ' || ch == 0x7F || !RefusesWhatDoesNotFit(edit.m_hWnd))
        return edit.CVyWinControl::WndProc(WM_CHAR, wParam, lParam);
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    edit.SendMessageW(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    const std::wstring before = edit.GetText().str();
    if (dwStart > dwEnd || dwEnd > before.size())
        return edit.CVyWinControl::WndProc(WM_CHAR, wParam, lParam);
    std::wstring typed(before);
    typed.replace(dwStart, dwEnd - dwStart, 1, ch);
    if (Overflows(edit.m_hWnd, typed)) {
        NotifyMaxText(edit.m_hWnd);
        return 0;
    }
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
    case WM_KEYDOWN:
        if (KeyWithoutLoss(*this, wParam))
            return 0;
        break;
    case WM_PASTE:
        if (PasteWithoutLoss(*this))
            return 0;
        break;
    case WM_CUT:
        if (ClearWithoutLoss(*this, true))
            return 0;
        break;
    case WM_CLEAR:
        if (ClearWithoutLoss(*this, false))
            return 0;
        break;
    case EM_REPLACESEL:
        return ReplaceSelWithoutLoss(*this, wParam, lParam);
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
