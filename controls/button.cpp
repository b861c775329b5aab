#include "button.h"
#include "internal/ctlhelp.h"
#include "../system/internal/langtext.h"

using vylang::Text;
using vyctl::MeasureInParent;
using vyctl::Scaled;
using vyctl::ParentMetrics;
using vyctl::Place;

namespace {

const int kBareCheckBoxSize = 13;   // a check box without text: the box alone
const int kPushButtonWidth = 60;
const int kPushButtonPadY = 6;
const int kTextButtonPadY = 4;
const int kIconButtonPad = 8;       // border around the icon of an icon button
const int kDefaultIconSize = 16;

// The check box and the radio button differ only in the font measure that sets the width of
// the mark beside the text and the height.
void SizeFromText(WND_CREATE* pc, int ParentMetrics::*pMark, int ParentMetrics::*pHeight)
{
    if (pc->cx != 0 && pc->cy != 0)
        return;
    ParentMetrics m = MeasureInParent(pc->hParent, pc->lpszText);
    if (pc->cx == 0)
        pc->cx = m.cxText + 2 * (m.*pMark);
    if (pc->cy == 0)
        pc->cy = m.*pHeight + Scaled(pc->hParent, kTextButtonPadY);
}

bool IsRadioType(DWORD dwStyle)
{
    DWORD dwType = dwStyle & BS_TYPEMASK;
    return dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON;
}

// The control made last among the parent's children: new children go to the bottom of the order.
bool LastChildIsRadio(HWND hParent)
{
    HWND hLast = hParent ? ::GetWindow(::GetWindow(hParent, GW_CHILD), GW_HWNDLAST) : nullptr;
    return hLast && (::SendMessageW(hLast, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON);
}

// Every button is a tab stop that starts a group of its own, so the arrows leave it alone; a radio
// button made right after another joins that one's group, where the arrows move, unless the
// caller starts a group; a group box is never focused but closes the group before it.
DWORD KeyboardStyle(HWND hParent, DWORD dwStyle)
{
    if ((dwStyle & BS_TYPEMASK) == BS_GROUPBOX)
        return WS_GROUP;
    if (IsRadioType(dwStyle) && !(dwStyle & WS_GROUP) && LastChildIsRadio(hParent))
        return 0;
    return WS_GROUP | WS_TABSTOP;
}

void SetCheckState(HWND hWnd, WPARAM state)
{
    ::SendMessageW(hWnd, BM_SETCHECK, state, 0);
}

int HasCheck(HWND hWnd)
{
    return ::SendMessageW(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The default icon is the small icon's size at the DPI of hRef.
int IconSizeOrDefault(HWND hRef, int size)
{
    return size < 1 ? Scaled(hRef, kDefaultIconSize) : size;
}

// A descriptor's icon size below 1 takes the stored one; the object then stores what is used.
void SettleIconSize(HWND hRef, int& nStored, int& nDesc)
{
    if (nDesc < 1)
        nDesc = IconSizeOrDefault(hRef, nStored);
    nStored = nDesc;
}

// A tooltip still alive from a former window (one the host detached) goes first: a button made
// again must not leave it bound to the same object.
void RenewTooltip(CVyTooltip& tip, HWND hButton, UINT uCtrlId)
{
    if (tip.m_hWnd && ::IsWindow(tip.m_hWnd))
        tip.Destroy();
    TOOLTIP_CREATE tc;
    tc.hParent = hButton;
    if (!tip.Create(&tc))
        return;
    tip.AddTool();
    // The map outlives the window: a button made again finds its id there already.
    TOOLTIP_IS key = {uCtrlId, 0};
    if (uCtrlId && !tip.m_IdMap.Find(&key, 0, sizeof(key.uToolId)))
        tip.AddIS(uCtrlId, 0);
}

}

BUTTON_CREATE::BUTTON_CREATE() {}
void BUTTON_CREATE::Clear() { WND_CREATE::Clear(); }
CHECKBOX_CREATE::CHECKBOX_CREATE() {}
void CHECKBOX_CREATE::Clear() { WND_CREATE::Clear(); }
RADIOBUTTON_CREATE::RADIOBUTTON_CREATE() {}
void RADIOBUTTON_CREATE::Clear() { WND_CREATE::Clear(); }
PUSHBUTTON_CREATE::PUSHBUTTON_CREATE() {}
void PUSHBUTTON_CREATE::Clear() { WND_CREATE::Clear(); }
GROUPBOX_CREATE::GROUPBOX_CREATE() {}
void GROUPBOX_CREATE::Clear() { WND_CREATE::Clear(); }

ICONBUTTON_CREATE::ICONBUTTON_CREATE()
    : cxIcon(kDefaultIconSize), cyIcon(kDefaultIconSize)
{
}

void ICONBUTTON_CREATE::Clear()
{
    WND_CREATE::Clear();
    cxIcon = kDefaultIconSize;
    cyIcon = kDefaultIconSize;
}

CVyButton::CVyButton() {}
CVyButton::~CVyButton() {}

HWND CVyButton::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->dwStyle |= BS_NOTIFY | KeyboardStyle(pc->hParent, pc->dwStyle);
    pc->lpszSuperClass = L"BUTTON";
    pc->lpszClassName = L"vy_wc_button";
    HWND hWnd = CVyWinControl::Create(desc);
    pc->WND_CREATE::Clear();
    return hWnd;
}

LRESULT CVyButton::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyButton::Create(int x, int y, int cx, const wchar_t* text, HWND hParent)
{
    BUTTON_CREATE bc;
    Place(bc, hParent, x, y, text);
    bc.cx = cx;
    return Create(&bc);
}

CVyCheckBox::CVyCheckBox() {}
CVyCheckBox::~CVyCheckBox() {}

HWND CVyCheckBox::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->dwStyle |= BS_AUTOCHECKBOX;
    SizeFromText(pc, &ParentMetrics::cyText, &ParentMetrics::cyLine);
    return CVyButton::Create(desc);
}

LRESULT CVyCheckBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyButton::WndProc(msg, wParam, lParam);
}

