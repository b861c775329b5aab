// File list over one shell folder: rows with icon, name, type, size and date, folders first in every
// sort, details filled by a worker, kept current from the shell's change notifications.
#ifndef VYCLASS_SHELL_FILELISTVIEW_H
#define VYCLASS_SHELL_FILELISTVIEW_H

#include "../core/vydefs.h"
#include "../controls/listview.h"
#include "filesys.h"
#include "pidl.h"
#include "../threads/thread.h"

#include <string>

class CVyFileTreeView;

// The folder shown. The view holds its own reference and its own copy of the list, so a tree item
// removed while its folder is shown leaves nothing dangling here.
struct VYCLASS_API FLDATA {
    FLDATA();
    void Clear();

    IShellFolder* pFolder;
    ITEMIDLIST* pidlAbs;
};

// The record of every row, from the shell allocator, owned by the row.
struct VYCLASS_API FLITEMDATA {
    FLITEMDATA();
    void Clear();

    FLDATA* pFolderData;
    ITEMIDLIST* pidlRel;
    DWORD dwAttributes;
};

// The shell attributes asked for every row.
const DWORD VY_FL_ATTRIBUTES = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE | SFGAO_LINK | SFGAO_GHOSTED |
                               SFGAO_CAPABILITYMASK;

// Rows appear bare at once and get their details from the worker. Set m_pFileTreeView and insert the
// columns (storing their indices; -1 leaves a detail out) before the first folder is shown.
class VYCLASS_API CVyFileListView : public CVyListView {
public:
    CVyFileListView();
    virtual ~CVyFileListView();

