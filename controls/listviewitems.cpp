// CVyListView's columns, rows, states and selection: the control's messages with the view's defaults.
#include "listview.h"
#include "internal/listviewrows.h"

#include "internal/viewupdate.h"
#include "../system/lang.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// Counts places, the closing null included: ReadCellText starts with this many and grows, while
// GetItemText stops at them and so returns at most 259 characters.
const int kTextChars = 260;             // the control's customary text buffer
const int kDefaultColumnWidth = 100;

// The masks are unsigned, so a caller's -1 arrives as 0xFFFFFFFF. The signed cast makes it
// negative again, and InsertItem takes that as a request for its default masks.
bool IsNegative(UINT value)
{
    return static_cast<int>(value) < 0;
}

// The extended hit tests write the whole record, group included: they get one of full size.
int SendHitTest(HWND hWnd, UINT msg, LVHITTESTINFO* pInfo)
{
    if (!pInfo)
        return -1;
    // The copy carries the caller's point in, and the WPARAM of -1 asks the control for the
    // subitem and group as well as the row.
    LVHITTESTINFO full = *pInfo;
    int nItem = static_cast<int>(::SendMessageW(hWnd, msg, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(&full)));
    *pInfo = full;
    return nItem;
}

}

namespace vylistview {

// Returns a pointer into buf, not a string of its own: the next call with the same buffer
// overwrites or reallocates it, so the text must be used or copied before then. A buffer already
// grown for a long cell keeps its size for the cells after it.
const wchar_t* ReadCellText(HWND hWnd, int item, int column, std::vector<wchar_t>& buf)
{
    if (buf.size() < static_cast<size_t>(kTextChars))
        buf.assign(kTextChars, L'\0');
    for (;;) {
        LVITEMW lvi = LVITEMW();
        lvi.iSubItem = column;
        lvi.pszText = buf.data();
        lvi.cchTextMax = static_cast<int>(buf.size());
        buf[0] = L'\0';
        LRESULT n = ::SendMessageW(hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                   reinterpret_cast<LPARAM>(&lvi));
        // A negative answer counts as an empty text; cast to size_t unchanged it would become a
        // huge index.
        if (n < 0)
            n = 0;
        // A text that fills the buffer may have been cut, so a length passes only with a place to
        // spare. In 260 places 258 characters are accepted (259 < 260), while 259 double the
        // buffer to 520 and the cell is read again.
        if (static_cast<size_t>(n) + 1 < buf.size()) {
            buf[static_cast<size_t>(n)] = L'\0';
            return buf.data();
        }
        buf.assign(buf.size() * 2, L'\0');
    }
}

// The buffer ends with this call, so the text is copied into the returned string. Loops over many
// cells do better with the other form, which reuses one buffer.
std::wstring ReadCellText(HWND hWnd, int item, int column)
{
    std::vector<wchar_t> buf;
    return ReadCellText(hWnd, item, column, buf);
}

}

int CVyListView::DeleteItem(int item)
{
    return static_cast<int>(SendMessageW(LVM_DELETEITEM, static_cast<WPARAM>(item), 0));
}

// Writes into the caller's structure: the mask is replaced whole, and a negative subitem, width or
// text size gives way to its default. Returns the new column's index, or -1 on failure.
int CVyListView::InsertColumn(LVCOLUMNW* pColumn)
{
    if (!pColumn)
        return -1;
    pColumn->mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // The subitem also serves as the insert position below. With three columns present, 0 to 2, a
    // negative value becomes 3 and the column goes in last.
    if (pColumn->iSubItem < 0)
        pColumn->iSubItem = GetColumnCount();
    if (pColumn->cx < 0)
        pColumn->cx = kDefaultColumnWidth;
    if (pColumn->cchTextMax < 0)
        pColumn->cchTextMax = kTextChars;
    return static_cast<int>(SendMessageW(LVM_INSERTCOLUMNW, static_cast<WPARAM>(pColumn->iSubItem),
                                         reinterpret_cast<LPARAM>(pColumn)));
}

int CVyListView::InsertColumn(UINT uTextId, int cx, int fmt)
{
    return InsertColumn(CVyString(g_Lang.Load(uTextId, "String")), cx, fmt);
}