HWND CVyCheckBox::Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle)
{
    CHECKBOX_CREATE cc;
    Place(cc, hParent, x, y, text);
    cc.dwStyle |= dwStyle;
    if (!text) {
        cc.cx = Scaled(hParent, kBareCheckBoxSize);
        cc.cy = Scaled(hParent, kBareCheckBoxSize);
    }
    return Create(&cc);
}

void CVyCheckBox::Check() { SetCheckState(m_hWnd, BST_CHECKED); }
void CVyCheckBox::Uncheck() { SetCheckState(m_hWnd, BST_UNCHECKED); }
int CVyCheckBox::IsChecked() { return HasCheck(m_hWnd); }

CVyRadioButton::CVyRadioButton() {}
CVyRadioButton::~CVyRadioButton() {}

HWND CVyRadioButton::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    // Any style bits given mean the caller chose the button type.
    if (pc->dwStyle == 0)
        pc->dwStyle = BS_AUTORADIOBUTTON;
    SizeFromText(pc, &ParentMetrics::cyFont, &ParentMetrics::cyFont);
    return CVyButton::Create(desc);
}

LRESULT CVyRadioButton::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyButton::WndProc(msg, wParam, lParam);
}

HWND CVyRadioButton::Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle)
{
    RADIOBUTTON_CREATE rc;
    Place(rc, hParent, x, y, text);
    rc.dwStyle |= dwStyle;
    return Create(&rc);
}

HWND CVyRadioButton::Create(HWND hParent, int x, int y, UINT uTextId, DWORD dwStyle)
{
    return Create(hParent, x, y, static_cast<const wchar_t*>(Text(uTextId)), dwStyle);
}

void CVyRadioButton::Check() { SetCheckState(m_hWnd, BST_CHECKED); }
void CVyRadioButton::Uncheck() { SetCheckState(m_hWnd, BST_UNCHECKED); }
int CVyRadioButton::IsChecked() { return HasCheck(m_hWnd); }

CVyPushButton::CVyPushButton() {}
CVyPushButton::~CVyPushButton() {}

HWND CVyPushButton::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    if (pc->cx == 0)
        pc->cx = Scaled(pc->hParent, kPushButtonWidth);
    if (pc->cy == 0)
        pc->cy = MeasureInParent(pc->hParent, nullptr).cyFont + Scaled(pc->hParent, kPushButtonPadY);
    return CVyButton::Create(desc);
}

