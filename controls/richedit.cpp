#include "richedit.h"
#include "internal/ctlhelp.h"

namespace {

const DWORD kEventMask = ENM_CHANGE | ENM_KEYEVENTS | ENM_MOUSEEVENTS | ENM_SELCHANGE;
const UINT kUtf16CodePage = 1200;

// The filter notification being delivered to the object, kept with the window while it lasts.
// Passed on to the control, that message would make it notify the same message again, for ever;
// the control handles the message itself once the notification returns.
const wchar_t kFilterProp[] = L"vy_richedit_filter";

// A key or mouse message delivered to the object directly, kept with the window while the control
// handles it: the control reports it again by the filter notification, and the object has had it.
const wchar_t kDirectProp[] = L"vy_richedit_direct";

bool IsHeld(HWND hWnd, const wchar_t* pszProp, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const MSGFILTER* pHeld = static_cast<const MSGFILTER*>(::GetPropW(hWnd, pszProp));
    return pHeld && pHeld->msg == msg && pHeld->wParam == wParam && pHeld->lParam == lParam;
}

bool IsBeingFiltered(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return IsHeld(hWnd, kFilterProp, msg, wParam, lParam);
}

bool IsReportable(UINT msg)
{
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
}

// Holds the message under the property while alive; a nested one gives the outer back.
class HeldMessage {
public:
    HeldMessage(HWND hWnd, const wchar_t* pszProp, const MSGFILTER* pMsg)
        : m_hWnd(hWnd), m_pszProp(pszProp), m_hOuter(::GetPropW(hWnd, pszProp))
    {
        ::SetPropW(hWnd, pszProp, reinterpret_cast<HANDLE>(const_cast<MSGFILTER*>(pMsg)));
    }
    ~HeldMessage()
    {
        if (m_hOuter)
            ::SetPropW(m_hWnd, m_pszProp, m_hOuter);
        else
            ::RemovePropW(m_hWnd, m_pszProp);
    }
    HeldMessage(const HeldMessage&) = delete;
    HeldMessage& operator=(const HeldMessage&) = delete;

private:
    HWND m_hWnd;
    const wchar_t* m_pszProp;
    HANDLE m_hOuter;
};

// The selection in UTF-16 through the sized form of the request: the selected-text message writes
// with no bound at all.
CVyString SelTextWide(HWND hWnd, long nLength)
{
    CVyString text;
    if (nLength <= 0)
        return text;
    text.New(static_cast<int>(nLength));
    text.SetAt(0, L'\0');
    GETTEXTEX gt = GETTEXTEX();
    gt.cb = static_cast<DWORD>(text.GetSize()) * sizeof(wchar_t);
    gt.flags = GT_SELECTION;
    gt.codepage = kUtf16CodePage;
    ::SendMessageW(hWnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                   reinterpret_cast<LPARAM>(text.GetBuffer()));
    return text;
}

// Copies at most nBound - 1 bytes and a terminator, never splitting a double-byte character.
long CopyAnsiBounded(char* pDst, const char* pSrc, long nBound)
{
    long n = 0;
    while (pSrc[n] && n < nBound - 1) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(pSrc[n])) && (n + 1 >= nBound - 1 || !pSrc[n + 1]))
            break;
        n += ::IsDBCSLeadByte(static_cast<BYTE>(pSrc[n])) ? 2 : 1;
    }
    for (long i = 0; i < n; ++i)
        pDst[i] = pSrc[i];
    pDst[n] = '\0';
    return n;
}

}

RICHEDIT_CREATE::RICHEDIT_CREATE() {}
void RICHEDIT_CREATE::Clear() { WND_CREATE::Clear(); }

CVyRichEdit::CVyRichEdit() {}
CVyRichEdit::~CVyRichEdit() {}

HWND CVyRichEdit::Create(void* desc)
{
    WND_CREATE* pc = vyctl::Superclass(desc, L"RichEdit20W", L"vy_wc_richedit");
    if (!pc)
        return nullptr;
    return CVyWinControl::Create(desc);
}

void CVyRichEdit::Build()
{
    FillEventMask();
    if (m_Menu.m_hMenu)
        m_Menu.Destroy();
    m_Menu.CreatePopup();
}

LRESULT CVyRichEdit::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NOTIFY:
        if (lParam && reinterpret_cast<const NMHDR*>(lParam)->code == EN_MSGFILTER)
            return OnMsgFilter(static_cast<UINT>(wParam), lParam);
        break;
    case WM_RBUTTONUP:
        return OnRButtonUp(static_cast<UINT>(wParam), lParam);
    case WM_DESTROY:
        // The popup was made by Build: it goes with the window.
        if (m_Menu.m_hMenu)
            m_Menu.Destroy();
        break;
    }
    if (IsBeingFiltered(m_hWnd, msg, wParam, lParam))
        return 0;
    if (!m_hWnd || !IsReportable(msg))
        return CVyWinControl::WndProc(msg, wParam, lParam);
    MSGFILTER direct = MSGFILTER();
    direct.msg = msg;
    direct.wParam = wParam;
    direct.lParam = lParam;
    HeldMessage held(m_hWnd, kDirectProp, &direct);
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