int CVyListView::InsertColumn(const CVyString& text, int cx, int fmt)
{
    LVCOLUMNW col = LVCOLUMNW();
    col.fmt = fmt;
    col.cx = cx;
    col.pszText = text.GetBuffer();
    // Both -1 values ask the descriptor form for its defaults: 260 for the text size and the place
    // after the last column. A negative cx passes through and becomes 100 there.
    col.cchTextMax = -1;
    col.iSubItem = -1;
    return InsertColumn(&col);
}

// The width is read first because it is written back together with the new text. A column that
// cannot be read ends the call with 0 and nothing changed.
int CVyListView::SetColumnText(int column, UINT uTextId)
{
    LVCOLUMNW col = LVCOLUMNW();
    col.mask = LVCF_WIDTH | LVCF_SUBITEM;
    if (!GetColumn(column, &col))
        return 0;
    CVyString text(g_Lang.Load(uTextId, "String"));
    col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.pszText = text.GetBuffer();
    return SetColumn(column, &col);
}

int CVyListView::GetColumn(int column, LVCOLUMNW* pColumn)
{
    if (!pColumn)
        return 0;
    return static_cast<int>(SendMessageW(LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                                         reinterpret_cast<LPARAM>(pColumn)));
}

int CVyListView::SetColumn(int column, const LVCOLUMNW* pColumn)
{
    if (!pColumn)
        return 0;
    return static_cast<int>(SendMessageW(LVM_SETCOLUMNW, static_cast<WPARAM>(column),
                                         reinterpret_cast<LPARAM>(pColumn)));
}

// A column that cannot be read gives 0, the same value as LVCFMT_LEFT.
int CVyListView::GetColumnFmt(int column)
{
    LVCOLUMNW col = LVCOLUMNW();
    col.mask = LVCF_FMT;
    return GetColumn(column, &col) ? col.fmt : 0;
}

