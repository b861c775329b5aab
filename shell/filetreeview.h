// Folder tree over the shell namespace, rooted at the desktop: filled lazily, kept current from the
// shell's change notifications, and the partner of one file list view.
#ifndef VYCLASS_SHELL_FILETREEVIEW_H
#define VYCLASS_SHELL_FILETREEVIEW_H

#include "../core/vydefs.h"
#include "../controls/treeview.h"
#include "filesys.h"
#include "pidl.h"
#include "../threads/thread.h"

#include <vector>

class CVyFileListView;
class CVyFileTreeView;

// A background selection request: the view and the folder's path.
struct VYCLASS_API FT_SELECT_FOLDER_PARAM {
    CVyFileTreeView* pTreeView;
    CVyString strFolder;
};

// The record of every tree item, from the shell allocator, owned by the item: its folder object
// (one reference), absolute list and one-item list relative to its parent.
struct VYCLASS_API FTITEMDATA {
    void Clear();

    IShellFolder* pFolder;
    ITEMIDLIST* pidlAbs;
    ITEMIDLIST* pidlRel;
    DWORD dwAttributes;
};

// The shell attributes asked for every tree item.
const DWORD VY_FT_ATTRIBUTES = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE |
                               SFGAO_CAPABILITYMASK;

// The tree fills its children on first expansion or selection; selecting a folder makes the partner
// list show it. Set m_pFileListView before Build.
class VYCLASS_API CVyFileTreeView : public CVyTreeView {
public:
    CVyFileTreeView();
    virtual ~CVyFileTreeView();

    // Overridable: CVyTreeView's, then this class's own in slot order (hosts derive: never reorder).
    virtual void Build();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual int DeleteItem(HTREEITEM hItem);
    virtual int CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam);
    virtual LRESULT OnSHMediaInserted(WPARAM pidls, LPARAM event);

    // Building the tree: the new item, or null
    HTREEITEM InsertDesktop();
    HTREEITEM InsertFolder(HTREEITEM hParent, const ITEMIDLIST* parentAbs, IShellFolder* parentFolder,
                           const ITEMIDLIST* rel);
    HTREEITEM InsertFolder(HTREEITEM hParent, const ITEMIDLIST* rel);
    HTREEITEM InsertFolder(HTREEITEM hParent, const wchar_t* name);
    int PloughAndInsertChildren(HTREEITEM hItem, const ITEMIDLIST* abs, IShellFolder* folder);  // 0: had some
    int PloughAndInsertChildren(HTREEITEM hItem);
    void GetNormalAndSelectedIcons(const ITEMIDLIST* abs, TVITEMW* pItem);

    // Finding items: null when missing; noPlough set: children never read to look
    HTREEITEM FindChild(HTREEITEM hParent, const ITEMIDLIST* rel, int noPlough);
    HTREEITEM FindChild(HTREEITEM hParent, const wchar_t* name, int noPlough);
    HTREEITEM FindFolder(HTREEITEM hStart, const ITEMIDLIST* list, int noPlough);  // TVI_ROOT: the root item
    HTREEITEM GetMyComputer();
    int SelectFolder(const wchar_t* path);
    // The same on a worker, which finds (reading folders as needed) and leaves the selection itself
    // to this window's thread; a later user action or another request cancels it.
    void AsyncSelectFolder(const wchar_t* path);
    static DWORD WINAPI SelectFolderBus(void* param);
    void EndAsyncSelect();
    int IsAftchildOfDesktop(HTREEITEM hItem);

    // Item data and names
    FTITEMDATA* GetItemData(HTREEITEM hItem);
    int SetItemData(HTREEITEM hItem, FTITEMDATA* data);
    IShellFolder* GetSHFolder(HTREEITEM hItem);         // borrowed; null item: the desktop's (AddRef'd)
    IShellFolder* GetParentSHFolder(HTREEITEM hItem);
    CVyString GetFullFile(HTREEITEM hItem);             // the parsing name: the path of a folder
    CVyString GetPreFolder(HTREEITEM hItem);
    int CanCopy(HTREEITEM hItem);
    int CanMove(HTREEITEM hItem);
    int CanRename(HTREEITEM hItem);
    int CanDelete(HTREEITEM hItem);
    int SetItemIDL(HTREEITEM hItem, const ITEMIDLIST* rel);
    int SetItemIDL(HTREEITEM hItem, const wchar_t* name);
    void RefreshItem(HTREEITEM hItem);
    void FreeItemData(HTREEITEM hItem);
    int DeleteItem(HTREEITEM hParent, const ITEMIDLIST* rel);

    // Notification handlers
    LRESULT OnItemExpanding(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnSelChanged(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnDblClick(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnDblClickFromListView(WPARAM wParam, LPARAM nmhdr);
    int OpenListRow(int row);                           // selects a folder row, opens anything else
    LRESULT OnRClick(WPARAM wParam, LPARAM nmhdr);      // the popup's item stays drop-marked
    LRESULT OnSHNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSHMediaRemoved(WPARAM pidls, LPARAM event);
    LRESULT OnSHDriveAdd(WPARAM pidls, LPARAM event);
    LRESULT OnSHDriveRemoved(WPARAM pidls, LPARAM event);

    // Commands on the drop-marked or selected item: 1 when done, 0 when refused or failed
    LRESULT OnCutCopyClick(UINT command);
    LRESULT OnPasteClick();
    LRESULT OnDeleteClick();
    LRESULT OnRefreshClick();                           // reads the item's folders again, and the list

    // Items by file-system path, never reading children to look
    HTREEITEM FindFolderByPath(const wchar_t* path);
    HTREEITEM FindChildByPath(HTREEITEM hParent, const wchar_t* path);
    HTREEITEM FindParentByPath(const wchar_t* path);

    HTREEITEM m_hCurFolder;         // the item the list shows
    CVyFileListView* m_pFileListView;
    CVyThread m_thread;             // the background selection
    HTREEITEM m_hDesktop;
    CVyFileSys m_fileSys;
    CVyPidl m_idl;
    IMalloc* m_pMalloc;
    volatile LONG m_nSelectTicket;  // changes whenever a background selection ends or starts
    UINT m_uSelectMsg;              // posted by the worker with the item it found

private:
    int IsStopping();
    HTREEITEM FindDrive(const SHNOTIFYSTRUCT* items, CVyString& path);
    int RefreshDriveShown(WPARAM pidls);
    HTREEITEM FindForSelect(const wchar_t* path);
    int HasLoadedChildren(HTREEITEM hItem);
    int EnumFolders(const ITEMIDLIST* abs, IShellFolder* folder, std::vector<ITEMIDLIST*>& folders);
    int EnumShellFolders(IShellFolder* folder, std::vector<ITEMIDLIST*>& folders);
    int ScanFolders(const wchar_t* path, IShellFolder* folder, std::vector<ITEMIDLIST*>& folders);
    LRESULT OnGetDispInfo(LPARAM nmhdr);
    void RenewDescendants(HTREEITEM hItem);
    void RefreshChildren(HTREEITEM hItem);
    void OnSHCreate(ITEMIDLIST* abs);
    int IsFileInCurrentFolder(ITEMIDLIST* abs);
    void OnSHDelete(ITEMIDLIST* abs);
    void OnSHRename(ITEMIDLIST* oldAbs, ITEMIDLIST* newAbs);
};

#endif
