#include "listview.h"

#include "viewmenu.h"
#include "viewupdate.h"
#include "../system/lang.h"

#include <climits>
#include <string>
#include <vector>

namespace {

const UINT kCmdSelectAll = 32004;       // "Select All"
const UINT kCmdMoveDown = 32097;        // "Move down"
const UINT kCmdMoveToBottom = 32098;    // "Move to bottom"
const UINT kCmdMoveToTop = 32099;       // "Move to top"
const UINT kCmdMoveUp = 32100;          // "Move up"

const int kTextChars = 260;             // the control's customary text buffer
const int kDefaultColumnWidth = 100;
const int kSmallIconSize = 16;
const int kBigIconSize = 32;

// Wine ignores the state mask when it reports a row's state: ask for every bit, mask here.
const UINT kAllStates = 0xFFFF;
// A row exchange carries every state but the focus, which the moved row takes afterwards.
const UINT kCarriedStates = kAllStates & ~static_cast<UINT>(LVIS_FOCUSED);

const DWORD kViewStyles = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
const DWORD kViewExStyles = LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT |
                            LVS_EX_INFOTIP;

bool IsNegative(UINT value)
{
    return static_cast<int>(value) < 0;
}

// The whole text of a cell, however long: the buffer doubles until the text fits.
std::wstring ReadCellText(HWND hWnd, int item, int column)
{
    std::vector<wchar_t> buf(kTextChars);
    for (;;) {
        LVITEMW lvi = LVITEMW();
        lvi.iSubItem = column;
        lvi.pszText = buf.data();
        lvi.cchTextMax = static_cast<int>(buf.size());
        buf[0] = L'\0';
        LRESULT n = ::SendMessageW(hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                   reinterpret_cast<LPARAM>(&lvi));
        if (n < 0)
            n = 0;
        if (static_cast<size_t>(n) + 1 < buf.size())
            return std::wstring(buf.data(), static_cast<size_t>(n));
        buf.assign(buf.size() * 2, L'\0');
    }
}

// While alive, notes whether the control asked its parent for a text or an image: what it asks for
// is a callback of the host's, to be moved as a callback and not as the answer. A hook sees the
// request whether or not the host passes it on to the view.
class CallbackWatch {
public:
    explicit CallbackWatch(HWND hWnd)
        : m_hWnd(hWnd), m_uAsked(0), m_pOuter(s_pCurrent),
          m_hHook(::SetWindowsHookExW(WH_CALLWNDPROC, HookBus, NULL, ::GetCurrentThreadId()))
    {
        s_pCurrent = this;
    }
    ~CallbackWatch()
    {
        if (m_hHook)
            ::UnhookWindowsHookEx(m_hHook);
        s_pCurrent = m_pOuter;
    }
    CallbackWatch(const CallbackWatch&) = delete;
    CallbackWatch& operator=(const CallbackWatch&) = delete;

    // The LVIF_TEXT and LVIF_IMAGE requests since the last call.
    UINT TakeAsked()
    {
        UINT uAsked = m_uAsked;
        m_uAsked = 0;
        return uAsked;
    }

private:
    static LRESULT CALLBACK HookBus(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        CallbackWatch* pWatch = s_pCurrent;
        if (code == HC_ACTION && pWatch && pMsg && pMsg->message == WM_NOTIFY && pMsg->lParam) {
            const NMLVDISPINFOW* pInfo = reinterpret_cast<const NMLVDISPINFOW*>(pMsg->lParam);
            if (pInfo->hdr.hwndFrom == pWatch->m_hWnd && pInfo->hdr.code == static_cast<UINT>(LVN_GETDISPINFOW))
                pWatch->m_uAsked |= pInfo->item.mask & (LVIF_TEXT | LVIF_IMAGE);
        }
        return ::CallNextHookEx(NULL, code, wParam, lParam);
    }

