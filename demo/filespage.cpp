#include "filespage.h"
#include "shotform.h"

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

// The tree, the bar and the list filling the client area; the bar keeps its place on resizing.
class CFilesForm : public CShotForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_SIZE && m_splitter.m_hWnd) {
            LayOut(LOWORD(lParam), HIWORD(lParam));
            return 0;
        }
        return CShotForm::WndProc(msg, wParam, lParam);
    }

    bool Fill()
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
        return m_splitter.Create(&sc) != NULL;
    }

    CVyFileTreeView m_tree;
    CVyFileListView m_list;
    CVySplitter m_splitter;
    CVyFileSys m_fileSys;

private:
    void LayOut(int cx, int cy)
    {
        int bar = m_splitter.OL() - OL() - (OW() - IW()) / 2;
        ::MoveWindow(m_tree, 0, 0, bar, cy, TRUE);
        ::MoveWindow(m_splitter, bar, 0, kBarWidth, cy, TRUE);
        ::MoveWindow(m_list, bar + kBarWidth, 0, cx - bar - kBarWidth, cy, TRUE);
    }
};

}

int RunFilesDemo(CVyWinApp& app, int nCmdShow, const wchar_t* pszShotFile)
{
    CFilesForm form;
    FORM_CREATE fc;
    fc.x = 40;
    fc.y = 40;
    fc.cx = 780;
    fc.cy = 480;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"vyclass files";
    fc.nCmdShow = nCmdShow;
    if (!form.Create(&fc) || !form.Fill())
        return 1;
    form.m_tree.SelectFolder(form.m_fileSys.GetDisk(form.m_fileSys.GetWindowsDirectoryW()));
    form.Update();
    form.ShootAfter(pszShotFile, kShotDelayMs);
    return app.MessageLoop();
}
