/*
 * Wraps the system's extended combo box and list box as window classes whose methods turn into
 * messages to the control. Creation fills a descriptor, hands it to the shared superclassing
 * helper, adds the style bits the class insists on and lets the base make the window. Items live
 * in the control itself, so counts, selections and texts are asked for afresh on each call. Both
 * classes read item text through one helper, which turns a missing selection or a failed message
 * into an empty string.
 */
#include "combobox.h"
#include "internal/ctlhelp.h"
#include "../system/internal/langtext.h"

namespace {

const int kRedrawBelow = 5;     // the parent's strip under the control a drop-down leaves dirty

// Fetches an item's text into a buffer sized from the length message: the text message itself
// takes no size.
CVyString ItemText(HWND hWnd, UINT lenMsg, UINT textMsg, int nIndex, LRESULT err)
{
    CVyString text;
    if (nIndex < 0)
        return text;
    LRESULT nLength = ::SendMessageW(hWnd, lenMsg, static_cast<WPARAM>(nIndex), 0);
    if (nLength == err || nLength <= 0)
        return text;
    text.New(static_cast<int>(nLength));
    // Terminated before the fetch, so the buffer reads as an empty string if the message writes
    // nothing.
    text.SetAt(0, L'\0');
    LRESULT nGot = ::SendMessageW(hWnd, textMsg, static_cast<WPARAM>(nIndex),
                                  reinterpret_cast<LPARAM>(text.GetBuffer()));
    if (nGot == err || nGot < 0)
        text.SetAt(0, L'\0');
    return text;
}

}

COMBOBOX_CREATE::COMBOBOX_CREATE() {}
void COMBOBOX_CREATE::Clear() { WND_CREATE::Clear(); }
LISTBOX_CREATE::LISTBOX_CREATE() {}
void LISTBOX_CREATE::Clear() { WND_CREATE::Clear(); }

CVyComboBox::CVyComboBox() : m_hCombo(nullptr), m_hEdit(nullptr)
{
}

CVyComboBox::~CVyComboBox() {}

HWND CVyComboBox::Create(void* desc)
{
    WND_CREATE* pc = vyctl::Superclass(desc, L"ComboBoxEx32", L"vy_wc_combobox");
    if (!pc)
        return nullptr;
    // The three combo types share two bits (simple 1, drop-down 2, list 3), so or-ing in 3 gives a
    // drop-down list whatever type the caller set.
    pc->dwStyle |= CBS_DROPDOWNLIST;
    HWND hWnd = CVyWinControl::Create(desc);
    if (!hWnd)
        return nullptr;
    // Only marks the area for a later paint; a parent without a wrapper object is left alone. A
    // bottom edge of 120 becomes 125.
    CVyWnd* pParent = FromHandle(m_hParent);
    if (pParent) {
        RECT rc = GetRectOut();
        rc.bottom += kRedrawBelow;
        pParent->Redraw(&rc, RDW_INVALIDATE);
    }
    return hWnd;
}

// The extended control forwards its inner combo box's commands to the parent itself: lifted
// here as well, each would reach the parent twice.
LRESULT CVyComboBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A zero lParam is a menu or accelerator command, with no sender to look up, and takes the
    // base's route.
    if (msg == WM_COMMAND && lParam && ::GetParent(reinterpret_cast<HWND>(lParam)) == m_hWnd)
        return DefWndProc(msg, wParam, lParam);
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyComboBox::Create(HWND hParent, int x, int y, int cx, int cy)
{
    COMBOBOX_CREATE cc;
    vyctl::Place(cc, hParent, x, y, nullptr);
    cc.cx = cx;
    cc.cy = cy;
    return Create(&cc);
}

HWND CVyComboBox::GetComboCtl()
{
    m_hCombo = reinterpret_cast<HWND>(SendMessageW(CBEM_GETCOMBOCONTROL, 0, 0));
    return m_hCombo;
}

HWND CVyComboBox::GetEdit()
{
    m_hEdit = reinterpret_cast<HWND>(SendMessageW(CBEM_GETEDITCONTROL, 0, 0));
    return m_hEdit;
}

