#include "commonctl.h"
#include "internal/ctlhelp.h"
#include "../system/report.h"

#include <windowsx.h>

#include <algorithm>

namespace {

const int kDefaultRangeMax = 100;   // the trackbar's own maximum before any is set
const int kChannelInset = 10;       // the trackbar channel's inset at each end
const int kThumbMargin = 2;         // the thumb is this much shorter than the control is high

void FontHeightUnlessSized(WND_CREATE* pc)
{
    if (pc->cy == 0)
        pc->cy = vyctl::MeasureInParent(pc->hParent, nullptr).cyFont;
}

// Every control of this family superclasses its system class under a library name of its own.
HWND CreateAs(CVyWinControl& ctl, void* desc, const wchar_t* pszSuper, const wchar_t* pszClass)
{
    WND_CREATE* pc = vyctl::Superclass(desc, pszSuper, pszClass);
    return pc ? ctl.CVyWinControl::Create(pc) : nullptr;
}

// The positional forms: parent, place, size and extra style bits.
void Place(WND_CREATE& desc, HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle)
{
    vyctl::Place(desc, hParent, x, y, nullptr);
    desc.cx = cx;
    desc.cy = cy;
    desc.dwStyle |= dwStyle;
}

// The channel starts and ends kChannelInset pixels inside the control; the range starts at 0.
int PositionAt(int x, int cxClient, int nMax)
{
    if (x <= kChannelInset)
        return 0;
    if (x >= cxClient - kChannelInset)
        return nMax;
    long long span = cxClient - 2 * kChannelInset;
    return static_cast<int>(static_cast<long long>(nMax) * (x - kChannelInset) / span);
}

}

STATUSBAR_CREATE::STATUSBAR_CREATE() {}
void STATUSBAR_CREATE::Clear() { WND_CREATE::Clear(); }
TABCTRL_CREATE::TABCTRL_CREATE() {}
void TABCTRL_CREATE::Clear() { WND_CREATE::Clear(); }
TRACKBAR_CREATE::TRACKBAR_CREATE() {}
void TRACKBAR_CREATE::Clear() { WND_CREATE::Clear(); }
PROGRESSBAR_CREATE::PROGRESSBAR_CREATE() {}
void PROGRESSBAR_CREATE::Clear() { WND_CREATE::Clear(); }
HEADER_CREATE::HEADER_CREATE() {}
void HEADER_CREATE::Clear() { WND_CREATE::Clear(); }

CVyStatusbar::CVyStatusbar() {}
CVyStatusbar::~CVyStatusbar() {}

HWND CVyStatusbar::Create(void* desc)
{
    HWND hWnd = CreateAs(*this, desc, L"msctls_statusbar32", L"vy_wc_statusbar");
    if (!hWnd)
        vy_ReportError(L"cannot create status bar");
    return hWnd;
}

LRESULT CVyStatusbar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        return OnSize(static_cast<UINT>(wParam), lParam);
    if (msg == WM_NOTIFY)
        return 0;
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

LRESULT CVyStatusbar::OnSize(UINT wParam, LPARAM lParam)
{
    return CVyWinControl::WndProc(WM_SIZE, wParam, lParam);
}

CVyTabCtrl::CVyTabCtrl() {}
CVyTabCtrl::~CVyTabCtrl() {}

HWND CVyTabCtrl::Create(void* desc)
{
    return CreateAs(*this, desc, L"SysTabControl32", L"vy_wc_tabcontrol");
}

// The control hands every notification it receives on to its parent: its own, reflected back to it
// by that parent, would go round again and again.
LRESULT CVyTabCtrl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && GetHwndFromNotiCode(lParam) == m_hWnd)
        return 0;
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

CVyHeader::CVyHeader() {}
CVyHeader::~CVyHeader() {}

HWND CVyHeader::Create(void* desc)
{
    return CreateAs(*this, desc, L"SysHeader32", L"vy_wc_header");
}

LRESULT CVyHeader::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

