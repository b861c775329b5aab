// CVyListView's sorting: the virtual comparison through its trampoline, and the header's arrow.
#include "listview.h"

namespace {

// The sorted column's header shows the direction; the others show none.
void ShowSortArrow(HWND hHeader, int column, int bDescending)
{
    int nItems = static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nItems; ++i) {
        HDITEMW hdi = HDITEMW();
        hdi.mask = HDI_FORMAT;
        if (!::SendMessageW(hHeader, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hdi)))
            continue;
        // Clears both arrow bits and keeps the rest of the format, such as the alignment.
        int fmt = hdi.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            fmt |= bDescending ? HDF_SORTDOWN : HDF_SORTUP;
        // Writes back only a format that changed, which spares the other header items an update.
        if (fmt == hdi.fmt)
            continue;
        hdi.fmt = fmt;
        ::SendMessageW(hHeader, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hdi));
    }
}

}

// Calls every pair equal until a derived view overrides it. The first two arguments are the rows'
// item data, not their indices.
int CVyListView::CompareFunc(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

// A negative column repeats the sort with the stored column and direction; otherwise both are
// stored first, and OnColumnClick compares the next click with them.
int CVyListView::SortItems(int column, int bDescending)
{
    if (column > -1) {
        m_sortParam.nColumn = column;
        m_sortParam.bDescending = bDescending;
    }
    int result = static_cast<int>(SendMessageW(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&m_sortParam),
                                               reinterpret_cast<LPARAM>(CompareFuncBus)));
    HWND hHeader = GetHeader();
    if (hHeader)
        ShowSortArrow(hHeader, m_sortParam.nColumn, m_sortParam.bDescending);
    return result;
}

// The control calls back without an object, so the view is taken from the sort parameter; without
// one the rows count as equal.
int CALLBACK CVyListView::CompareFuncBus(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const LV_SORT_PARAM* pSort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
    if (!pSort || !pSort->pListView)
        return 0;
    return pSort->pListView->CompareFunc(data1, data2, sortParam);
}
