// The drop-down list on the extended combo box, whose items carry a text and a value, and the
// list box.
#ifndef VYCLASS_CONTROLS_COMBOBOX_H
#define VYCLASS_CONTROLS_COMBOBOX_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "wincontrol.h"

#include <commctrl.h>

// Descriptors of the combo box and the list box: the plain window descriptor with its defaults.
struct VYCLASS_API COMBOBOX_CREATE : public WND_CREATE {
    COMBOBOX_CREATE();
    void Clear();  // back to the defaults of the constructor
};
// Descriptor of a list box: the plain window descriptor with its defaults.
struct VYCLASS_API LISTBOX_CREATE : public WND_CREATE {
    LISTBOX_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// A "ComboBoxEx32" superclass made as a drop-down list. Its inner combo box's notifications
// reach the parent once, forwarded by the extended control.
class VYCLASS_API CVyComboBox : public CVyWinControl {
public:
    CVyComboBox();
    virtual ~CVyComboBox();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a COMBOBOX_CREATE; the extended combo box, null on failure
    // commands of its inner windows go to the system's procedure; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height (the dropped-down list included)
    HWND Create(HWND hParent, int x, int y, int cx, int cy);

    // Inner windows, also kept in m_hCombo and m_hEdit
    HWND GetComboCtl();                            // the combo box inside the extended control
    HWND GetEdit();                                // the edit inside the combo box, null for a drop-down list

    // Items: indexes, or -1 on failure
    int InsertItem(const COMBOBOXEXITEMW* pItem);  // inserts *pItem; its index
    int AddString(const wchar_t* text);            // appends a text; its index
    int SetString(int nIndex, UINT uTextId);       // the current language's text of the id
    int SetItemParam(int nIndex, LONG_PTR lParam);  // stores a pointer-sized value with the item; its index
    LONG_PTR GetItemParam(int nIndex);             // 0 for an invalid index
    LONG_PTR GetCurSelItemParam();                 // the value of the selected item, 0 without a selection

    // Selection and texts
    int GetCurSel();                               // index of the selected item, -1 when none
    int SetCurSel(int nIndex);                     // 0 when the control answers CB_ERR
    int GetLBTextLen(int nIndex);                  // 0 for an invalid index
    CVyString GetLBText(int nIndex);               // empty for an invalid index
    CVyString GetCurSelText();                     // text of the selected item, empty when none

    // Count and deletion
    int GetCount();                                // number of items
    int DeleteItem(int nIndex);                    // the count of remaining items
    int DeleteAllItems();                          // 0 once empty

    HWND m_hCombo;          // combo box inside the extended control, as last obtained
    HWND m_hEdit;           // its edit, as last obtained
};

// A "LISTBOX" superclass that notifies its parent, with a sunken edge.
class VYCLASS_API CVyListBox : public CVyWinControl {
public:
    CVyListBox();
    virtual ~CVyListBox();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a LISTBOX_CREATE; the list box, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing

    // Positional creation: parent, x, y, width, height, style bits (added)
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle);

    int AddString(const wchar_t* text);  // appends a text; its index, or a negative value on failure
    int GetCurrentSel();                           // index of the selected item, -1 when none
    int SetCurSel(int nIndex);                     // 0 when the control answers LB_ERR
    CVyString GetText();                           // of the selected item; empty when none
};

#endif
