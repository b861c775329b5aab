#include "controlspage.h"
#include "pagehost.h"

namespace {

// Commands of the toolbar: the library's own, whose ids are also those of their texts.
enum : UINT {
    ID_PAGE_DELETE = 32003,     // "Delete"
    ID_PAGE_COPY = 32015,       // "Copy"
    ID_PAGE_CUT = 32016,        // "Cut"
    ID_PAGE_PASTE = 32017,      // "Paste"
    ID_PAGE_REFRESH = 32037,    // "Refresh"
};

// Texts of the tabs, the header's columns and the status bar.
const UINT kTabTextIds[] = {32082, 32024};                  // "General", "Options"
const UINT kColumnTextIds[] = {32025, 32028, 32030, 32029}; // "Name", "Size", "Type", "Date Modified"
const int kColumnWidths[] = {160, 80, 90, 140};
const UINT kDoneTextId = 32054;                             // "Done"
const UINT kQualityTextId = 32026;                          // "Quality"

const UINT kIconSmall = 30001;
const UINT kIconLarge = 30002;
// The layout's figures, for 96 DPI.
const int kMargin = 8;
const int kSplitThickness = 4;
const int kStatusSplit = 360;       // right edge of the status bar's first part
const int kTrackWidth = 320;
const int kTrackHeight = 30;
const int kProgressIndent = 10;  // the progress bar under the trackbar's channel
const int kProgressGap = 10;
const int kProgressWidth = 300;
const int kHeaderHeight = 24;
const int kMinCalendarPane = 60;
const int kMinTextPane = 160;
const int kStartQuality = 40;

CVyString LangText(UINT uId)
{
    return CVyString(g_Lang.Load(uId, L"String"));
}

// Tab and header items alike: each item's text is that of its id in the current language.
template <class TItem, size_t N>
void PutTexts(CVyWnd& ctl, UINT msg, UINT mask, const UINT (&ids)[N])
{
    for (size_t i = 0; i < N; ++i) {
        CVyString text = LangText(ids[i]);
        TItem item = {};
        item.mask = mask;
        item.pszText = text.GetBuffer();
        ctl.SendMessageW(msg, i, reinterpret_cast<LPARAM>(&item));
    }
}

// The panel's background: panels of one brush share a class.
HBRUSH Brush(int nSysColor)
{
    return ::GetSysColorBrush(nSysColor);
}

}

HWND CDemoControlsPage::Open(HWND hOwner, const RECT* prcPane)
{
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.x = Px(hOwner, 90);
    fc.y = Px(hOwner, 70);
    fc.cx = Px(hOwner, 720);
    fc.cy = Px(hOwner, 500);
    fc.dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    fc.lpszText = L"vyclass controls";
    PlaceInPane(fc, hOwner, prcPane);
    if (!Create(&fc))
        return nullptr;
    STATUSBAR_CREATE sc;
    sc.hParent = m_hWnd;
    m_status.Create(&sc);
    BuildToolbar();
    BuildTabs();
    BuildSplit();
    m_uDpi = vy_GetWindowDpi(m_hWnd);
    LayOut();
    ChangeLang();
    return m_hWnd;
}

