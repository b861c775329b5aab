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
    CVyFileTreeView* pTreeView;  // the tree that asked
    CVyString strFolder;  // path of the folder to select
};

// The record of every tree item, from the shell allocator, owned by the item: its folder object
// (one reference), absolute list and one-item list relative to its parent.
struct VYCLASS_API FTITEMDATA {
    void Clear();           // zeroes the record

    IShellFolder* pFolder;  // the item's folder object (one reference), null when it cannot be bound
    ITEMIDLIST* pidlAbs;  // absolute list of the item
    ITEMIDLIST* pidlRel;  // the item's one-item list relative to its parent
    DWORD dwAttributes;  // SFGAO_* bits of VY_FT_ATTRIBUTES the shell reported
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
    virtual void Build();  // the system's small icons, the Refresh command in the popup, the desktop item
    // background selections, change notifications, its own notifications; the rest as CVyTreeView
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // removes the item and its subtree with their records; 0 for null
    virtual int DeleteItem(HTREEITEM hItem);
    // the shell folder's order of two items of one parent
    virtual int CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam);
    // a medium inserted into a drive: the list shows it again when it shows that drive; 0
    virtual LRESULT OnSHMediaInserted(WPARAM pidls, LPARAM event);

    // Building the tree: the new item, or null
    HTREEITEM InsertDesktop();  // the desktop as the root item
    // an item for rel below hParent, whose folder parentFolder (null: the desktop) and list are given
    HTREEITEM InsertFolder(HTREEITEM hParent, const ITEMIDLIST* parentAbs, IShellFolder* parentFolder,
                           const ITEMIDLIST* rel);
    // an item for rel below hParent, from hParent's record
    HTREEITEM InsertFolder(HTREEITEM hParent, const ITEMIDLIST* rel);
    // an item for the parsing name below hParent
    HTREEITEM InsertFolder(HTREEITEM hParent, const wchar_t* name);
    int PloughAndInsertChildren(HTREEITEM hItem, const ITEMIDLIST* abs, IShellFolder* folder);  // 0: had some
    int PloughAndInsertChildren(HTREEITEM hItem);  // the same from the item's record; 0 without one
    // the system's small normal and open icons of abs into pItem
    void GetNormalAndSelectedIcons(const ITEMIDLIST* abs, TVITEMW* pItem);

    // Finding items: null when missing; noPlough set: children never read to look
    HTREEITEM FindChild(HTREEITEM hParent, const ITEMIDLIST* rel, int noPlough);
        // the child of hParent for rel
    // the child of hParent for a parsing name
    HTREEITEM FindChild(HTREEITEM hParent, const wchar_t* name, int noPlough);
    HTREEITEM FindFolder(HTREEITEM hStart, const ITEMIDLIST* list, int noPlough);  // TVI_ROOT: the root item
    HTREEITEM GetMyComputer();  // the Computer item below the desktop
    // finds (reading folders as needed) and selects the folder of path; non-zero when selected
    int SelectFolder(const wchar_t* path);
    // The same on a worker, which finds (reading folders as needed) and leaves the selection itself
    // to this window's thread; a later user action or another request cancels it.
    void AsyncSelectFolder(const wchar_t* path);
    // the worker's routine: param is an FT_SELECT_FOLDER_PARAM
    static DWORD WINAPI SelectFolderBus(void* param);
    void EndAsyncSelect();                     // cancels a background selection and waits for its worker
    int IsAftchildOfDesktop(HTREEITEM hItem);  // 1 when the item lies below the desktop item

    // Item data and names
    FTITEMDATA* GetItemData(HTREEITEM hItem);  // the item's record (owned by the item), null for none
    // stores data as the item's record; non-zero on success
    int SetItemData(HTREEITEM hItem, FTITEMDATA* data);
    IShellFolder* GetSHFolder(HTREEITEM hItem);         // borrowed; null item: the desktop's (AddRef'd)
    // the folder object of the item's parent (borrowed), null for none
    IShellFolder* GetParentSHFolder(HTREEITEM hItem);
    CVyString GetFullFile(HTREEITEM hItem);             // the parsing name: the path of a folder
    CVyString GetPreFolder(HTREEITEM hItem);            // parsing name of the item's parent
    int CanCopy(HTREEITEM hItem);                       // 1 when the shell lets the item be copied
    int CanMove(HTREEITEM hItem);                       // 1 when the shell lets the item be moved
    int CanRename(HTREEITEM hItem);                     // 1 when the shell lets the item be renamed
    int CanDelete(HTREEITEM hItem);                        // 1 when the shell lets the item be deleted
    // points the item at rel below its parent (after a rename); 1 when changed
    int SetItemIDL(HTREEITEM hItem, const ITEMIDLIST* rel);
    int SetItemIDL(HTREEITEM hItem, const wchar_t* name);  // the same from a parsing name
    void RefreshItem(HTREEITEM hItem);   // sets the item's text and icons again from the shell
    void FreeItemData(HTREEITEM hItem);  // frees the item's record and clears it
    // removes the child of hParent for rel; 0 when there is none
    int DeleteItem(HTREEITEM hParent, const ITEMIDLIST* rel);

    // Notification handlers
    LRESULT OnItemExpanding(WPARAM wParam, LPARAM nmhdr);  // reads an item's folders on its first expansion;
                                                           // 0
    LRESULT OnSelChanged(WPARAM wParam, LPARAM nmhdr);  // shows the newly selected folder in the partner list
    // a double click in the partner list opens its row; other senders as CVyTreeView
    LRESULT OnDblClick(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnDblClickFromListView(WPARAM wParam, LPARAM nmhdr);  // opens the list row under the cursor
    int OpenListRow(int row);                           // selects a folder row, opens anything else
    LRESULT OnRClick(WPARAM wParam, LPARAM nmhdr);      // the popup's item stays drop-marked
    // opens the WM_VY_SHNOTIFY message and updates the tree (and the list) to the change; 0
    LRESULT OnSHNotify(WPARAM wParam, LPARAM lParam);
    // a medium removed from the drive shown: the list is emptied; 0
    LRESULT OnSHMediaRemoved(WPARAM pidls, LPARAM event);
    LRESULT OnSHDriveAdd(WPARAM pidls, LPARAM event);   // a drive added: it joins Computer in order; 0
    LRESULT OnSHDriveRemoved(WPARAM pidls, LPARAM event);  // a drive removed: its item goes; 0

    // Commands on the drop-marked or selected item: 1 when done, 0 when refused or failed
    LRESULT OnCutCopyClick(UINT command);  // the Cut or Copy command id: the item's path onto the clipboard's
                                           // file transfer
    LRESULT OnPasteClick();   // pastes the clipboard's files into the item's folder
    LRESULT OnDeleteClick();  // deletes the item's folder through the shell (never the desktop or a drive)
    LRESULT OnRefreshClick();                           // reads the item's folders again, and the list

    // Items by file-system path, never reading children to look
    HTREEITEM FindFolderByPath(const wchar_t* path);  // the item of a folder path, null when not in the tree
    // the child of hParent for a path, null when not in the tree
    HTREEITEM FindChildByPath(HTREEITEM hParent, const wchar_t* path);
    // the item of the path's parent folder, null when not in the tree
    HTREEITEM FindParentByPath(const wchar_t* path);

    HTREEITEM m_hCurFolder;         // the item the list shows
    CVyFileListView* m_pFileListView;  // the partner list (the host's object), set before Build
    CVyThread m_thread;             // the background selection
    HTREEITEM m_hDesktop;           // the desktop item, the root
    CVyFileSys m_fileSys;           // file services for the commands
    CVyPidl m_idl;                  // list helper, on the shell allocator
    IMalloc* m_pMalloc;             // the shell allocator of the records, null when the shell gave none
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