CVyProgressbar::CVyProgressbar() {}
CVyProgressbar::~CVyProgressbar() {}

HWND CVyProgressbar::Create(void* desc)
{
    if (!desc)
        return nullptr;
    FontHeightUnlessSized(static_cast<WND_CREATE*>(desc));
    return CreateAs(*this, desc, L"msctls_progress32", L"vy_wc_progressbar");
}

LRESULT CVyProgressbar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyProgressbar::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle)
{
    PROGRESSBAR_CREATE pc;
    Place(pc, hParent, x, y, cx, cy, dwStyle);
    return Create(&pc);
}

void CVyProgressbar::SetRange(int nMin, int nMax)
{
    SendMessageW(PBM_SETRANGE, 0, MAKELPARAM(nMin & 0xFFFF, nMax & 0xFFFF));
}

void CVyProgressbar::SetPos(int nPos)
{
    SendMessageW(PBM_SETPOS, static_cast<WPARAM>(nPos), 0);
}

COLORREF CVyProgressbar::SetBarColor(COLORREF color)
{
    return static_cast<COLORREF>(SendMessageW(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color)));
}

CVyTrackbar::CVyTrackbar()
    : m_nRangeMax(kDefaultRangeMax)
{
}

CVyTrackbar::~CVyTrackbar() {}

HWND CVyTrackbar::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->dwStyle |= TBS_ENABLESELRANGE | TBS_FIXEDLENGTH;
    FontHeightUnlessSized(pc);
    HWND hWnd = CreateAs(*this, desc, L"msctls_trackbar32", L"vy_wc_trackbar");
    if (hWnd)
        SetThumbLength(static_cast<UINT>(std::max(OH() - kThumbMargin, 0)));
    return hWnd;
}

LRESULT CVyTrackbar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN)
        return OnLButtonDown(static_cast<UINT>(wParam), lParam);
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyTrackbar::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle)
{
    TRACKBAR_CREATE tc;
    Place(tc, hParent, x, y, cx, cy, dwStyle);
    return Create(&tc);
}

void CVyTrackbar::SetRangeMin(int nMin, int bRedraw)
{
    SendMessageW(TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin);
}

void CVyTrackbar::SetRangeMax(int nMax, int bRedraw)
{
    SendMessageW(TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
    m_nRangeMax = nMax;
}

void CVyTrackbar::SetRange(int nMin, int nMax, int bRedraw)
{
    SetRangeMin(nMin, bRedraw);
    SetRangeMax(nMax, bRedraw);
    SetPos(0, bRedraw);
}

void CVyTrackbar::SetPos(int nPos, int bRedraw)
{
    SendMessageW(TBM_SETPOS, static_cast<WPARAM>(bRedraw), nPos);
}

UINT CVyTrackbar::GetPos()
{
    return static_cast<UINT>(SendMessageW(TBM_GETPOS, 0, 0));
}

void CVyTrackbar::SetThumbLength(UINT uLength)
{
    SendMessageW(TBM_SETTHUMBLENGTH, uLength, 0);
}

LRESULT CVyTrackbar::OnLButtonDown(UINT wParam, LPARAM lParam)
{
    SetPos(PositionAt(GET_X_LPARAM(lParam), IW(), m_nRangeMax), TRUE);
    return CVyWinControl::WndProc(WM_LBUTTONDOWN, wParam, lParam);
}

// Keys scroll the control too: only a dragged thumb or a held button follows the cursor, and no
// button-down is made up, which would move the thumb to where the cursor happens to be.
LRESULT CVyTrackbar::OnHScroll(UINT wParam, LPARAM lParam)
{
    if (!m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd)
        return 0;
    if (LOWORD(wParam) != TB_THUMBTRACK && ::GetKeyState(VK_LBUTTON) >= 0)
        return 0;
    SetPos(PositionAt(GetCursorPosClient().x, IW(), m_nRangeMax), TRUE);
    return 0;
}

CVyMonthCal::CVyMonthCal() {}
CVyMonthCal::~CVyMonthCal() {}
