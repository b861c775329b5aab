// Shell item identifier lists: building, joining, splitting, measuring and comparing them, and asking
// the shell for an item's path, names, type, icon and attributes, or to open it.
#ifndef VYCLASS_SHELL_PIDL_H
#define VYCLASS_SHELL_PIDL_H

#include "../core/vydefs.h"
#include "../core/vystring.h"

#include <shlobj.h>

// Every list an operation returns is a new block of the shell allocator and belongs to the caller, who
// frees it with Delete. Lists passed in are only read; a null list counts as an empty one when measured.
// m_pidl is the object's own: Append replaces it, a copy or an assignment gets a list of its own, and
// Delete(m_pidl) frees it and clears it. The destructor releases nothing.
class VYCLASS_API CVyPidl {
public:
    CVyPidl();
    CVyPidl(const CVyPidl& other);  // a copy of the other's m_pidl, on the same allocator
    ~CVyPidl();
    // a copy of the other's m_pidl (the former one freed); returns *this
    CVyPidl& operator=(const CVyPidl& other);

    // Allocation and copying: new lists, null on failure
    ITEMIDLIST* Create(int size);           // size bytes for the caller plus 3 zero bytes behind them
    // frees a list of the shell allocator (null: nothing); Delete(m_pidl) also clears m_pidl
    void Delete(ITEMIDLIST* list);
    ITEMIDLIST* Copy(const ITEMIDLIST* list);         // a new copy of list
    ITEMIDLIST* CopyItemID(const ITEMIDLIST* item);   // a one-item list of the first item
    // a new list: first's items then second's
    ITEMIDLIST* Concat(const ITEMIDLIST* first, const ITEMIDLIST* second);
    // m_pidl becomes m_pidl joined with item; returns a copy of it for the caller, null (and no change)
    // for null.
    ITEMIDLIST* Append(const ITEMIDLIST* item);
    ITEMIDLIST* GetPreItems(const ITEMIDLIST* list);  // all items but the last: the parent folder's list
    ITEMIDLIST* GetSpecialFolder(HWND hOwner, int nFolder);  // a CSIDL_* folder's absolute list

    // Walking and measuring. As with strchr, a pointer into a list may be written through only when
    // the list itself may
    ITEMIDLIST* GetNext(const ITEMIDLIST* item);  // null after the last item
    UINT GetCount(const ITEMIDLIST* list);        // number of items
    int GetLength(const ITEMIDLIST* list);        // bytes of the items, terminator excluded
    int GetSize(const ITEMIDLIST* list);          // length + 2; 0 for null
    ITEMIDLIST* GetLastItem(const ITEMIDLIST* list);  // inside list, not a copy
    int Compare(const ITEMIDLIST* a, const ITEMIDLIST* b);  // -1, 0, 1: longer is greater, then raw bytes

    // Questions to the shell
    CVyString GetText(const ITEMIDLIST* absolute);    // file-system path, empty when there is none
    // file-system path of parent joined with item, empty when there is none
    CVyString GetFullFile(const ITEMIDLIST* parent, const ITEMIDLIST* item);
    CVyString GetFullFile(IShellFolder* folder, const ITEMIDLIST* item);  // parsing name in folder
    // the folder's display name of its relative item (flags SHGDN_*), empty on failure
    CVyString GetFriendlyName(IShellFolder* folder, const ITEMIDLIST* item, DWORD flags);
    ITEMIDLIST* GetIDL(const wchar_t* path, IShellFolder* folder);    // null folder: the desktop
    int GetTypeName(const ITEMIDLIST* parent, const ITEMIDLIST* item, wchar_t* out);   // out holds 80 characters
    // SHGetFileInfo of parent joined with item (flags SHGFI_*): the icon's index in the system list
    UINT GetIcon(const ITEMIDLIST* parent, const ITEMIDLIST* item, UINT flags);
    // 1 when the shell opened the item, 0 when it failed, -1 without a shell allocator.
    int Executeidl(HWND hOwner, const ITEMIDLIST* parent, const ITEMIDLIST* item, HINSTANCE hInstance);
    // The folder's name order of two relative items: negative, 0 or positive; failed is set (when
    // given) to 1 if the folder could not compare them, and the result is then 0.
    static int CompareIDs(IShellFolder* folder, const ITEMIDLIST* a, const ITEMIDLIST* b, int* failed = nullptr);
    // The SFGAO_* bits of mask that the folder reports for its relative item; 0 on failure.
    static DWORD GetAttributes(IShellFolder* folder, const ITEMIDLIST* item, DWORD mask);

    ITEMIDLIST* m_pidl;     // built up by Append; null after construction
    IMalloc* m_pMalloc;     // the shell allocator, null when the shell gave none
};

#endif
