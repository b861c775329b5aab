/*
 * Builds a two-pane file browser: a folder tree and a file list that hold pointers to each other,
 * with a splitter bar between them. Open creates the form, has Fill create the children, and
 * selects the first folder only once the list has its columns. From then on the bar's own position
 * is the record of the split, which LayOut reads back at each resize.
 */
#include "filespage.h"
#include "pagehost.h"

namespace {

// Column titles from the library's string table.
enum : UINT {
    ID_FILES_NAME = 32025,
    ID_FILES_SIZE = 32028,
    ID_FILES_DATE = 32029,
    ID_FILES_TYPE = 32030,
};

const int kTreeWidth = 230;
const int kBarWidth = 3;
const UINT kShotDelayMs = 1500;     // the worker has filled the rows by then

}

LRESULT CDemoFilesPage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Fill creates the splitter last, so its handle means the tree and list exist too; an earlier
    // WM_SIZE goes to the base class.
    if (msg == WM_SIZE && m_splitter.m_hWnd) {
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    return CShotForm::WndProc(msg, wParam, lParam);
}

HWND CDemoFilesPage::Open(HWND hOwner, const RECT* prcPane)
{
    // With the window already open, a further call only shows it: hOwner and prcPane are ignored.
    if (m_hWnd) {
        Show(SW_SHOWNORMAL);
        return m_hWnd;
    }
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.x = 40;
    fc.y = 40;
    fc.cx = 780;
    fc.cy = 480;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"vyclass files";
    PlaceInPane(fc, hOwner, prcPane);
    if (!Create(&fc))
        return nullptr;
    if (!Fill()) {
        Destroy();
        return nullptr;
    }
    m_tree.SelectFolder(m_fileSys.GetDisk(m_fileSys.GetWindowsDirectoryW()));
    return m_hWnd;
}

bool CDemoFilesPage::Fill()
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_tree.m_pFileListView = &m_list;
    m_list.m_pFileTreeView = &m_tree;
    TREEVIEW_CREATE tc;
    tc.hParent = m_hWnd;
    tc.cx = kTreeWidth;
    tc.cy = rc.bottom;
    LISTVIEW_CREATE lc;
    lc.hParent = m_hWnd;
    lc.x = kTreeWidth + kBarWidth;
    lc.cx = rc.right - lc.x;
    lc.cy = rc.bottom;
    if (!m_tree.Create(&tc) || !m_list.Create(&lc))
        return false;
    // The returned column indexes are kept in the list, so type stands before date here without
    // either being mixed up.
    m_list.m_nNameCol = m_list.InsertColumn(static_cast<UINT>(ID_FILES_NAME), 180, LVCFMT_LEFT);
    m_list.m_nSizeCol = m_list.InsertColumn(static_cast<UINT>(ID_FILES_SIZE), 80, LVCFMT_RIGHT);
    m_list.m_nTypeCol = m_list.InsertColumn(static_cast<UINT>(ID_FILES_TYPE), 110, LVCFMT_LEFT);
    m_list.m_nDateCol = m_list.InsertColumn(static_cast<UINT>(ID_FILES_DATE), 130, LVCFMT_LEFT);
    m_tree.Build();
    m_list.Build();
    SPLITTER_CREATE sc;
    sc.hParent = m_hWnd;
    sc.x = kTreeWidth;
    sc.cx = kBarWidth;
    sc.cy = rc.bottom;
    sc.pPane1 = &m_tree;
    sc.pPane2 = &m_list;
    sc.nMinPane1 = 80;
    sc.nMinPane2 = 120;
    return m_splitter.Create(&sc) != nullptr;
}

void CDemoFilesPage::LayOut(int cx, int cy)
{
    // The bar's screen rectangle is mapped to client coordinates. With the bar at 230 and cx 800,
    // the list starts at 233 and is 567 wide: the list takes up the whole change in width.
    RECT rcBar = {};
    ::GetWindowRect(m_splitter, &rcBar);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
    const int bar = rcBar.left;
    ::MoveWindow(m_tree, 0, 0, bar, cy, TRUE);
    ::MoveWindow(m_splitter, bar, 0, kBarWidth, cy, TRUE);
    ::MoveWindow(m_list, bar + kBarWidth, 0, cx - bar - kBarWidth, cy, TRUE);
}

int RunFilesDemo(CVyWinApp& app, int nCmdShow, const wchar_t* pszShotFile)
{
    CDemoFilesPage form;
    if (!form.Open(nullptr))
        return 1;
    form.Show(nCmdShow);
    form.Update();
    form.ShootAfter(pszShotFile, kShotDelayMs);
    return app.MessageLoop();
}
