/*
 * Wraps the system toolbar control as a window class whose buttons take icons, tips and labels by
 * id. Create superclasses the control and keeps the descriptor in m_Desc; Build, called next by
 * the host, makes the image list and the tooltip from it, and AddButton then fills both. WndProc
 * sends the notifications it knows to the On handlers, and on WM_DESTROY it releases what Build
 * made. The state methods are thin messages to the control, addressed by command id.
 */
#include "toolbar.h"
#include "internal/ctlhelp.h"
#include "../system/internal/langtext.h"
#include "../system/report.h"

namespace {

const int kDefaultIconSize = 16;
const int kLabelChars = 79;     // a label is cut there

#if defined(_WIN64)
// AddButton tells the control this size with TB_BUTTONSTRUCTSIZE, so the packing must be the
// system's. In 64-bit code two ints, two bytes and six bytes of padding make 16, and two 8-byte
// fields bring it to 32.
static_assert(sizeof(TBBUTTON) == 32, "TBBUTTON of 64-bit Windows");
#else
static_assert(sizeof(TBBUTTON) == 20, "TBBUTTON of 32-bit Windows");
#endif

// TB_ADDSTRINGW takes a list that ends with an empty string: a loaded text has one terminator, so it
// goes into a zeroed buffer two longer. An empty label adds no string.
INT_PTR AddLabel(HWND hToolbar, UINT uTextId)
{
    CVyString text = vylang::Text(uTextId);
    if (text.IsEmpty())
        return -1;
    // Room for 79 characters, their terminator and the empty string that ends the list. A text of
    // 100 characters fills elements 0 to 78, the copy puts its terminator in 79, and element 80
    // keeps its zero.
    wchar_t szList[kLabelChars + 2] = {};
    ::lstrcpynW(szList, text, kLabelChars + 1);
    // The answer is the index of the new string, which AddButton stores in iString.
    return static_cast<INT_PTR>(::SendMessageW(hToolbar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(szList)));
}

// What Build made: a toolbar never frees the image list it is given, and the tips' id records
// belong to the tooltip that goes with the toolbar.
void ReleaseBuilt(CVyToolbar& toolbar)
{
    // The control lets go of the list before its handle is destroyed, so it never holds a dead
    // one.
    toolbar.SetImageList(nullptr);
    toolbar.m_il.DestroyIL();
    toolbar.m_Tooltip.m_IdMap.RemoveAll();
}

// Widens without sign extension: in 64-bit code the id 0xFFFFFFFF keeps its upper half zero.
WPARAM CmdParam(UINT uCmdId)
{
    return static_cast<WPARAM>(uCmdId);
}

}

TOOLBAR_CREATE::TOOLBAR_CREATE()
{
    Clear();
}

// The zero image sizes are a marker, not a size: Create replaces them.
void TOOLBAR_CREATE::Clear()
{
    WND_CREATE::Clear();
    nIconSize = kDefaultIconSize;
    cxImage = 0;
    cyImage = 0;
    bShowText = 0;
}

CVyToolbar::CVyToolbar() {}
CVyToolbar::~CVyToolbar() {}

HWND CVyToolbar::Create(void* desc)
{
    if (!vyctl::Superclass(desc, L"ToolbarWindow32", L"vy_wc_toolbar"))
        return nullptr;
    TOOLBAR_CREATE* pc = static_cast<TOOLBAR_CREATE*>(desc);
    pc->dwStyle |= TBSTYLE_FLAT;
    // Stored back before the test below, so image sizes left at 0 take this result and not the
    // number the host wrote.
    pc->nIconSize = vyctl::ScaledDefault(pc->hParent, pc->nIconSize, kDefaultIconSize);
    // One missing size discards the other too: with nIconSize 16, a request for 24 by 0 becomes 16
    // by 16.
    if (pc->cxImage == 0 || pc->cyImage == 0) {
        pc->cxImage = pc->nIconSize;
        pc->cyImage = pc->nIconSize;
    }
    HWND hWnd = CVyWinControl::Create(desc);
    // Copied only after the base class has worked on the descriptor, and also when creation
    // failed. Build and AddButton read their sizes and the label switch from this copy.
    m_Desc = *pc;
    return hWnd;
}