// Everything but the toolbar, which sizes itself, from the figures at the page's DPI; the splitter
// keeps the calendar pane's width, which a DPI change scales.
void CDemoControlsPage::LayOut()
{
    const UINT uDpi = vy_GetWindowDpi(m_hWnd);
    const int margin = Px(m_hWnd, kMargin);
    m_toolbar.SendMessageW(TB_AUTOSIZE, 0, 0);
    m_status.SendMessageW(WM_SIZE, 0, 0);
    int parts[] = {Px(m_hWnd, kStatusSplit), -1};
    m_status.SendMessageW(SB_SETPARTS, ARRAYSIZE(parts), reinterpret_cast<LPARAM>(parts));

    // The tabs just hold their first page: the trackbar and the progress bar.
    const int cyPage = 2 * margin + Px(m_hWnd, kTrackHeight) + Px(m_hWnd, kProgressGap) + m_progress.OH();
    RECT rc = {0, 0, IW(), IH()};
    m_tabs.SendMessageW(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    const int cyTabs = cyPage + IH() - (rc.bottom - rc.top);
    m_tabs.SetRectOut(margin, m_toolbar.OB() + margin, IW() - 2 * margin, cyTabs, TRUE);
    rc = m_tabs.GetRectIn();
    m_tabs.SendMessageW(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    ::MapWindowPoints(m_tabs, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    m_pages.SetRectOut(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    for (CVyPanel* pPage : {&m_pageGeneral, &m_pageColumns})
        pPage->SetRectOut(0, 0, m_pages.IW(), m_pages.IH(), TRUE);
    m_track.SetRectOut(margin, margin, Px(m_hWnd, kTrackWidth), Px(m_hWnd, kTrackHeight), TRUE);
    m_progress.SetRectOut(margin + Px(m_hWnd, kProgressIndent), m_track.OB() + Px(m_hWnd, kProgressGap),
                          Px(m_hWnd, kProgressWidth), m_progress.OH(), TRUE);
    m_header.SetRectOut(0, 0, m_pageColumns.IW(), Px(m_hWnd, kHeaderHeight), TRUE);

    const int y = m_tabs.OB() + margin;
    const int cy = m_status.OT() - margin - y;
    const int cxCalendar = m_uDpi == uDpi
                               ? m_paneCalendar.OW()
                               : ::MulDiv(m_paneCalendar.OW(), static_cast<int>(uDpi), static_cast<int>(m_uDpi));
    const int bar = Px(m_hWnd, kSplitThickness);
    const int xText = margin + cxCalendar + bar;
    m_paneCalendar.SetRectOut(margin, y, cxCalendar, cy, TRUE);
    m_splitter.SetRectOut(margin + cxCalendar, y, bar, cy, TRUE);
    m_paneText.SetRectOut(xText, y, IW() - margin - xText, cy, TRUE);
    m_splitter.m_Desc.nThickness = bar;
    m_splitter.m_Desc.nMinPane1 = Px(m_hWnd, kMinCalendarPane);
    m_splitter.m_Desc.nMinPane2 = Px(m_hWnd, kMinTextPane);
    m_text.Place(margin, margin);
    RECT rcCal = {};
    m_calendar.SendMessageW(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&rcCal));
    m_calendar.SetRectOut(margin, margin, rcCal.right - rcCal.left, rcCal.bottom - rcCal.top, TRUE);
    m_uDpi = uDpi;
}

void CDemoControlsPage::ChangeLang()
{
    PutTexts<TCITEMW>(m_tabs, TCM_SETITEMW, TCIF_TEXT, kTabTextIds);
    PutTexts<HDITEMW>(m_header, HDM_SETITEMW, HDI_TEXT, kColumnTextIds);
    ShowCommand(m_uLastCmd);
    ShowQuality();
    m_text.ChangeLang();
}

LRESULT CDemoControlsPage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        break;
    case WM_NOTIFY:
        OnNotify(wParam, lParam);
        break;
    case WM_SIZE:
    case kDemoDpiChanged:
        if (m_splitter.m_hWnd)
            LayOut();
        break;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == m_track.m_hWnd) {
            m_track.OnHScroll(static_cast<UINT>(wParam), lParam);
            ShowQuality();
        }
        break;
    }
    return CVyForm::WndProc(msg, wParam, lParam);
}