    static CallbackWatch* s_pCurrent;
    HWND m_hWnd;
    UINT m_uAsked;
    CallbackWatch* m_pOuter;
    HHOOK m_hHook;
};

CallbackWatch* CallbackWatch::s_pCurrent = NULL;

// What a row move carries: column 0's image, data and state, and the text of every column; a
// text or image the host supplies stays the host's to supply.
struct RowCopy {
    LVITEMW item;
    std::vector<std::wstring> texts;
    std::vector<bool> textCallbacks;
};

RowCopy ReadRow(HWND hWnd, int row, int nColumns, CallbackWatch& watch)
{
    RowCopy copy;
    copy.item = LVITEMW();
    copy.item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    copy.item.iItem = row;
    copy.item.stateMask = kAllStates;
    watch.TakeAsked();
    ::SendMessageW(hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&copy.item));
    if (watch.TakeAsked() & LVIF_IMAGE)
        copy.item.iImage = I_IMAGECALLBACK;
    for (int c = 0; c < nColumns; ++c) {
        copy.texts.push_back(ReadCellText(hWnd, row, c));
        copy.textCallbacks.push_back((watch.TakeAsked() & LVIF_TEXT) != 0);
    }
    return copy;
}

wchar_t* CellTextParam(RowCopy& copy, size_t column)
{
    return copy.textCallbacks[column] ? LPSTR_TEXTCALLBACKW : &copy.texts[column][0];
}

void WriteRow(HWND hWnd, int row, RowCopy& copy)
{
    LVITEMW lvi = copy.item;
    lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    lvi.iItem = row;
    lvi.iSubItem = 0;
    lvi.pszText = CellTextParam(copy, 0);
    lvi.state &= kCarriedStates;
    lvi.stateMask = kCarriedStates;
    ::SendMessageW(hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&lvi));
    for (size_t c = 1; c < copy.texts.size(); ++c) {
        LVITEMW sub = LVITEMW();
        sub.iSubItem = static_cast<int>(c);
        sub.pszText = CellTextParam(copy, c);
        ::SendMessageW(hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
}

int ColumnsOf(CVyListView& view)
{
    int nColumns = view.GetColumnCount();
    return nColumns < 1 ? 1 : nColumns;
}

// Moving one row to an end through the control's own sort: the moved row's key is below (or
// above) every other, which all share one key, and the control's sort keeps equal rows in their
// order. Items keep everything they hold, callbacks included.
struct RotateKey {
    LPARAM moved;
    int movedKey;       // 0 to the top, 2 to the bottom; every other row 1
};

int CALLBACK RotateCompareBus(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const RotateKey* pKey = reinterpret_cast<const RotateKey*>(sortParam);
    int key1 = data1 == pKey->moved ? pKey->movedKey : 1;
    int key2 = data2 == pKey->moved ? pKey->movedKey : 1;
    return key1 - key2;
}

int FindData(HWND hWnd, int after, LPARAM data)
{
    LVFINDINFOW fi = LVFINDINFOW();
    fi.flags = LVFI_PARAM;
    fi.lParam = data;
    return static_cast<int>(::SendMessageW(hWnd, LVM_FINDITEMW, static_cast<WPARAM>(after),
                                           reinterpret_cast<LPARAM>(&fi)));
}

// Only a row whose item data no other row holds can be told apart by the sort.
bool RotateBySort(CVyListView& view, int from, int to)
{
    LPARAM data = view.GetItemParam(from);
    if (FindData(view.m_hWnd, -1, data) != from || FindData(view.m_hWnd, from, data) != -1)
        return false;
    RotateKey key = {data, to == 0 ? 0 : 2};
    view.SendMessageW(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(RotateCompareBus));
    return view.GetItemParam(to) == data;
}

// Row by row: each row passed takes its neighbour's place and loses its selection.
void RotateByCopies(CVyListView& view, int from, int to)
{
    int nColumns = ColumnsOf(view);
    CallbackWatch watch(view.m_hWnd);
    RowCopy moved = ReadRow(view.m_hWnd, from, nColumns, watch);
    int step = from > to ? -1 : 1;
    for (int i = from; i != to; i += step) {
        RowCopy next = ReadRow(view.m_hWnd, i + step, nColumns, watch);
        next.item.state &= ~static_cast<UINT>(LVIS_SELECTED);
        WriteRow(view.m_hWnd, i, next);
    }
    WriteRow(view.m_hWnd, to, moved);
}

// Rows first to last lose their selection; the control finds the selected ones itself.
void UnselectRows(CVyListView& view, int first, int last)
{
    for (int i = view.GetNextItem(first - 1, LVNI_SELECTED); i >= 0 && i <= last;
         i = view.GetNextItem(i, LVNI_SELECTED))
        view.UnselectItem(i);
}

// The sorted column's header shows the direction; the others show none.
void ShowSortArrow(HWND hHeader, int column, int bDescending)
{
    int nItems = static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nItems; ++i) {
        HDITEMW hdi = HDITEMW();
        hdi.mask = HDI_FORMAT;
        if (!::SendMessageW(hHeader, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hdi)))
            continue;
        int fmt = hdi.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            fmt |= bDescending ? HDF_SORTDOWN : HDF_SORTUP;
        if (fmt == hdi.fmt)
            continue;
        hdi.fmt = fmt;
        ::SendMessageW(hHeader, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hdi));
    }
}

