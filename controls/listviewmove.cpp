// CVyListView's row moves: exchanges, and a row taken to either end at once.
#include "listview.h"
#include "internal/listviewrows.h"

#include "internal/viewupdate.h"

#include <string>
#include <vector>

namespace {

using vylistview::kAllStates;
using vylistview::ReadCellText;

// A row exchange carries every state but the focus, which the moved row takes afterwards.
const UINT kCarriedStates = kAllStates & ~static_cast<UINT>(LVIS_FOCUSED);

// While alive, notes whether the control asked its parent for a text or an image: what it asks for
// is a callback of the host's, to be moved as a callback and not as the answer. A hook sees the
// request whether or not the host passes it on to the view.
class CallbackWatch {
public:
    explicit CallbackWatch(HWND hWnd)
        : m_hWnd(hWnd), m_uAsked(0), m_pOuter(s_pCurrent),
          m_hHook(::SetWindowsHookExW(WH_CALLWNDPROC, HookBus, nullptr, ::GetCurrentThreadId()))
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
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static CallbackWatch* s_pCurrent;
    HWND m_hWnd;
    UINT m_uAsked;
    CallbackWatch* m_pOuter;
    HHOOK m_hHook;
};

CallbackWatch* CallbackWatch::s_pCurrent = nullptr;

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