RECT CDemoControlsPage::GetTipTarget()
{
    RECT rc = {};
    m_toolbar.SendMessageW(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    m_toolbar.MapRectToScreen(&rc);
    return rc;
}

void CDemoControlsPage::BuildToolbar()
{
    TOOLBAR_CREATE tc;
    tc.hParent = m_hWnd;
    if (!m_toolbar.Create(&tc))
        return;
    m_toolbar.Build();
    m_toolbar.AddButton(kIconSmall, ID_PAGE_COPY, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_toolbar.AddButton(kIconLarge, ID_PAGE_CUT, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_toolbar.AddButton(kIconSmall, ID_PAGE_PASTE, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_toolbar.AddSeparator();
    m_toolbar.AddButton(kIconLarge, ID_PAGE_REFRESH, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_toolbar.AddButton(kIconSmall, ID_PAGE_DELETE, TBSTATE_ENABLED, TBSTYLE_BUTTON);
}

// The pages lie over the tabs' display area, as a sibling of the tab control.
void CDemoControlsPage::BuildTabs()
{
    TABCTRL_CREATE tc;
    tc.hParent = m_hWnd;
    tc.cx = IW();
    tc.cy = IH() / 4;
    tc.dwStyle = WS_CLIPSIBLINGS;
    if (!m_tabs.Create(&tc))
        return;
    PutTexts<TCITEMW>(m_tabs, TCM_INSERTITEMW, TCIF_TEXT, kTabTextIds);
    m_pages.Create(m_hWnd, 0, 0, IW(), tc.cy, Brush(COLOR_BTNFACE), 0);
    // A later sibling lies below the earlier ones: raised, the pages stay out of the tabs' painting.
    ::SetWindowPos(m_pages, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_pages.AddPanel(&m_pageGeneral);
    m_pages.AddPanel(&m_pageColumns);
    m_pages.SelectPanel(&m_pageGeneral);

    m_track.Create(m_pageGeneral, 0, 0, Px(m_hWnd, kTrackWidth), Px(m_hWnd, kTrackHeight), TBS_NOTICKS);
    m_track.SetRange(0, 100, TRUE);
    m_track.SetPos(kStartQuality, TRUE);
    m_progress.Create(m_pageGeneral, 0, 0, Px(m_hWnd, kProgressWidth), 0, 0);
    m_progress.SetRange(0, 100);

    HEADER_CREATE hc;
    hc.hParent = m_pageColumns;
    hc.cx = m_pageColumns.IW();
    hc.cy = Px(m_hWnd, kHeaderHeight);
    hc.dwStyle = HDS_BUTTONS;
    m_header.Create(&hc);
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(kColumnWidths)); ++i) {
        // Inserted without a text, an item would lose its string format and never show one.
        CVyString text = LangText(kColumnTextIds[i]);
        HDITEMW item = {};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.cxy = Px(m_hWnd, kColumnWidths[i]);
        item.fmt = HDF_LEFT | HDF_STRING;
        item.pszText = text.GetBuffer();
        m_header.SendMessageW(HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void CDemoControlsPage::BuildSplit()
{
    m_paneCalendar.Create(m_hWnd, 0, 0, IW() / 3, IH(), Brush(COLOR_WINDOW), 0);
    m_paneText.Create(m_hWnd, IW() / 3, 0, IW() - IW() / 3, IH(), Brush(COLOR_WINDOW), 0);
    m_text.Create(m_paneText, Px(m_hWnd, kMargin), Px(m_hWnd, kMargin));

    WND_CREATE wc;
    wc.hParent = m_paneCalendar;
    wc.lpszSuperClass = MONTHCAL_CLASSW;
    wc.lpszClassName = L"vy_wc_monthcal";
    wc.dwStyle = WS_CHILD | WS_VISIBLE;
    // The pane starts as wide as the calendar needs, with a margin either side.
    if (m_calendar.Create(&wc)) {
        RECT rc = {};
        m_calendar.SendMessageW(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&rc));
        m_paneCalendar.SetOW(rc.right - rc.left + 2 * Px(m_hWnd, kMargin), FALSE);
    }

    SPLITTER_CREATE sc;
    sc.pPane1 = &m_paneCalendar;
    sc.pPane2 = &m_paneText;
    sc.nThickness = Px(m_hWnd, kSplitThickness);
    sc.nMinPane1 = Px(m_hWnd, kMinCalendarPane);
    sc.nMinPane2 = Px(m_hWnd, kMinTextPane);
    m_splitter.Create(&sc);
}

void CDemoControlsPage::ShowQuality()
{
    int nPos = static_cast<int>(m_track.GetPos());
    m_progress.SetPos(nPos);
    CVyString number;
    number.FromInt(nPos);
    CVyString text = LangText(kQualityTextId) + L": " + number;
    m_status.SendMessageW(SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(text)));
}

void CDemoControlsPage::ShowCommand(UINT uId)
{
    m_uLastCmd = uId;
    CVyString text = uId ? CVyString(L"\u00BB ") + LangText(uId) : LangText(kDoneTextId);
    m_status.SendMessageW(SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(text)));
}

LRESULT CDemoControlsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam && reinterpret_cast<HWND>(lParam) == m_toolbar.m_hWnd)
        ShowCommand(LOWORD(wParam));
    m_text.OnCommand(wParam, lParam);
    return 0;
}

LRESULT CDemoControlsPage::OnNotify(WPARAM, LPARAM lParam)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr || pHdr->hwndFrom != m_tabs.m_hWnd || pHdr->code != static_cast<UINT>(TCN_SELCHANGE))
        return 0;
    LRESULT nSel = m_tabs.SendMessageW(TCM_GETCURSEL, 0, 0);
    m_pages.SelectPanel(nSel == 1 ? &m_pageColumns : &m_pageGeneral);
    return 0;
}