// A list made again replaces the one made before: where the control showed the former, it shows
// the new one before the former goes.
void RenewImageList(HWND hWnd, CVyImageList& il, WPARAM which, HINSTANCE hInst, int size)
{
    CVyImageList former(il);
    il.Create(hInst, size);
    if (!former.m_hIL || former.m_bSysIL)
        return;
    LRESULT shown = ::SendMessageW(hWnd, LVM_GETIMAGELIST, which, 0);
    if (shown == reinterpret_cast<LRESULT>(former.m_hIL))
        ::SendMessageW(hWnd, LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(il.m_hIL));
    former.DestroyIL();
}

// The extended hit tests write the whole record, group included: they get one of full size.
int SendHitTest(HWND hWnd, UINT msg, LVHITTESTINFO* pInfo)
{
    if (!pInfo)
        return -1;
    LVHITTESTINFO full = *pInfo;
    int nItem = static_cast<int>(::SendMessageW(hWnd, msg, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(&full)));
    *pInfo = full;
    return nItem;
}

}

LISTVIEW_CREATE::LISTVIEW_CREATE()
    : bBigImageList(0)
{
}

void LISTVIEW_CREATE::Clear()
{
    WND_CREATE::Clear();
    bBigImageList = 0;
}

LV_SORT_PARAM::LV_SORT_PARAM()
    : pListView(NULL), nColumn(0), bDescending(0)
{
}

void LV_SORT_PARAM::Clear()
{
    pListView = NULL;
    nColumn = 0;
    bDescending = 0;
}

CVyListView::CVyListView()
    : m_bBigImageList(0)
{
    m_sortParam.pListView = this;
}

// A sort context naming the original would sort the copy's rows through the original's object.
CVyListView::CVyListView(const CVyListView& other)
    : CVyWinControl(other), m_ilSmall(other.m_ilSmall), m_ilBig(other.m_ilBig),
      m_bBigImageList(other.m_bBigImageList), m_sortParam(other.m_sortParam)
{
    m_sortParam.pListView = this;
}

CVyListView::~CVyListView()
{
}

CVyListView& CVyListView::operator=(const CVyListView& other)
{
    CVyWinControl::operator=(other);
    m_ilSmall = other.m_ilSmall;
    m_ilBig = other.m_ilBig;
    m_bBigImageList = other.m_bBigImageList;
    m_sortParam = other.m_sortParam;
    m_sortParam.pListView = this;
    return *this;
}

HWND CVyListView::Create(void* desc)
{
    if (!desc)
        return NULL;
    LISTVIEW_CREATE* pc = static_cast<LISTVIEW_CREATE*>(desc);
    pc->dwStyle |= kViewStyles;
    pc->dwExStyle |= WS_EX_CLIENTEDGE;
    pc->lpszSuperClass = WC_LISTVIEWW;
    pc->lpszClassName = L"vy_wc_listview";
    m_bBigImageList = pc->bBigImageList;
    return CVyWinControl::Create(desc);
}

void CVyListView::Build()
{
    SendMessageW(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kViewExStyles);
    RenewImageList(m_hWnd, m_ilSmall, LVSIL_SMALL, m_hInst, kSmallIconSize);
    if (m_bBigImageList)
        RenewImageList(m_hWnd, m_ilBig, LVSIL_NORMAL, m_hInst, kBigIconSize);
}

