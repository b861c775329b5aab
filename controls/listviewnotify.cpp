// CVyListView's notification and command handlers.
#include "listview.h"

#include "internal/viewmenu.h"

// Moves the drop highlight onto the focused row, clearing every old mark first so that one row at
// most carries it. With no focused row the marks just go, and the result is -1.
LRESULT CVyListView::OnItemFocused(WPARAM, LPARAM)
{
    int nFocused = GetFocusedItem();
    ClearAllHilitedStates();
    if (nFocused >= 0)
        SetItemHilited(nFocused);
    return nFocused;
}

LRESULT CVyListView::OnMoveToTopClick(WPARAM, LPARAM)
{
    // With no focused row the index is -1, which MoveItemToTop ignores, as the other three moves
    // do.
    MoveItemToTop(GetFocusedItem());
    return 0;
}

LRESULT CVyListView::OnMoveUpClick(WPARAM, LPARAM)
{
    MoveItemUp(GetFocusedItem());
    return 0;
}

LRESULT CVyListView::OnMoveDownClick(WPARAM, LPARAM)
{
    MoveItemDown(GetFocusedItem());
    return 0;
}

LRESULT CVyListView::OnMoveToBottomClick(WPARAM, LPARAM)
{
    MoveItemToBottom(GetFocusedItem());
    return 0;
}

// Returns the focused row, or -1 for another window's notification or when no row has the focus.
LRESULT CVyListView::OnClick(WPARAM, LPARAM nmhdr)
{
    if (!IsOwnNotification(nmhdr))
        return -1;
    return GetNextItem(-1, LVNI_FOCUSED);
}

LRESULT CVyListView::OnRClick(WPARAM, LPARAM nmhdr)
{
    return vyview::TrackPopup(*this, nmhdr);
}

// Only a row that gains the focus moves the marker: setting the marker on the focused row changes
// that row again, and the new state still holds the focus.
LRESULT CVyListView::OnItemChanged(WPARAM wParam, LPARAM nmhdr)
{
    if (!IsOwnNotification(nmhdr))
        return 0;
    const NMLISTVIEW* pNm = reinterpret_cast<const NMLISTVIEW*>(nmhdr);
    if ((pNm->uNewState & LVIS_FOCUSED) && !(pNm->uOldState & LVIS_FOCUSED))
        OnItemFocused(wParam, nmhdr);
    return 0;
}

LRESULT CVyListView::OnColumnClick(WPARAM, LPARAM nmhdr)
{
    if (!IsOwnNotification(nmhdr))
        return 0;
    int nColumn = reinterpret_cast<const NMLISTVIEW*>(nmhdr)->iSubItem;
    // A new column starts ascending and a repeated one turns round: after a sort on column 0,
    // clicks on 2, 2 and 0 give 2 ascending, 2 descending, 0 ascending.
    if (nColumn != m_sortParam.nColumn) {
        m_sortParam.nColumn = nColumn;
        m_sortParam.bDescending = 0;
    } else {
        m_sortParam.bDescending = !m_sortParam.bDescending;
    }
    // The -1 makes SortItems use the column and direction just stored.
    SortItems(-1, 0);
    return 0;
}

LRESULT CVyListView::OnSelectAllClick(WPARAM, LPARAM)
{
    SelectAllItems();
    return 0;
}

int CVyListView::IsOwnNotification(LPARAM nmhdr)
{
    return vyview::IsFrom(*this, nmhdr) ? 1 : 0;
}
