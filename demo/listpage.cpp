#include "listpage.h"
#include "pagehost.h"

#include <cwchar>

namespace {

// Texts of the library's string table, also the commands of the popup menus.
const UINT ID_PAGE_TITLE = 32040;       // "Play List"
const UINT ID_DELETE = 32003;           // "Delete": no view handles it, so it reaches the page
const UINT ID_SELECT_ALL = 32004;
const UINT ID_MOVE_DOWN = 32097;
const UINT ID_MOVE_TO_BOTTOM = 32098;
const UINT ID_MOVE_TO_TOP = 32099;
const UINT ID_MOVE_UP = 32100;
const UINT ID_REFRESH = 32037;
const UINT ID_COL_TITLE = 32018;
const UINT ID_COL_ARTIST = 32019;
const UINT ID_COL_ALBUM = 32020;
const UINT ID_COL_YEAR = 32021;
const UINT ID_COL_LENGTH = 32027;

const UINT WM_PAGE_RCLICK = WM_APP + 1;

const int kTreeWidth = 190;
const int kGap = 6;
const int kShotRow = 4;

enum Column { kColTitle, kColArtist, kColAlbum, kColYear, kColLength };

const struct { UINT uTextId; int cx; int fmt; } kColumns[] = {
    {ID_COL_TITLE, 170, LVCFMT_LEFT},   {ID_COL_ARTIST, 130, LVCFMT_LEFT}, {ID_COL_ALBUM, 130, LVCFMT_LEFT},
    {ID_COL_YEAR, 50, LVCFMT_RIGHT},    {ID_COL_LENGTH, 60, LVCFMT_RIGHT},
};

const wchar_t* const kArtists[] = {L"Aurora Lane", L"The Paper Boats", L"Mira Koval", L"North Pier",
                                   L"Quiet Engines", L"Lumen Choir"};
const wchar_t* const kAlbums[] = {L"Harbour Lights", L"Second Story", L"Glass Weather", L"Low Tide",
                                  L"Open Roads"};
const wchar_t* const kWords[] = {L"Morning", L"Silver", L"Echo", L"River", L"Paper", L"Lantern",
                                 L"Winter", L"Static", L"Golden", L"Harbour", L"Velvet", L"Signal"};

int Compare(int a, int b)
{
    return (a > b) - (a < b);
}

std::vector<DemoTrack> MakeTracks()
{
    std::vector<DemoTrack> tracks;
    unsigned seed = 7;
    for (int a = 0; a < static_cast<int>(ARRAYSIZE(kArtists)); ++a) {
        for (int b = 0; b < static_cast<int>(ARRAYSIZE(kAlbums)); ++b) {
            for (int t = 0; t < 10; ++t) {
                seed = seed * 1103515245u + 12345u;
                DemoTrack track;
                track.title = std::wstring(kWords[(seed >> 8) % ARRAYSIZE(kWords)]) + L" " +
                              kWords[(seed >> 16) % ARRAYSIZE(kWords)];
                track.artist = kArtists[a];
                track.album = kAlbums[b];
                track.year = 1994 + (a * 5 + b) % 30;
                track.seconds = 120 + static_cast<int>((seed >> 4) % 300);
                tracks.push_back(track);
            }
        }
    }
    return tracks;
}

std::wstring LengthText(int seconds)
{
    wchar_t text[16];
    swprintf(text, ARRAYSIZE(text), L"%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}

int CTrackListView::CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const LV_SORT_PARAM* pSort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
    if (!m_pTracks || !pSort)
        return 0;
    const DemoTrack& a = (*m_pTracks)[static_cast<size_t>(data1)];
    const DemoTrack& b = (*m_pTracks)[static_cast<size_t>(data2)];
    int order = 0;
    switch (pSort->nColumn) {
    case kColTitle: order = ::lstrcmpiW(a.title.c_str(), b.title.c_str()); break;
    case kColArtist: order = ::lstrcmpiW(a.artist.c_str(), b.artist.c_str()); break;
    case kColAlbum: order = ::lstrcmpiW(a.album.c_str(), b.album.c_str()); break;
    case kColYear: order = Compare(a.year, b.year); break;
    case kColLength: order = Compare(a.seconds, b.seconds); break;
    }
    return pSort->bDescending ? -order : order;
}

HWND CListPage::Open(HWND hOwner, const RECT* prcPane)
{
    if (m_hWnd) {
        Show(SW_SHOWNORMAL);
        return m_hWnd;
    }
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.x = 90;
    fc.y = 90;
    fc.cx = 780;
    fc.cy = 460;
    fc.dwStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    CVyString title(g_Lang.Load(ID_PAGE_TITLE, L"String"));
    fc.lpszText = title;
    PlaceInPane(fc, hOwner, prcPane);
    if (!Create(&fc))
        return nullptr;

    TREEVIEW_CREATE tc;
    tc.hParent = m_hWnd;
    tc.x = kGap;
    tc.y = kGap;
    tc.cx = kTreeWidth;
    tc.cy = IH() - 2 * kGap;
    m_tree.Create(&tc);
    m_tree.Build();

    m_tracks = MakeTracks();
    m_list.m_pTracks = &m_tracks;
    m_list.Create(m_hWnd, 2 * kGap + kTreeWidth, kGap, IW() - 3 * kGap - kTreeWidth, IH() - 2 * kGap);
    m_list.Build();
    for (const auto& col : kColumns)
        m_list.InsertColumn(col.uTextId, col.cx, col.fmt);
    FillList();
    FillTree();
    BuildMenus();
    return m_hWnd;
}

void CListPage::ChangeLang()
{
    if (!m_hWnd)
        return;
    SetText(ID_PAGE_TITLE);
    for (int c = 0; c < static_cast<int>(ARRAYSIZE(kColumns)); ++c)
        m_list.SetColumnText(c, kColumns[c].uTextId);
    BuildMenus();
}

LRESULT CListPage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_DELETE) {
            DeleteSelected();
            return 0;
        }
        if (LOWORD(wParam) == ID_REFRESH) {
            FillTree();
            return 0;
        }
        break;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == m_tree.m_hWnd &&
            reinterpret_cast<const NMHDR*>(lParam)->code == TVN_SELCHANGEDW)
            ShowAlbum(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
        break;
    case WM_SIZE:
        m_tree.SetRectOut(kGap, kGap, kTreeWidth, IH() - 2 * kGap, TRUE);
        m_list.SetRectOut(2 * kGap + kTreeWidth, kGap, IW() - 3 * kGap - kTreeWidth, IH() - 2 * kGap, TRUE);
        break;
    case WM_PAGE_RCLICK:
        RightClickFocused();
        return 0;
    case WM_DESTROY:
        m_list.m_Menu.Destroy();
        m_tree.m_Menu.Destroy();
        break;
    }
    return CVyForm::WndProc(msg, wParam, lParam);
}