LRESULT CVyListView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && IsOwnNotification(lParam)) {
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case LVN_COLUMNCLICK:
            return OnColumnClick(wParam, lParam);
        case LVN_ITEMCHANGED:
            return OnItemChanged(wParam, lParam);
        case NM_RCLICK:
            return vyview::RClickAnswer(*this, OnRClick(wParam, lParam));
        case NM_CLICK:
            return OnClick(wParam, lParam);
        }
    } else if (msg == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case kCmdSelectAll:
            return OnSelectAllClick(wParam, lParam);
        case kCmdMoveToTop:
            return OnMoveToTopClick(wParam, lParam);
        case kCmdMoveUp:
            return OnMoveUpClick(wParam, lParam);
        case kCmdMoveDown:
            return OnMoveDownClick(wParam, lParam);
        case kCmdMoveToBottom:
            return OnMoveToBottomClick(wParam, lParam);
        }
    } else if (msg == WM_DESTROY) {
        ReleaseImageLists();
        vyview::ForgetUpdates(m_hWnd);
    } else if (msg == WM_SETREDRAW) {
        vyview::NoteHostRedraw(m_hWnd, wParam);
    }
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

void CVyListView::RefreshItem(int, void*)
{
}

int CVyListView::DeleteItem(int item)
{
    return static_cast<int>(SendMessageW(LVM_DELETEITEM, static_cast<WPARAM>(item), 0));
}

int CVyListView::CompareFunc(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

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

HWND CVyListView::Create(HWND hParent, int x, int y, int cx, int cy)
{
    LISTVIEW_CREATE lc;
    lc.hParent = hParent;
    lc.x = x;
    lc.y = y;
    lc.cx = cx;
    lc.cy = cy;
    return Create(&lc);
}

void CVyListView::SetImageList()
{
    SetImageListSmall();
    if (m_bBigImageList)
        SetImageListBig();
}

void CVyListView::SetImageListSmall()
{
    SendMessageW(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_ilSmall.m_hIL));
}

void CVyListView::SetImageListBig()
{
    SendMessageW(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_ilBig.m_hIL));
}