// May run again: what an earlier call made is released first. It has to come before AddButton,
// whose icons and tip records go into the objects made here.
void CVyToolbar::Build()
{
    // Without its window the tooltip would become a pop-up of its own.
    if (!m_hWnd)
        return;
    ReleaseBuilt(*this);
    if (m_Tooltip.m_hWnd)
        m_Tooltip.Destroy();
    // A failure is reported but does not end the method, so the tooltip is still made.
    if (!m_il.Create(GetInst(), m_Desc.cxImage, m_Desc.cyImage))
        vy_ReportError(L"unable to create imagelist for toolbar");
    SetImageList(m_il.m_hIL);
    // The buttons are the tools: a tool of the whole toolbar would cover them and hide their tips.
    TOOLTIP_CREATE tc;
    tc.hParent = m_hWnd;
    m_Tooltip.Create(&tc);
    // Has to happen before buttons are added: the control registers with its tooltip only the
    // buttons added after it got one.
    SetTooltip();
}

LRESULT CVyToolbar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    UINT uParam = static_cast<UINT>(wParam);
    // A notification with a case of its own ends here and does not reach the base class; one with
    // another code leaves the switch and goes on below.
    if (msg == WM_NOTIFY && lParam) {
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case TTN_GETDISPINFOW: return OnGetDispInfo(uParam, lParam);
        case NM_CLICK: return OnClick(uParam, lParam);
        case NM_DBLCLK: return OnDBClick(uParam, lParam);
        case NM_RCLICK: return OnRClick(uParam, lParam);
        case NM_RDBLCLK: return OnRDBClick(uParam, lParam);
        case NM_CUSTOMDRAW: return OnCustomDraw(uParam, lParam);
        case NM_RELEASEDCAPTURE: return OnReleasedCapture(uParam, lParam);
        case TBN_BEGINDRAG: return OnBeginDrag(uParam, lParam);
        case TBN_ENDDRAG: return OnEndDrag(uParam, lParam);
        case TBN_HOTITEMCHANGE: return OnHotItemChange(uParam, lParam);
        case NM_LDOWN:
        case TBN_GETINFOTIPA:
            return 0;
        }
    }
    if (msg == WM_MOUSEMOVE)
        return OnMouseMove(uParam, lParam);
    // The window still exists at this point, so the message that detaches the image list is still
    // delivered. The base class then gets WM_DESTROY as well.
    if (msg == WM_DESTROY)
        ReleaseBuilt(*this);
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