int CVyListView::GetColumnWidth(int column)
{
    return static_cast<int>(SendMessageW(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

HWND CVyListView::GetHeader()
{
    return reinterpret_cast<HWND>(SendMessageW(LVM_GETHEADER, 0, 0));
}

// The list view has no column count message of its own, so its header is asked. No header, or the
// header's -1 for failure, counts as no columns.
int CVyListView::GetColumnCount()
{
    HWND hHeader = GetHeader();
    if (!hHeader)
        return 0;
    int n = static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0));
    return n < 0 ? 0 : n;
}

// Rows are filled by the ten thousand: their messages go straight to the control's procedure, as
// the view's own procedure would only hand them on.
int CVyListView::InsertItem(LVITEMW* pItem)
{
    if (!pItem)
        return -1;
    // Tested through the sign, so a mask of 0 is kept as it stands and the row gets no image or
    // data.
    if (IsNegative(pItem->mask))
        pItem->mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    if (IsNegative(pItem->stateMask))
        pItem->stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
    if (pItem->iItem < 0)
        pItem->iItem = GetItemCount();
    pItem->iSubItem = 0;
    // Whatever text the caller put in the structure is dropped and the row starts blank. The forms
    // that take a text therefore send the insert message themselves instead of calling this one.
    pItem->pszText = nullptr;
    pItem->cchTextMax = kTextChars;
    return static_cast<int>(DefWndProc(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

// An index past the end appends, so the row count need not be asked first.
int CVyListView::AppendBlank()
{
    LVITEMW lvi = LVITEMW();
    lvi.iItem = INT_MAX;
    // The zeroed masks are not negative, so InsertItem leaves them alone and just the position
    // counts.
    return InsertItem(&lvi);
}

// The zeroed iItem is a valid index, not a request to append, so the blank row goes in at index 0
// and the others move down.
int CVyListView::AppendBlankTop()
{
    LVITEMW lvi = LVITEMW();
    return InsertItem(&lvi);
}

// The text goes in with the row: set afterwards it would cost a message and two change notices.
int CVyListView::InsertItem(const wchar_t* text)
{
    LVITEMW lvi = LVITEMW();
    lvi.mask = LVIF_TEXT;
    lvi.iItem = INT_MAX;
    // LVITEMW has one non-const pointer for reading and writing texts; an insert only reads it,
    // hence the cast.
    lvi.pszText = const_cast<wchar_t*>(text);
    return static_cast<int>(DefWndProc(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
}

int CVyListView::InsertItem(const wchar_t* text, LPARAM data)
{
    LVITEMW lvi = LVITEMW();
    lvi.mask = LVIF_TEXT | LVIF_PARAM;
    lvi.iItem = INT_MAX;
    lvi.pszText = const_cast<wchar_t*>(text);
    lvi.lParam = data;
    return static_cast<int>(DefWndProc(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
}

int CVyListView::SetItemText(int item, int column, const wchar_t* text)
{
    LVITEMW lvi = LVITEMW();
    lvi.iSubItem = column;
    lvi.pszText = const_cast<wchar_t*>(text);
    return static_cast<int>(DefWndProc(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi)));
}

int CVyListView::SetItemText(int item, const wchar_t* text)
{
    return SetItemText(item, 0, text);
}

// "Current" means the last row by index, not the focused or selected one: with five rows it is row
// 4. When rows are appended, the cells of one must be filled before the next is added.
int CVyListView::SetCurrentItemText(const wchar_t* text)
{
    return SetItemText(GetItemCount() - 1, 0, text);
}

int CVyListView::SetCurrentItemText(int column, const wchar_t* text)
{
    return SetItemText(GetItemCount() - 1, column, text);
}

// One read into a fixed buffer, so a longer text comes back cut; ReadCellText returns it whole.
CVyString CVyListView::GetItemText(int item, int column)
{
    wchar_t buf[kTextChars] = L"";
    LVITEMW lvi = LVITEMW();
    lvi.iSubItem = column;
    lvi.pszText = buf;
    lvi.cchTextMax = kTextChars;
    SendMessageW(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
    buf[kTextChars - 1] = L'\0';
    return CVyString(buf);
}

// A negative index leaves the row already named in pItem->iItem. The caller sets the mask and, for
// a text, the buffer and its size.
int CVyListView::GetItem(LVITEMW* pItem, int index)
{
    if (!pItem)
        return 0;
    if (index >= 0)
        pItem->iItem = index;
    return static_cast<int>(SendMessageW(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CVyListView::SetItem(LVITEMW* pItem)
{
    if (!pItem)
        return 0;
    // Resets the caller's subitem so that the row itself is set; texts of the other columns go
    // through SetItemText.
    pItem->iSubItem = 0;
    return static_cast<int>(SendMessageW(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

// Returns 0 for a row that cannot be read as well as for one whose data is 0.
LPARAM CVyListView::GetItemParam(int item)
{
    LVITEMW lvi = LVITEMW();
    lvi.mask = LVIF_PARAM;
    return GetItem(&lvi, item) ? lvi.lParam : 0;
}

// Set while filling, so straight to the control's procedure; the control refuses a row it lacks.
int CVyListView::SetItemParam(int item, LPARAM data)
{
    if (item < 0)
        return 0;
    LVITEMW lvi = LVITEMW();
    lvi.mask = LVIF_PARAM;
    lvi.iItem = item;
    lvi.lParam = data;
    return static_cast<int>(DefWndProc(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
}

int CVyListView::SetItemImage(int item, int image)
{
    if (item < 0)
        return 0;
    LVITEMW lvi = LVITEMW();
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = item;
    lvi.iImage = image;
    return static_cast<int>(DefWndProc(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
}

// The start of -1 puts the search before row 0. If several rows hold the same data the first one
// is returned, and with no match -1.
int CVyListView::GetItemIndex(LPARAM data)
{
    LVFINDINFOW fi = LVFINDINFOW();
    fi.flags = LVFI_PARAM;
    fi.lParam = data;
    return static_cast<int>(SendMessageW(LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(&fi)));
}

// Compares whole texts, so a cell longer than GetItemText returns is still found; one buffer serves
// every row.
int CVyListView::FindItem(const wchar_t* text, int column)
{
    int nCount = GetItemCount();
    if (nCount <= 0 || !text)
        return -1;
    std::vector<wchar_t> buf;
    for (int i = 0; i < nCount; ++i) {
        // The comparison ignores case, so "Abc" finds "abc", and the first matching row wins.
        if (::lstrcmpiW(vylistview::ReadCellText(m_hWnd, i, column, buf), text) == 0)
            return i;
    }
    return -1;
}

int CVyListView::GetItemCount()
{
    return static_cast<int>(SendMessageW(LVM_GETITEMCOUNT, 0, 0));
}

int CVyListView::DeleteAllItems()
{
    return static_cast<int>(SendMessageW(LVM_DELETEALLITEMS, 0, 0));
}

int CVyListView::RedrawItems(int first, int last)
{
    // A last of -1 means one row: (5, -1) redraws row 5 alone.
    if (last == -1)
        last = first;
    return static_cast<int>(SendMessageW(LVM_REDRAWITEMS, static_cast<WPARAM>(first),
                                         static_cast<LPARAM>(last)));
}

RECT CVyListView::GetItemRect(int item, int code)
{
    RECT rc = RECT();
    // The message reads the wanted part of the row, an LVIR_ code, from left and then overwrites
    // the rectangle with the answer.
    rc.left = code;
    // On failure the rectangle is cleared, since left would otherwise still hold the code and pass
    // for a coordinate.
    if (!SendMessageW(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc)))
        rc = RECT();
    return rc;
}

RECT CVyListView::GetSubItemRect(int item, int subItem, int code)
{
    RECT rc = RECT();
    // Here two inputs travel in the rectangle: the column in top and the part in left.
    rc.top = subItem;
    rc.left = code;
    if (!SendMessageW(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc)))
        rc = RECT();
    return rc;
}

COLORREF CVyListView::GetBkColor()
{
    return static_cast<COLORREF>(SendMessageW(LVM_GETBKCOLOR, 0, 0));
}

int CVyListView::HitTest(LVHITTESTINFO* pInfo)
{
    return SendHitTest(m_hWnd, LVM_HITTEST, pInfo);
}

int CVyListView::SubItemHitTest(LVHITTESTINFO* pInfo)
{
    return SendHitTest(m_hWnd, LVM_SUBITEMHITTEST, pInfo);
}

int CVyListView::GetSelectionMark()
{
    return static_cast<int>(SendMessageW(LVM_GETSELECTIONMARK, 0, 0));
}

int CVyListView::SetSelectionMark(int item)
{
    return static_cast<int>(SendMessageW(LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(item)));
}

int CVyListView::GetSelectedCount()
{
    return static_cast<int>(SendMessageW(LVM_GETSELECTEDCOUNT, 0, 0));
}

int CVyListView::SetHotItem(int item)
{
    return static_cast<int>(SendMessageW(LVM_SETHOTITEM, static_cast<WPARAM>(item), 0));
}

UINT CVyListView::GetItemState(int item, UINT mask)
{
    // The control is asked for every state in kAllStates and the answer is cut to mask here, so a
    // bit outside kAllStates reads as 0.
    return static_cast<UINT>(SendMessageW(LVM_GETITEMSTATE, static_cast<WPARAM>(item), vylistview::kAllStates)) & mask;
}

// Changes only the bits named in mask: state 0 with LVIS_SELECTED unselects a row and leaves its
// focus alone. Item -1 addresses every row at once.
int CVyListView::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMW lvi = LVITEMW();
    lvi.state = state;
    lvi.stateMask = mask;
    return static_cast<int>(SendMessageW(LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                                         reinterpret_cast<LPARAM>(&lvi)));
}

// The search begins after start, so -1 includes row 0; the result is -1 when no further row
// matches. Only the low 16 bits of flags are sent.
int CVyListView::GetNextItem(int start, UINT flags)
{
    return static_cast<int>(SendMessageW(LVM_GETNEXTITEM, static_cast<WPARAM>(start),
                                         MAKELPARAM(LOWORD(flags), 0)));
}

int CVyListView::GetFocusedItem()
{
    return GetNextItem(-1, LVNI_FOCUSED);
}

int CVyListView::SelectItem(int item)
{
    return SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
}

int CVyListView::UnselectItem(int item)
{
    return SetItemState(item, 0, LVIS_SELECTED);
}

int CVyListView::IsSelected(int item)
{
    return GetItemState(item, LVIS_SELECTED) ? 1 : 0;
}

// One message for every row; a single-selection list refuses it and takes the rows one by one.
void CVyListView::SelectAllItems()
{
    vyview::UpdateScope update(*this);
    if (SelectItem(-1))
        return;
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i)
        SelectItem(i);
}

int CVyListView::SetItemFocused(int item)
{
    return SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
}

int CVyListView::SetItemHilited(int item)
{
    return SetItemState(item, LVIS_DROPHILITED, LVIS_DROPHILITED);
}

// The control finds the marked rows itself: usually one, so no row-by-row walk.
void CVyListView::ClearAllHilitedStates()
{
    // Each search goes on after the row just cleared, so the loop moves forward and ends at -1.
    for (int i = GetNextItem(-1, LVNI_DROPHILITED); i >= 0; i = GetNextItem(i, LVNI_DROPHILITED))
        SetItemState(i, 0, LVIS_DROPHILITED);
}