LRESULT CVyPushButton::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyButton::WndProc(msg, wParam, lParam);
}

HWND CVyPushButton::Create(HWND hParent, int x, int y, int cx, const wchar_t* text)
{
    PUSHBUTTON_CREATE pc;
    Place(pc, hParent, x, y, text);
    pc.cx = cx;
    return Create(&pc);
}

HWND CVyPushButton::Create(HWND hParent, int x, int y, int cx, UINT uTextId)
{
    return Create(hParent, x, y, cx, static_cast<const wchar_t*>(Text(uTextId)));
}

int CVyPushButton::IsPushed()
{
    return (SendMessageW(BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

CVyGroupBox::CVyGroupBox() {}
CVyGroupBox::~CVyGroupBox() {}

HWND CVyGroupBox::Create(void* desc)
{
    if (!desc)
        return nullptr;
    static_cast<WND_CREATE*>(desc)->dwStyle |= BS_GROUPBOX;
    return CVyButton::Create(desc);
}

LRESULT CVyGroupBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyButton::WndProc(msg, wParam, lParam);
}

HWND CVyGroupBox::Create(HWND hParent, int x, int y, int cx, int cy, const wchar_t* text)
{
    GROUPBOX_CREATE gc;
    Place(gc, hParent, x, y, text);
    gc.cx = cx;
    gc.cy = cy;
    return Create(&gc);
}

HWND CVyGroupBox::Create(HWND hParent, int x, int y, int cx, int cy, UINT uTextId)
{
    return Create(hParent, x, y, cx, cy, static_cast<const wchar_t*>(Text(uTextId)));
}

CVyIconButton::CVyIconButton()
    : m_cxIcon(0), m_cyIcon(0)
{
}

CVyIconButton::~CVyIconButton() {}

HWND CVyIconButton::Create(void* desc)
{
    if (!desc)
        return nullptr;
    ICONBUTTON_CREATE* pc = static_cast<ICONBUTTON_CREATE*>(desc);
    pc->dwStyle |= BS_ICON;
    SettleIconSize(pc->hParent, m_cxIcon, pc->cxIcon);
    SettleIconSize(pc->hParent, m_cyIcon, pc->cyIcon);
    if (pc->cx == 0)
        pc->cx = pc->cxIcon + Scaled(pc->hParent, kIconButtonPad);
    if (pc->cy == 0)
        pc->cy = pc->cyIcon + Scaled(pc->hParent, kIconButtonPad);
    return CVyPushButton::Create(desc);
}

LRESULT CVyIconButton::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A button does not destroy its image: the icon it loaded goes with the window. Its tooltip is
    // owned by the top-level window and would outlive the button, font and all.
    if (msg == WM_DESTROY) {
        vyctl::ReleaseOwnIcon(m_hWnd, BM_GETIMAGE);
        if (m_Tooltip.m_hWnd && ::IsWindow(m_Tooltip.m_hWnd))
            m_Tooltip.Destroy();
    }
    return CVyPushButton::WndProc(msg, wParam, lParam);
}

HWND CVyIconButton::Create(HWND hParent, int x, int y, UINT uIconId, UINT uCtrlId)
{
    ICONBUTTON_CREATE ic;
    Place(ic, hParent, x, y, nullptr);
    ic.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(uCtrlId));
    ic.cxIcon = IconSizeOrDefault(hParent, m_cxIcon);
    ic.cyIcon = IconSizeOrDefault(hParent, m_cyIcon);
    HWND hWnd = Create(&ic);
    if (!hWnd)
        return nullptr;
    SetImage(uIconId);
    RenewTooltip(m_Tooltip, hWnd, uCtrlId);
    return hWnd;
}

int CVyIconButton::SetImage(UINT uIconId)
{
    m_cxIcon = IconSizeOrDefault(m_hWnd, m_cxIcon);
    m_cyIcon = IconSizeOrDefault(m_hWnd, m_cyIcon);
    if (!m_hWnd)
        return 1;
    vyctl::ShowOwnIcon(m_hWnd, static_cast<HICON>(LoadImageW(uIconId, IMAGE_ICON, m_cxIcon, m_cyIcon, 0)),
                       BM_SETIMAGE);
    return 1;
}