void CListPage::ShowPopupSoon()
{
    m_list.SetItemState(kShotRow, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ::PostMessageW(m_hWnd, WM_PAGE_RCLICK, 0, 0);
}

void CListPage::BuildMenus()
{
    m_list.m_Menu.Destroy();
    m_list.m_Menu.CreatePopup();
    m_list.m_Menu.Append(ID_SELECT_ALL, 0u, MF_STRING);
    m_list.m_Menu.AppendSeparator();
    for (UINT id : {ID_MOVE_TO_TOP, ID_MOVE_UP, ID_MOVE_DOWN, ID_MOVE_TO_BOTTOM})
        m_list.m_Menu.Append(id, 0u, MF_STRING);
    m_list.m_Menu.AppendSeparator();
    m_list.m_Menu.Append(ID_DELETE, 0u, MF_STRING);

    m_tree.m_Menu.Destroy();
    m_tree.m_Menu.CreatePopup();
    m_tree.m_Menu.Append(ID_REFRESH, 0u, MF_STRING);
}

void CListPage::FillList()
{
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        const DemoTrack& t = m_tracks[i];
        int row = m_list.InsertItem(t.title.c_str(), static_cast<LPARAM>(i));
        m_list.SetItemText(row, kColArtist, t.artist.c_str());
        m_list.SetItemText(row, kColAlbum, t.album.c_str());
        m_list.SetItemText(row, kColYear, std::to_wstring(t.year).c_str());
        m_list.SetItemText(row, kColLength, LengthText(t.seconds).c_str());
    }
}

// Artists at the top level, their albums below; an album's item data is its first track plus one.
void CListPage::FillTree()
{
    m_tree.DeleteAllItems();
    HTREEITEM hArtist = nullptr;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        const DemoTrack& t = m_tracks[i];
        if (i == 0 || t.artist != m_tracks[i - 1].artist)
            hArtist = m_tree.InsertRoot(0, t.artist.c_str());
        if (i == 0 || t.album != m_tracks[i - 1].album) {
            HTREEITEM hAlbum = m_tree.InsertItem(hArtist, 0, t.album.c_str());
            m_tree.SetItemParam(hAlbum, static_cast<LPARAM>(i + 1));
        }
    }
    m_tree.Expand(m_tree.GetRoot(), TVE_EXPAND);
}

// Rows go through the view's virtual DeleteItem, bottom up so the indices stay valid.
void CListPage::DeleteSelected()
{
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.IsSelected(row))
            m_list.DeleteItem(row);
    }
}

void CListPage::ShowAlbum(HTREEITEM hItem)
{
    LPARAM first = m_tree.GetItemParam(hItem);
    if (first <= 0)
        return;
    int row = m_list.GetItemIndex(first - 1);
    if (row < 0)
        return;
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_list.SendMessageW(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The notification the control sends for a right click on the row, so that the view opens its
// popup menu at the cursor, placed over the row.
void CListPage::RightClickFocused()
{
    int row = m_list.GetFocusedItem();
    RECT rc = m_list.GetItemRect(row, LVIR_LABEL);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(m_list, &pt);
    ::SetCursorPos(pt.x, pt.y);
    NMITEMACTIVATE nm = {};
    nm.hdr.hwndFrom = m_list;
    nm.hdr.idFrom = m_list.GetID();
    nm.hdr.code = NM_RCLICK;
    nm.iItem = row;
    SendMessageW(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}
