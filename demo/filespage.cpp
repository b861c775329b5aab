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

// The layout's figures, for 96 DPI.
const int kTreeWidth = 230;
const int kBarWidth = 3;
const int kMinTree = 80;
const int kMinList = 120;
const struct {
    UINT uTextId;
    int cx;
    int fmt;
} kColumns[] = {
    {ID_FILES_NAME, 180, LVCFMT_LEFT},
    {ID_FILES_SIZE, 80, LVCFMT_RIGHT},
    {ID_FILES_TYPE, 110, LVCFMT_LEFT},
    {ID_FILES_DATE, 130, LVCFMT_LEFT},
};
const UINT kShotDelayMs = 1500;     // the worker has filled the rows by then

}

LRESULT CDemoFilesPage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE && m_splitter.m_hWnd) {
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (msg == kDemoDpiChanged && m_splitter.m_hWnd) {
        FollowDpi();
        return 0;
    }
    return CShotForm::WndProc(msg, wParam, lParam);
}

HWND CDemoFilesPage::Open(HWND hOwner, const RECT* prcPane)
{
    if (m_hWnd) {
        Show(SW_SHOWNORMAL);
        return m_hWnd;
    }
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.x = Px(hOwner, 40);
    fc.y = Px(hOwner, 40);
    fc.cx = Px(hOwner, 780);
    fc.cy = Px(hOwner, 480);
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
    const int cxTree = Px(m_hWnd, kTreeWidth);
    const int cxBar = Px(m_hWnd, kBarWidth);
    TREEVIEW_CREATE tc;
    tc.hParent = m_hWnd;
    tc.cx = cxTree;
    tc.cy = rc.bottom;
    LISTVIEW_CREATE lc;
    lc.hParent = m_hWnd;
    lc.x = cxTree + cxBar;
    lc.cx = rc.right - lc.x;
    lc.cy = rc.bottom;
    if (!m_tree.Create(&tc) || !m_list.Create(&lc))
        return false;
    int* const columns[] = {&m_list.m_nNameCol, &m_list.m_nSizeCol, &m_list.m_nTypeCol, &m_list.m_nDateCol};
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(kColumns)); ++i)
        *columns[i] = m_list.InsertColumn(kColumns[i].uTextId, Px(m_hWnd, kColumns[i].cx), kColumns[i].fmt);
    m_tree.Build();
    m_list.Build();
    SPLITTER_CREATE sc;
    sc.hParent = m_hWnd;
    sc.x = cxTree;
    sc.cx = cxBar;
    sc.cy = rc.bottom;
    sc.pPane1 = &m_tree;
    sc.pPane2 = &m_list;
    sc.nThickness = cxBar;
    sc.nMinPane1 = Px(m_hWnd, kMinTree);
    sc.nMinPane2 = Px(m_hWnd, kMinList);
    m_uDpi = vy_GetWindowDpi(m_hWnd);
    return m_splitter.Create(&sc) != nullptr;
}

// The bar's place and the columns' widths, perhaps the user's, in proportion; the figures anew.
void CDemoFilesPage::FollowDpi()
{
    const UINT uDpi = vy_GetWindowDpi(m_hWnd);
    if (uDpi != m_uDpi) {
        RescaleListColumns(m_list, m_uDpi, uDpi);
        RECT rcBar = {};
        ::GetWindowRect(m_splitter, &rcBar);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
        const int bar = ::MulDiv(rcBar.left, static_cast<int>(uDpi), static_cast<int>(m_uDpi));
        ::MoveWindow(m_splitter, bar, 0, Px(m_hWnd, kBarWidth), IH(), FALSE);
        m_uDpi = uDpi;
    }
    m_splitter.m_Desc.nThickness = Px(m_hWnd, kBarWidth);
    m_splitter.m_Desc.nMinPane1 = Px(m_hWnd, kMinTree);
    m_splitter.m_Desc.nMinPane2 = Px(m_hWnd, kMinList);
    LayOut(IW(), IH());
}

void CDemoFilesPage::LayOut(int cx, int cy)
{
    RECT rcBar = {};
    ::GetWindowRect(m_splitter, &rcBar);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
    const int bar = rcBar.left;
    ::MoveWindow(m_tree, 0, 0, bar, cy, TRUE);
    const int cxBar = Px(m_hWnd, kBarWidth);
    ::MoveWindow(m_splitter, bar, 0, cxBar, cy, TRUE);
    ::MoveWindow(m_list, bar + cxBar, 0, cx - bar - cxBar, cy, TRUE);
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