int CVyListView::InsertColumn(LVCOLUMNW* pColumn)
{
    if (!pColumn)
        return -1;
    pColumn->mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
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
    col.cchTextMax = -1;
    col.iSubItem = -1;
    return InsertColumn(&col);
}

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
    if (IsNegative(pItem->mask))
        pItem->mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    if (IsNegative(pItem->stateMask))
        pItem->stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
    if (pItem->iItem < 0)
        pItem->iItem = GetItemCount();
    pItem->iSubItem = 0;
    pItem->pszText = NULL;
    pItem->cchTextMax = kTextChars;
    return static_cast<int>(DefWndProc(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

// An index past the end appends, so the row count need not be asked first.
int CVyListView::AppendBlank()
{
    LVITEMW lvi = LVITEMW();
    lvi.iItem = INT_MAX;
    return InsertItem(&lvi);
}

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
    lvi.pszText = const_cast<wchar_t*>(text);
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

int CVyListView::SetCurrentItemText(const wchar_t* text)
{
    return SetItemText(GetItemCount() - 1, 0, text);
}

int CVyListView::SetCurrentItemText(int column, const wchar_t* text)
{
    return SetItemText(GetItemCount() - 1, column, text);
}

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
    pItem->iSubItem = 0;
    return static_cast<int>(SendMessageW(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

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

int CVyListView::GetItemIndex(LPARAM data)
{
    LVFINDINFOW fi = LVFINDINFOW();
    fi.flags = LVFI_PARAM;
    fi.lParam = data;
    return static_cast<int>(SendMessageW(LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(&fi)));
}

// Compares whole texts, so a cell longer than GetItemText returns is still found.
int CVyListView::FindItem(const wchar_t* text, int column)
{
    int nCount = GetItemCount();
    if (nCount <= 0 || !text)
        return -1;
    for (int i = 0; i < nCount; ++i) {
        if (::lstrcmpiW(ReadCellText(m_hWnd, i, column).c_str(), text) == 0)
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
    if (last == -1)
        last = first;
    return static_cast<int>(SendMessageW(LVM_REDRAWITEMS, static_cast<WPARAM>(first),
                                         static_cast<LPARAM>(last)));
}

RECT CVyListView::GetItemRect(int item, int code)
{
    RECT rc = RECT();
    rc.left = code;
    if (!SendMessageW(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc)))
        rc = RECT();
    return rc;
}

RECT CVyListView::GetSubItemRect(int item, int subItem, int code)
{
    RECT rc = RECT();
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
    return static_cast<UINT>(SendMessageW(LVM_GETITEMSTATE, static_cast<WPARAM>(item), kAllStates)) & mask;
}

int CVyListView::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMW lvi = LVITEMW();
    lvi.state = state;
    lvi.stateMask = mask;
    return static_cast<int>(SendMessageW(LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                                         reinterpret_cast<LPARAM>(&lvi)));
}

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
    for (int i = GetNextItem(-1, LVNI_DROPHILITED); i >= 0; i = GetNextItem(i, LVNI_DROPHILITED))
        SetItemState(i, 0, LVIS_DROPHILITED);
}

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

int CALLBACK CVyListView::CompareFuncBus(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const LV_SORT_PARAM* pSort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
    if (!pSort || !pSort->pListView)
        return 0;
    return pSort->pListView->CompareFunc(data1, data2, sortParam);
}

// Exchanges the two rows in place.
void CVyListView::MoveItemTo(int from, int to)
{
    int nCount = GetItemCount();
    if (nCount < 2 || from == to || from < 0 || to < 0 || from >= nCount || to >= nCount)
        return;
    int nColumns = ColumnsOf(*this);
    CallbackWatch watch(m_hWnd);
    RowCopy rowFrom = ReadRow(m_hWnd, from, nColumns, watch);
    RowCopy rowTo = ReadRow(m_hWnd, to, nColumns, watch);
    WriteRow(m_hWnd, to, rowFrom);
    WriteRow(m_hWnd, from, rowTo);
    UnselectItem(from);
    SetItemFocused(to);
}

void CVyListView::MoveItemUp(int item)
{
    if (item > 0)
        MoveItemTo(item, item - 1);
}

void CVyListView::MoveItemDown(int item)
{
    if (item >= 0 && item < GetItemCount() - 1)
        MoveItemTo(item, item + 1);
}

// What a run of exchanges with the neighbour leaves, reached at once: the rows passed move one
// place on and lose their selection, the moved row keeps its own and takes the focus.
void CVyListView::MoveItemToTop(int item)
{
    if (item < 1 || item >= GetItemCount())
        return;
    vyview::UpdateScope update(*this);
    if (!RotateBySort(*this, item, 0))
        RotateByCopies(*this, item, 0);
    UnselectRows(*this, 1, item);
    SetItemFocused(0);
}

void CVyListView::MoveItemToBottom(int item)
{
    int nLast = GetItemCount() - 1;
    if (item < 0 || item >= nLast)
        return;
    vyview::UpdateScope update(*this);
    if (!RotateBySort(*this, item, nLast))
        RotateByCopies(*this, item, nLast);
    UnselectRows(*this, item, nLast - 1);
    SetItemFocused(nLast);
}

void CVyListView::BeginUpdate()
{
    vyview::BeginUpdate(*this);
}

void CVyListView::EndUpdate()
{
    vyview::EndUpdate(*this);
}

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
    if (nColumn != m_sortParam.nColumn) {
        m_sortParam.nColumn = nColumn;
        m_sortParam.bDescending = 0;
    } else {
        m_sortParam.bDescending = !m_sortParam.bDescending;
    }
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

// With shared image lists the control never frees them: they are this object's. A control that
// does not share them frees the ones it shows, so of those only the handles are forgotten.
void CVyListView::ReleaseImageLists()
{
    bool bShared = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & LVS_SHAREIMAGELISTS) != 0;
    struct Slot { CVyImageList* pList; WPARAM which; } slots[] = {
        {&m_ilSmall, LVSIL_SMALL}, {&m_ilBig, LVSIL_NORMAL},
    };
    for (const Slot& slot : slots) {
        HIMAGELIST hShown = reinterpret_cast<HIMAGELIST>(SendMessageW(LVM_GETIMAGELIST, slot.which, 0));
        if (!bShared && slot.pList->m_hIL && slot.pList->m_hIL == hShown)
            slot.pList->m_hIL = NULL;
        else
            slot.pList->DestroyIL();
    }
}
