// The leak census of the shell folder: the file views alone and as a pair showing a sandbox folder
// (their worker thread and the system's image lists included), item id lists, the clipboard with a
// file transfer, and file searches.
#include "support/census.h"
#include "support/formtest.h"
#include "controls/panel.h"
#include "shell/clipboard.h"
#include "shell/filelistview.h"
#include "shell/filesys.h"
#include "shell/filetreeview.h"
#include "shell/pidl.h"
#include "resources/vyids.h"

#include <shlobj.h>

namespace {

using vytest::CensusRow;
using vytest::HiddenDesc;
using vytest::OwnWindow;

const int kCycles = 200;
const int kViewCycles = 20;     // the shell's folders make a view slow under Wine
const int kPairCycles = 10;     // and the details worker a pair slower still

// The sandbox folder, filled once: two files and a folder.
const std::wstring& Sandbox()
{
    static const std::wstring dir = [] {
        std::wstring path = vytest::SandboxDir();
        ::CreateDirectoryW((path + L"sub").c_str(), nullptr);
        vytest::WriteAll(path + L"a.txt", "alpha");
        vytest::WriteAll(path + L"b.bin", std::string(100, 'b'));
        return path;
    }();
    return dir;
}

void AddColumns(CVyFileListView& list)
{
    list.m_nNameCol = list.InsertColumn(VYID_NAME, 150, LVCFMT_LEFT);
    list.m_nTypeCol = list.InsertColumn(VYID_TYPE, 80, LVCFMT_LEFT);
    list.m_nSizeCol = list.InsertColumn(VYID_SIZE, 60, LVCFMT_RIGHT);
    list.m_nDateCol = list.InsertColumn(VYID_DATE_MODIFIED, 90, LVCFMT_LEFT);
}

bool WorkerDone(CVyFileListView& list)
{
    HANDLE hWorker = list.m_thread.m_hThread;
    return !hWorker || ::WaitForSingleObject(hWorker, 0) != WAIT_TIMEOUT;
}

std::shared_ptr<void> MakeFileListView(HWND hForm)
{
    CVyFileListView* p = new CVyFileListView;
    LISTVIEW_CREATE lc = HiddenDesc<LISTVIEW_CREATE>(hForm, 0, 300, 200);
    p->Create(&lc);
    AddColumns(*p);
    p->Build();
    p->AddFile((Sandbox() + L"a.txt").c_str(), 0);
    p->AddFile((Sandbox() + L"b.bin").c_str(), 0);
    p->Build();
    return OwnWindow(p);
}

std::shared_ptr<void> MakeFileTreeView(HWND hForm)
{
    CVyFileTreeView* p = new CVyFileTreeView;
    TREEVIEW_CREATE tc = HiddenDesc<TREEVIEW_CREATE>(hForm, 0, 200, 300);
    p->Create(&tc);
    p->Build();
    p->Build();
    return OwnWindow(p);
}

// A tree and a list made for each other in a panel, the list showing the folder the tree selects.
struct FileViews : CVyPanel {
    CVyFileTreeView tree;
    CVyFileListView list;
};

std::shared_ptr<void> MakeFileViews(HWND hForm)
{
    FileViews* p = new FileViews;
    p->Create(hForm, 0, 0, 600, 400, ::GetSysColorBrush(COLOR_WINDOW), 0);
    TREEVIEW_CREATE tc = HiddenDesc<TREEVIEW_CREATE>(p->m_hWnd, 0, 200, 380);
    tc.nCmdShow = SW_SHOW;
    LISTVIEW_CREATE lc = HiddenDesc<LISTVIEW_CREATE>(p->m_hWnd, 0, 380, 380);
    lc.x = 210;
    lc.nCmdShow = SW_SHOW;
    p->tree.m_pFileListView = &p->list;
    p->list.m_pFileTreeView = &p->tree;
    p->tree.Create(&tc);
    p->list.Create(&lc);
    AddColumns(p->list);
    p->tree.Build();
    p->list.Build();
    p->tree.SelectFolder(Sandbox().c_str());
    vytest::PumpUntil([p] { return WorkerDone(p->list); }, 5000);
    return OwnWindow(p);
}

std::shared_ptr<void> MakePidl(HWND hForm)
{
    auto p = std::make_shared<CVyPidl>();
    ITEMIDLIST* pDocs = p->GetSpecialFolder(hForm, CSIDL_PERSONAL);
    ITEMIDLIST* pCopy = p->Copy(pDocs);
    ITEMIDLIST* pParent = p->GetPreItems(pCopy);
    ITEMIDLIST* pJoined = p->Concat(pParent, p->GetLastItem(pDocs));
    for (ITEMIDLIST* pList : {pDocs, pCopy, pParent, pJoined})
        p->Delete(pList);
    return p;
}

std::shared_ptr<void> MakeClipboard(HWND hForm)
{
    auto p = std::make_shared<CVyClipboard>();
    CVyString files = CVyString((Sandbox() + L"a.txt").c_str());
    p->SetFileTransfer(files, DROPEFFECT_COPY, hForm);
    return p;
}

std::shared_ptr<void> MakeClipboardRead(HWND hForm)
{
    auto p = std::make_shared<CVyClipboard>();
    CVyString files = CVyString((Sandbox() + L"a.txt").c_str());
    p->SetFileTransfer(files, DROPEFFECT_COPY, hForm);
    if (p->Open(hForm)) {
        p->GetData(CF_HDROP);
        p->GetDragFileCount();
        p->GetDragFile(0);
        p->Close();
    }
    return p;
}

std::shared_ptr<void> MakeFileSys(HWND)
{
    auto p = std::make_shared<CVyFileSys>();
    if (p->FindFirstFileW((Sandbox() + L"*").c_str()))
        while (p->FindNextFileW()) {
        }
    p->FindClose();
    p->GetFileTimeModified((Sandbox() + L"a.txt").c_str());
    p->GetFileSize((Sandbox() + L"b.bin").c_str());
    return p;
}

// Wine keeps a copy of every clipboard block a process reads, 1 KB for a file list, until the
// process ends: a plain SetClipboardData and GetClipboardData of CF_HDROP lose the same.
const char* const kClipboardReadLeak =
    vytest::OnWine() ? "Wine keeps the copy of each clipboard block read (1 KB per file list)" : nullptr;

const CensusRow kRows[] = {
    {"FileListView", MakeFileListView, kViewCycles, nullptr},
    {"FileTreeView", MakeFileTreeView, kViewCycles, nullptr},
    {"FileViews", MakeFileViews, kPairCycles, nullptr},
    {"Pidl", MakePidl, kCycles, nullptr},
    {"Clipboard", MakeClipboard, kCycles, nullptr},
    {"ClipboardRead", MakeClipboardRead, kCycles, kClipboardReadLeak},
    {"FileSys", MakeFileSys, kCycles, nullptr},
};

CENSUS_TABLE(kRows, vytest::LiveForm);

}