DWORD CVyRichEdit::SetEventMask(DWORD dwMask)
{
    return static_cast<DWORD>(SendMessageW(EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwMask)));
}

DWORD CVyRichEdit::FillEventMask()
{
    return SetEventMask(kEventMask);
}

void CVyRichEdit::ReplaceSel(const char* text, int bCanUndo)
{
    CVyString wide;
    wide.FromAnsi(text ? text : "");
    SendMessageW(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(wide.GetBuffer()));
    SendMessageW(EM_SCROLLCARET, 0, 0);
}

int CVyRichEdit::LineCount()
{
    return static_cast<int>(SendMessageW(EM_GETLINECOUNT, 0, 0));
}

long CVyRichEdit::GetSelText(char* pBuffer)
{
    if (!pBuffer)
        return 0;
    long nLength = GetSelLength();
    CVyStringA ansi;
    ansi.FromWide(SelTextWide(m_hWnd, nLength));
    return CopyAnsiBounded(pBuffer, ansi, nLength + 1);
}

CVyStringA CVyRichEdit::GetSelText()
{
    CVyStringA ansi;
    ansi.FromWide(SelTextWide(m_hWnd, GetSelLength()));
    return ansi;
}

void CVyRichEdit::SetSel(const CHARRANGE* pRange)
{
    if (pRange)
        SendMessageW(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(pRange));
}

void CVyRichEdit::SetSel(long nFirst, long nLast)
{
    CHARRANGE cr = {nFirst, nLast};
    SetSel(&cr);
}

void CVyRichEdit::GetSel(CHARRANGE* pRange)
{
    if (!pRange)
        return;
    pRange->cpMin = pRange->cpMax = 0;
    SendMessageW(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(pRange));
}

void CVyRichEdit::GetSel(long& nFirst, long& nLast)
{
    CHARRANGE cr;
    GetSel(&cr);
    nFirst = cr.cpMin;
    nLast = cr.cpMax;
}

long CVyRichEdit::GetSelLength()
{
    CHARRANGE cr;
    GetSel(&cr);
    return cr.cpMax - cr.cpMin;
}

void CVyRichEdit::Copy() { SendMessageW(WM_COPY, 0, 0); }
void CVyRichEdit::Cut() { SendMessageW(WM_CUT, 0, 0); }
void CVyRichEdit::Paste() { SendMessageW(WM_PASTE, 0, 0); }

LRESULT CVyRichEdit::OnMsgFilter(UINT, LPARAM lParam)
{
    const MSGFILTER* pFilter = reinterpret_cast<const MSGFILTER*>(lParam);
    HWND hWnd = m_hWnd;
    if (!pFilter || !hWnd || pFilter->nmhdr.hwndFrom != hWnd)
        return 0;
    if (IsHeld(hWnd, kDirectProp, pFilter->msg, pFilter->wParam, pFilter->lParam))
        return 0;
    HeldMessage held(hWnd, kFilterProp, pFilter);
    return WndProc(pFilter->msg, pFilter->wParam, pFilter->lParam);
}

// The control's own handling of the release does not run: the menu takes its place.
LRESULT CVyRichEdit::OnRButtonUp(UINT, LPARAM)
{
    int nCmd = m_Menu.TrackPopup(GetCursorPos(), TPM_RIGHTBUTTON | TPM_RETURNCMD);
    WndProc(WM_COMMAND, static_cast<WPARAM>(nCmd), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}

void CVyRichEdit::ReplaceSelW(const wchar_t* text, int bCanUndo)
{
    SendMessageW(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(text ? text : L""));
    SendMessageW(EM_SCROLLCARET, 0, 0);
}

long CVyRichEdit::GetSelTextW(wchar_t* pBuffer)
{
    if (!pBuffer)
        return 0;
    long nLength = GetSelLength();
    CVyString wide = SelTextWide(m_hWnd, nLength);
    long n = 0;
    for (const wchar_t* p = wide.GetBuffer(); p && p[n] && n < nLength; ++n)
        pBuffer[n] = p[n];
    pBuffer[n] = L'\0';
    return n;
}

CVyString CVyRichEdit::GetSelTextW()
{
    return SelTextWide(m_hWnd, GetSelLength());
}