void CVyToolbar::AddButton(int nImage, UINT uIconId, int nCmdId, UINT uTipId, UINT uLabelId,
                           BYTE byState, BYTE byStyle)
{
    if (!m_hWnd)
        return;
    // The index in the image list replaces the one passed in; nImage counts only when the icon id
    // is 0.
    if (uIconId)
        nImage = m_il.AddIcon(uIconId);
    UINT uCmdId = static_cast<UINT>(nCmdId);
    if (!m_Desc.bShowText)
        m_Tooltip.AddIS(uCmdId, uTipId);
    // The control must know the structure size before it receives its first button, so this
    // precedes TB_ADDBUTTONSW.
    SendMessageW(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(TB_SETBITMAPSIZE, 0, MAKELPARAM(m_Desc.cxImage, m_Desc.cyImage));

    TBBUTTON button = {};
    button.iBitmap = nImage;
    button.idCommand = nCmdId;
    button.fsState = byState;
    button.fsStyle = byStyle;
    // An index of -1 means no text. With labels on, label id 0 and command id 120, the label is
    // text 120.
    button.iString = m_Desc.bShowText ? AddLabel(m_hWnd, uLabelId ? uLabelId : uCmdId) : -1;
    SendMessageW(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    SendMessageW(TB_AUTOSIZE, 0, 0);
}

// The two zero text ids make both fall back to the command id: command 120 gets text 120 as its
// tip, or as its label when labels are on.
void CVyToolbar::AddButton(UINT uIconId, int nCmdId, BYTE byState, BYTE byStyle)
{
    AddButton(0, uIconId, nCmdId, 0, 0, byState, byStyle);
}

void CVyToolbar::AddSeparator()
{
    AddButton(-1, 0, -1, 0, 0, 0, TBSTYLE_SEP);
}

// Does not attach the list: the caller hands the returned handle to SetImageList.
HIMAGELIST CVyToolbar::CreateImageList()
{
    return m_il.Create(GetInst(), m_Desc.nIconSize);
}

void CVyToolbar::SetImageList(HIMAGELIST hIL)
{
    SendMessageW(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hIL));
}

void CVyToolbar::SetTooltip()
{
    SendMessageW(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(m_Tooltip.m_hWnd), 0);
}

UINT CVyToolbar::GetBtnW()
{
    // The control packs width and height in one value: 0x00160017 is 23 wide and 22 high.
    return LOWORD(SendMessageW(TB_GETBUTTONSIZE, 0, 0));
}

int CVyToolbar::CheckButton(UINT uCmdId)
{
    // Changes the checked flag alone, unlike SetState, which replaces the whole state.
    return static_cast<int>(SendMessageW(TB_CHECKBUTTON, CmdParam(uCmdId), MAKELPARAM(TRUE, 0)));
}

int CVyToolbar::UnCheckButton(UINT uCmdId)
{
    return static_cast<int>(SendMessageW(TB_CHECKBUTTON, CmdParam(uCmdId), MAKELPARAM(FALSE, 0)));
}

// TB_GETSTATE answers -1 for a command it lacks, which as a state byte would read as every flag set.
BYTE CVyToolbar::GetState(UINT uCmdId)
{
    LRESULT state = SendMessageW(TB_GETSTATE, CmdParam(uCmdId), 0);
    return state < 0 ? 0 : static_cast<BYTE>(state);
}

int CVyToolbar::IsChecked(UINT uCmdId)
{
    return (GetState(uCmdId) & TBSTATE_CHECKED) != 0;
}

int CVyToolbar::SetState(UINT uCmdId, BYTE byState)
{
    return static_cast<int>(SendMessageW(TB_SETSTATE, CmdParam(uCmdId), MAKELPARAM(byState, 0)));
}

int CVyToolbar::EnableButton(UINT uCmdId)
{
    // The other flags go with this: a checked button comes back enabled but unchecked.
    return SetState(uCmdId, TBSTATE_ENABLED);
}

int CVyToolbar::DisableButton(UINT uCmdId)
{
    // The missing TBSTATE_ENABLED is what stops the button from taking clicks; the indeterminate
    // flag gives it a grayed look.
    return SetState(uCmdId, TBSTATE_INDETERMINATE);
}

void CVyToolbar::OnSize(UINT wParam, LPARAM lParam)
{
    SendMessageW(WM_SIZE, wParam, lParam);
}

// These handlers are not virtual, so WndProc calls exactly these. A derived class that wants
// another answer has to catch the notification in its own WndProc.
LRESULT CVyToolbar::OnClick(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnDBClick(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnRClick(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnRDBClick(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnCustomDraw(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnBeginDrag(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnEndDrag(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnHotItemChange(UINT, LPARAM) { return 0; }
LRESULT CVyToolbar::OnReleasedCapture(UINT, LPARAM) { return 0; }

LRESULT CVyToolbar::OnGetDispInfo(UINT wParam, LPARAM lParam)
{
    // The request names the button by its command id, the same id under which AddButton recorded
    // the tip.
    return m_Tooltip.WndProc(WM_NOTIFY, wParam, lParam);
}

LRESULT CVyToolbar::OnMouseMove(UINT wParam, LPARAM lParam)
{
    const UINT kHeld = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL | MK_XBUTTON1 |
                       MK_XBUTTON2;
    // A move with a button or modifier key held never reaches the control. Past this test none of
    // those bits is set, which is why 0 can be passed on as the key state.
    if (wParam & kHeld)
        return 0;
    return DefWndProc(WM_MOUSEMOVE, 0, lParam);
}