int CVyComboBox::InsertItem(const COMBOBOXEXITEMW* pItem)
{
    if (!pItem)
        return -1;
    return static_cast<int>(SendMessageW(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

// Index -1 makes the control append. Null text becomes an empty string, so an item is still added.
int CVyComboBox::AddString(const wchar_t* text)
{
    COMBOBOXEXITEMW item = COMBOBOXEXITEMW();
    item.mask = CBEIF_TEXT;
    item.iItem = -1;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    return InsertItem(&item);
}

int CVyComboBox::SetString(int nIndex, UINT uTextId)
{
    // The named local keeps the text's buffer alive until the message has returned.
    CVyString text = vylang::Text(uTextId);
    COMBOBOXEXITEMW item = COMBOBOXEXITEMW();
    item.mask = CBEIF_TEXT;
    item.iItem = nIndex;
    item.pszText = text;
    return static_cast<int>(SendMessageW(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int CVyComboBox::SetItemParam(int nIndex, LONG_PTR lParam)
{
    COMBOBOXEXITEMW item = COMBOBOXEXITEMW();
    item.mask = CBEIF_LPARAM;
    item.iItem = nIndex;
    item.lParam = lParam;
    return static_cast<int>(SendMessageW(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

LONG_PTR CVyComboBox::GetItemParam(int nIndex)
{
    COMBOBOXEXITEMW item = COMBOBOXEXITEMW();
    item.mask = CBEIF_LPARAM;
    item.iItem = nIndex;
    // The control takes -1 as the item shown in its edit field, so negative indexes are stopped
    // before the message. A result of 0 can also be a stored value of 0.
    if (nIndex < 0 || !SendMessageW(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return 0;
    return item.lParam;
}

LONG_PTR CVyComboBox::GetCurSelItemParam()
{
    return GetItemParam(GetCurSel());
}

int CVyComboBox::GetCurSel()
{
    return static_cast<int>(SendMessageW(CB_GETCURSEL, 0, 0));
}

int CVyComboBox::SetCurSel(int nIndex)
{
    // Passing -1 clears the selection, yet the control answers CB_ERR to it, so the result is 0
    // then too.
    return SendMessageW(CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0) != CB_ERR;
}

int CVyComboBox::GetLBTextLen(int nIndex)
{
    LRESULT n = SendMessageW(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0);
    // An invalid index and an empty text both give 0.
    return n == CB_ERR ? 0 : static_cast<int>(n);
}

CVyString CVyComboBox::GetLBText(int nIndex)
{
    return ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, CB_ERR);
}

CVyString CVyComboBox::GetCurSelText()
{
    return GetLBText(GetCurSel());
}

int CVyComboBox::GetCount()
{
    return static_cast<int>(SendMessageW(CB_GETCOUNT, 0, 0));
}

int CVyComboBox::DeleteItem(int nIndex)
{
    return static_cast<int>(SendMessageW(CB_DELETESTRING, static_cast<WPARAM>(nIndex), 0));
}

int CVyComboBox::DeleteAllItems()
{
    int nCount = GetCount();
    int result = 0;
    // Items move up after each deletion, so index 0 is always the next one: with three items the
    // results run 2, 1, 0.
    for (int i = 0; i < nCount; ++i)
        result = DeleteItem(0);
    return result;
}

CVyListBox::CVyListBox() {}
CVyListBox::~CVyListBox() {}

HWND CVyListBox::Create(void* desc)
{
    WND_CREATE* pc = vyctl::Superclass(desc, L"LISTBOX", L"vy_wc_listbox");
    if (!pc)
        return nullptr;
    // Without LBS_NOTIFY the list box sends its parent no selection changes or double clicks.
    pc->dwStyle |= LBS_NOTIFY;
    pc->dwExStyle |= WS_EX_CLIENTEDGE;
    return CVyWinControl::Create(desc);
}

LRESULT CVyListBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyListBox::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle)
{
    LISTBOX_CREATE lc;
    vyctl::Place(lc, hParent, x, y, nullptr);
    lc.cx = cx;
    lc.cy = cy;
    lc.dwStyle |= dwStyle;
    return Create(&lc);
}

// With LBS_SORT among the caller's styles the text lands in sorted order, so the index returned
// need not be the last.
int CVyListBox::AddString(const wchar_t* text)
{
    return static_cast<int>(SendMessageW(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

int CVyListBox::GetCurrentSel()
{
    return static_cast<int>(SendMessageW(LB_GETCURSEL, 0, 0));
}

int CVyListBox::SetCurSel(int nIndex)
{
    return SendMessageW(LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0) != LB_ERR;
}

// Without a selection the index is -1, which the helper answers with an empty string before
// sending anything.
CVyString CVyListBox::GetText()
{
    return ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, GetCurrentSel(), LB_ERR);
}
