// Inside the library only: every call the file tree and the file list make into each other, in one
// place, so that neither view reaches into the other's fields or relays through its window procedure.
// Each call does nothing (and answers 0 or null) when the view has no partner.
#ifndef VYCLASS_SHELL_INTERNAL_FILEVIEWLINK_H
#define VYCLASS_SHELL_INTERNAL_FILEVIEWLINK_H

#include "../filelistview.h"
#include "../filetreeview.h"

namespace vyshell {

// The tree asks of its list
void UnlinkList(CVyFileTreeView& tree);                         // the tree goes: its list forgets it
int ListShows(const CVyFileTreeView& tree, HTREEITEM hItem);    // 1 when the list shows the item's folder
void ForgetListItem(CVyFileTreeView& tree, HTREEITEM hItem);    // the item goes from the tree
void ShowInList(CVyFileTreeView& tree, HTREEITEM hItem, const FTITEMDATA* data);
LRESULT ListFollowSelection(CVyFileTreeView& tree, WPARAM wParam, LPARAM nmhdr);
void RefillList(CVyFileTreeView& tree);
void EmptyList(CVyFileTreeView& tree);
void RefreshList(CVyFileTreeView& tree);
void DropFromList(CVyFileTreeView& tree, const ITEMIDLIST* abs);
int IsFromList(const CVyFileTreeView& tree, LPARAM nmhdr);
int ListRowUnderCursor(CVyFileTreeView& tree);                   // -1 when the cursor is on no row
FLITEMDATA* ListRecord(CVyFileTreeView& tree, int row);
const ITEMIDLIST* ListFolder(const CVyFileTreeView& tree);      // the list's own copy of its folder

// The list asks of its tree
void UnlinkTree(CVyFileListView& list);                         // the list goes: its tree forgets it
void RemoveFromTree(CVyFileListView& list, const wchar_t* path); // a folder of the one shown, deleted
LRESULT TreeOpenRow(CVyFileListView& list, WPARAM wParam, LPARAM nmhdr);

}

#endif