    // Overridable: CVyListView's, then this class's own in slot order (hosts derive: never reorder).
    virtual HWND Create(void* desc);
    virtual void Build();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void RefreshItem(int item, void* data);
    virtual int DeleteItem(int item);
    virtual int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam);
    virtual void AsyncMarkFiles();

    // Setting up
    int GetSysIL();

    // Showing a folder
    LRESULT OnSelChanged(WPARAM wParam, const NMTREEVIEWW* pNote);
    void ShowFolder(HTREEITEM hItem, IShellFolder* folder, const ITEMIDLIST* abs);  // takes its own copies
    int FillFiles();
    int AddFile(ITEMIDLIST* rel, int refresh);      // the row; -1 refused, -2 no record; frees rel
    int AddFile(const wchar_t* path, int refresh);  // -1 also when a row has the path, -3 unparsable
    void WriteAllItems();
    static DWORD WINAPI WriteAllItemsBus(void* view);
    void AsyncWriteAllItems();
    void EndWorker();                               // asks the worker to stop and lets it finish

    // Row details
    void SetSysImage(int row, const FLITEMDATA* data);
    void SetNameText(int row, const FLITEMDATA* data);
    void SetTypeText(int row, const FLITEMDATA* data);
    void SetSizeText(int row, const FLITEMDATA* data);
    void SetModifiedText(int row, const FLITEMDATA* data);
    ULONGLONG GetFileSize(int row, const FLITEMDATA* data);   // 0 for a folder or unreadable item
    static void SizeToString(ULONGLONG size, wchar_t* out); // "<KB> KB"; out holds 32 characters
    static void SizeToString(DWORD high, DWORD low, wchar_t* out);
    static void TimeToString(const FILETIME* time, wchar_t* out); // out holds 130 characters
    static int GetWFDFromIDList(IShellFolder* folder, const ITEMIDLIST* rel, DWORD attributes,
                                WIN32_FIND_DATAW* out);
    int GetTypeName(const FLITEMDATA* data, wchar_t* out);        // out holds 80 characters

    // Rows and names
    FLITEMDATA* GetItemData(int row);
    int SetItemData(int row, FLITEMDATA* data);
    int IsFolder(int row);
    int IsFolder(const FLITEMDATA* data);
    int IsFileSystem(int row);
    int IsFileSystem(const FLITEMDATA* data);
    int CanCopy(int row);
    int CanMove(int row);
    int CanRename(int row);
    int CanDelete(int row);
    CVyString GetFullFile(int row);
    CVyString GetFile(int row);
    CVyString GetFileName(int row);
    CVyString GetPreFolder();                       // the folder shown; C:\ becomes C:
    void GetAllSelectedFiles(CVyString& out);
    int FindIDLRela(const ITEMIDLIST* rel);
    int FindFullFile(const wchar_t* path);          // the row of a path, ignoring case, or -1
    int SetItemIDL(int row, const wchar_t* name);
    int DeleteItem(const ITEMIDLIST* abs);
    void FreeAllParams();

    // Commands on the selected rows: 1 when done, 0 when refused or failed
    LRESULT OnCutCopyClick(UINT command);
    LRESULT OnPasteClick();                         // into the focused folder row, else the folder shown
    LRESULT OnDeleteClick();
    LRESULT OnRefreshClick();                       // reads the folder again, keeping selection and scroll
    LRESULT OnDropFiles(HDROP hDrop);               // copies, with Shift moves; frees hDrop

    // Notification handlers
    LRESULT OnDblClick(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnSHNotify(WPARAM wParam, LPARAM lParam);

    HTREEITEM m_hFolderItem;
    CVyFileTreeView* m_pFileTreeView;
    FLDATA m_folderData;
    int m_nNameCol;
    int m_nTypeCol;
    int m_nSizeCol;
    int m_nDateCol;
    CVyThread m_thread;
    IMalloc* m_pMalloc;
    CVyPidl m_idl;
    CVyFileSys m_fileSys;

private:
    struct RowBook;
    struct RowDetails;
    struct DetailBatch;
    class WorkerPause;
    RowBook* m_pBook;               // the live records by name, those awaiting details, type names
    UINT m_uDetailsMsg;             // the worker's steps on this thread: a batch's records, its details
    DetailBatch* volatile m_pBatch; // the worker's batch of rows while it runs

    LRESULT OnWorkerStep(WPARAM step);
    int RefreshBatch(DetailBatch& batch);               // 0 when asked to stop
    void AskWindowThread(DetailBatch& batch, LONG step);
    FLITEMDATA* WorkerRecord(int row);
    RowDetails GatherDetails(int row, FLITEMDATA* record);
    void ReadBatchRecords(DetailBatch& batch);
    void ApplyBatch(const DetailBatch& batch);
    LVITEMW ImageItem(const FLITEMDATA* data);
    CVyString SizeText(int row, const FLITEMDATA* data);     // empty: the cell stays as it is
    CVyString DateText(const FLITEMDATA* data);               // empty: the cell stays as it is
    void ApplyDetails(int row, const RowDetails& details);
    void SetTextUnlessEmpty(int row, int column, const CVyString& text);

    void BookRecord(FLITEMDATA* record, int row, int waiting);
    void IndexName(FLITEMDATA* record);
    void UnindexName(FLITEMDATA* record);
    void FreeRecord(FLITEMDATA* record);
    void RemoveAllRows();
    void RequeueWaiting();
    void QueueInRowOrder(int all);
    void ResumeWorker();
    std::wstring KeyOfRow(int row);
    int RowOfKey(const std::wstring& key);
    int TakeForBatch(DetailBatch& batch, FLITEMDATA* record, int row);
    void AddPastedRows(const wchar_t* dest, const CVyString& pasted);
    int RowUnder(HDROP hDrop);
    int IsInFolderShown(const wchar_t* path);
    std::wstring NameInFolderShown(const ITEMIDLIST* abs);
    int AddNamed(const std::wstring& name, int refresh);
    CVyString GetFullFileOf(const FLITEMDATA* data);
    void OnSHCreate(ITEMIDLIST* abs);
    void OnSHRename(ITEMIDLIST* oldAbs, ITEMIDLIST* newAbs);
    void FreeItemData(int row);
    int IsWorkerRunning();
};

#endif
