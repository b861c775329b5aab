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
#include <vector>

class CVyFileTreeView;

// The folder shown. The view holds its own reference and its own copy of the list, so a tree item
// removed while its folder is shown leaves nothing dangling here.
struct VYCLASS_API FLDATA {
    FLDATA();
    void Clear();           // releases nothing; zeroes the fields

    IShellFolder* pFolder;  // the folder shown (one reference of the view's own)
    ITEMIDLIST* pidlAbs;  // the view's own copy of the folder's absolute list
};

// The record of every row, from the shell allocator, owned by the row.
struct VYCLASS_API FLITEMDATA {
    FLITEMDATA();
    void Clear();         // zeroes the fields

    FLDATA* pFolderData;  // the folder the row belongs to
    ITEMIDLIST* pidlRel;  // the row's one-item list relative to the folder
    DWORD dwAttributes;  // SFGAO_* bits of VY_FL_ATTRIBUTES the shell reported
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
    virtual HWND Create(void* desc);  // a LISTVIEW_CREATE; the view accepts dropped files; null on failure
    // the system's small icons, the Refresh command, the change-notification registration
    virtual void Build();
    // worker steps, the tree's selection, commands, drops and notices; the rest as CVyListView
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // writes row item's icon, name and details (data: its record; null: the row's own)
    virtual void RefreshItem(int item, void* data);
    virtual int DeleteItem(int item);  // removes the row and frees its record, pausing the worker meanwhile
    // folders first, then by the sort column's name, type, size or date
    virtual int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam);
    virtual void AsyncMarkFiles();  // a derived view's hook after a refill; the base does nothing

    // Setting up
    int GetSysIL();  // takes the system's small icon list as m_ilSmall

    // Showing a folder
    LRESULT OnSelChanged(WPARAM wParam, const NMTREEVIEWW* pNote);  // the tree selected another folder: the
                                                                    // view shows it; 0
    void ShowFolder(HTREEITEM hItem, IShellFolder* folder, const ITEMIDLIST* abs);  // takes its own copies
    int FillFiles();  // reads the folder shown again: bare rows, then the worker's details
    int AddFile(ITEMIDLIST* rel, int refresh);      // the row; -1 refused, -2 no record; frees rel
    int AddFile(const wchar_t* path, int refresh);  // -1 also when a row has the path, -3 unparsable
    void WriteAllItems();  // writes the details of every row (on the worker: of the rows queued)
    static DWORD WINAPI WriteAllItemsBus(void* view);  // the worker's routine: view is the CVyFileListView
    void AsyncWriteAllItems();                      // starts the worker on every row
    void EndWorker();                               // asks the worker to stop and lets it finish

    // Row details
    void SetSysImage(int row, const FLITEMDATA* data);      // the row's system icon
    void SetNameText(int row, const FLITEMDATA* data);      // the row's display name into the name column
    void SetTypeText(int row, const FLITEMDATA* data);      // the row's type name into the type column
    void SetSizeText(int row, const FLITEMDATA* data);      // the row's size into the size column
    void SetModifiedText(int row, const FLITEMDATA* data);  // the row's last write time into the date column
    ULONGLONG GetFileSize(int row, const FLITEMDATA* data);   // 0 for a folder or unreadable item
    static void SizeToString(ULONGLONG size, wchar_t* out); // "<KB> KB"; out holds 32 characters
    static void SizeToString(DWORD high, DWORD low, wchar_t* out);  // the same from the two halves of a size
    static void TimeToString(const FILETIME* time, wchar_t* out); // out holds 130 characters
    // the item's find data into *out; 1 on success
    static int GetWFDFromIDList(IShellFolder* folder, const ITEMIDLIST* rel, DWORD attributes,
                                WIN32_FIND_DATAW* out);
    int GetTypeName(const FLITEMDATA* data, wchar_t* out);        // out holds 80 characters

    // Rows and names
    FLITEMDATA* GetItemData(int row);  // the row's record (owned by the row), null for none
    int SetItemData(int row, FLITEMDATA* data);  // stores data as the row's record; non-zero on success
    int IsFolder(int row);                          // 1 for a folder row
    int IsFolder(const FLITEMDATA* data);           // 1 for a folder record
    int IsFileSystem(int row);                      // 1 for a row of the file system
    int IsFileSystem(const FLITEMDATA* data);       // 1 for a record of the file system
    int CanCopy(int row);                           // 1 when the shell lets the row be copied
    int CanMove(int row);                           // 1 when the shell lets the row be moved
    int CanRename(int row);                         // 1 when the shell lets the row be renamed
    int CanDelete(int row);                         // 1 when the shell lets the row be deleted
    CVyString GetFullFile(int row);                 // the row's parsing name: its path
    CVyString GetFile(int row);                     // the last part of the row's path
    CVyString GetFileName(int row);                 // the row's file name without its extension
    CVyString GetPreFolder();                       // the folder shown; C:\ becomes C:
    void GetAllSelectedFiles(CVyString& out);  // the selected rows' paths as a list ending in two terminators
    int FindIDLRela(const ITEMIDLIST* rel);         // the row of a relative item, or -1
    int FindFullFile(const wchar_t* path);          // the row of a path, ignoring case, or -1
    // points the row at a parsing name (after a rename); 1 when changed
    int SetItemIDL(int row, const wchar_t* name);
    // removes the row of an absolute item in the folder shown; 1 when no row has it, 0 outside
    int DeleteItem(const ITEMIDLIST* abs);
    void FreeAllParams();                           // frees every row's record

    // Commands on the selected rows: 1 when done, 0 when refused or failed
    LRESULT OnCutCopyClick(UINT command);  // the Cut or Copy command id: the selected paths onto the
                                           // clipboard's file transfer
    LRESULT OnPasteClick();                         // into the focused folder row, else the folder shown
    LRESULT OnDeleteClick();                        // deletes the selected rows' files through the shell
    LRESULT OnRefreshClick();                       // reads the folder again, keeping selection and scroll
    LRESULT OnDropFiles(HDROP hDrop);               // copies, with Shift moves; frees hDrop

    // Notification handlers
    LRESULT OnDblClick(WPARAM wParam, LPARAM nmhdr);  // hands a double click to the partner tree, which opens
                                                      // the row
    // opens the WM_VY_SHNOTIFY message and updates the rows to the change; 0
    LRESULT OnSHNotify(WPARAM wParam, LPARAM lParam);

    HTREEITEM m_hFolderItem;           // the tree item of the folder shown
    CVyFileTreeView* m_pFileTreeView;  // the partner tree (the host's object)
    FLDATA m_folderData;   // the folder shown
    int m_nNameCol;        // index of the name column, -1 for none
    int m_nTypeCol;        // index of the type column, -1 for none
    int m_nSizeCol;        // index of the size column, -1 for none
    int m_nDateCol;        // index of the date column, -1 for none
    CVyThread m_thread;    // the details worker
    IMalloc* m_pMalloc;    // the shell allocator of the records
    CVyPidl m_idl;         // list helper, on the shell allocator
    CVyFileSys m_fileSys;  // file services for the commands

private:
    struct RowBook;
    struct RowDetails;
    struct DetailBatch;
    struct SortKey;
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
    int TypeNameOf(const FLITEMDATA* data, const wchar_t* path, wchar_t* out);

    void RankForSort();
    int ReadSortKey(FLITEMDATA* record, const std::wstring& name, SortKey& key);
    int RankNames(std::vector<SortKey>& keys);
    void RankTypes(std::vector<SortKey>& keys);
    int KeyOrder(const SortKey& a, const SortKey& b);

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
