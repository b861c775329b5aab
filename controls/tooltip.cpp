/*
 * Wraps the system tooltip control and supplies its texts on demand. AddIS records which text
 * belongs to which tool id; when the control asks with TTN_GETDISPINFOW, WndProc leads to
 * OnGetDispInfo, which finds the record and loads the text at that moment. A toolbar can forward
 * its own tip requests to the same WndProc.
 */
#include "tooltip.h"
#include "../system/internal/langtext.h"

namespace {

// The text buffer of a tooltip's text request: 79 characters and the terminator.
const int kTipTextChars = ARRAYSIZE(((NMTTDISPINFOW*)0)->szText);

}

TOOLTIP_CREATE::TOOLTIP_CREATE()
{
}

void TOOLTIP_CREATE::Clear()
{
    WND_CREATE::Clear();
}

CVyTooltip::CVyTooltip()
{
}

CVyTooltip::~CVyTooltip()
{
}

HWND CVyTooltip::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    // A pop-up owned by the parent: the system makes its top-level ancestor the owner.
    pc->dwStyle |= WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX;
    pc->lpszSuperClass = TOOLTIPS_CLASSW;
    pc->lpszClassName = L"vy_wc_tooltips";
    pc->nCmdShow = SW_HIDE;
    return CVyWnd::Create(desc);
}

LRESULT CVyTooltip::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOW)
        return OnGetDispInfo(static_cast<UINT>(wParam), lParam);
    return CVyWnd::WndProc(msg, wParam, lParam);
}

void CVyTooltip::AddIS(UINT uToolId, UINT uTextId)
{
    TOOLTIP_IS is;
    is.uToolId = uToolId;
    // Text id 0 is replaced here, so tool 120 with text 0 is stored as 120 and 120.
    is.uTextId = uTextId ? uTextId : uToolId;
    m_IdMap.AddTail(&is, sizeof(is));
}

int CVyTooltip::AddTool(const TOOLINFOW* pti)
{
    if (pti || !m_hWnd || !m_hParent)
        return 0;
    // The tool is the window recorded at creation: the owner the system chose may be another one.
    TOOLINFOW ti;
    ZeroMemory(&ti, sizeof(ti));
    // This size leaves out the structure's last field, which older common controls do not accept.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tip watches the parent's mouse messages itself. Without TTF_IDISHWND, uId is a plain
    // number and the rectangle is what marks the tool.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_hParent;
    ti.uId = static_cast<UINT_PTR>(::GetWindowLongW(m_hParent, GWL_ID));
    ::GetClientRect(m_hParent, &ti.rect);
    ti.hinst = m_hInst;
    // Makes the control ask for the text when it needs it; the id given above must have a record
    // from AddIS to get an answer.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    return static_cast<int>(SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CVyTooltip::RelayEvent(const MSG* pMsg)
{
    // Declared outside the branch because pMsg may point to it until the message is sent.
    MSG msg;
    if (!pMsg) {
        ZeroMemory(&msg, sizeof(msg));
        msg.hwnd = m_hParent;
        pMsg = &msg;
    }
    SendMessageW(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}

LRESULT CVyTooltip::OnGetDispInfo(UINT wParam, LPARAM lParam)
{
    (void)wParam;
    NMTTDISPINFOW* pdi = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (!pdi)
        return 0;
    HWND hFrom = pdi->hdr.hwndFrom;
    // A stranger's request is still looked up when it carries a tool id; only one without an id is
    // dropped.
    if (hFrom != m_hWnd && hFrom != m_hParent && pdi->hdr.idFrom == 0)
        return 0;
    TOOLTIP_IS key;
    key.uToolId = static_cast<UINT>(pdi->hdr.idFrom);
    key.uTextId = 0;
    // Only the size of the tool id is given for the comparison, so uTextId stays out of it and
    // uToolId must remain the first field.
    if (!m_IdMap.Find(&key, 0, sizeof(key.uToolId)))
        return 0;
    const TOOLTIP_IS* pis = static_cast<const TOOLTIP_IS*>(m_IdMap.Get());
    CVyString text = vylang::Text(pis->uTextId);
    // The text goes into the request's own buffer because the local string is gone once this
    // method returns.
    pdi->lpszText = pdi->szText;
    pdi->hinst = nullptr;
    ::lstrcpynW(pdi->szText, text, kTipTextChars);
    return 0;
}
