// Menu wrapper: bars and popups whose item texts may come from the current language.
#ifndef VYCLASS_WINDOW_MENU_H
#define VYCLASS_WINDOW_MENU_H

#include "../core/vydefs.h"
#include "../core/object.h"

// One menu handle and the window that owns it. The object never destroys its menu by itself:
// a bar dies with its window, a popup through Destroy (or with the menu it was appended to).
// Operations taking a UINT text id use the current language's text for that id.
class VYCLASS_API CVyMenu : public CVyObject {
public:
    CVyMenu();
    explicit CVyMenu(HWND hWnd);    // no menu yet, owned by the window hWnd
    CVyMenu(const CVyMenu& other);  // shares the other's handles; neither destroys the menu
    virtual ~CVyMenu();
    // shares the other's handles; neither object destroys the menu; returns *this
    CVyMenu& operator=(const CVyMenu& other);

    // CVyObject override: both handles null
    virtual void InitDataMember();

    // The menu and its window
    HMENU Create();                         // a menu bar
    HMENU CreatePopup();  // a popup menu, destroyed with Destroy or with the menu it is appended to
    HMENU operator=(HMENU hMenu);           // adopts an existing menu
    int Destroy(HMENU unused = nullptr);    // destroys m_hMenu and clears it
    HWND SethWnd(HWND hWnd);                // the window that owns the menu and gets its commands; returns it
    int BindWnd(HWND hWnd = nullptr);       // SetMenu on hWnd, or on m_hWnd when null
    HINSTANCE GetInst();                    // module instance of m_hWnd

    // Adding items
    int Append(UINT id, const wchar_t* text, UINT flags);  // appends an item (flags MF_*, id its command);
                                                           // non-zero on success
    int Append(UINT id, UINT textId, UINT flags);   // textId 0: the text of id
    int Append(UINT id, int textId, UINT flags);    // so that a literal 0 picks the text-id form
    int AppendSeparator();                          // appends a separator; non-zero on success
    // appends pSub's popup under text; 0 for a null or empty pSub
    int AppendSub(const CVyMenu* pSub, const wchar_t* text);
    // appends pSub's popup under the current language's text of textId; 0 for a null or empty pSub
    int AppendSub(const CVyMenu* pSub, UINT textId);

    // Showing: the result of TrackPopupMenu (the chosen command with TPM_RETURNCMD, 0 if dismissed)
    int TrackPopup(POINT ptScreen, UINT flags);

    // Item state, by command id
    int EnableItem(UINT id, UINT flags);  // EnableMenuItem with flags (MF_ENABLED, MF_DISABLED, MF_GRAYED);
                                          // the former state, -1 without the item
    int EnableItem(UINT id);   // enables the item; the former state, -1 without the item
    int DisableItem(UINT id);  // disables the item without graying it; the former state, -1 without the item
    int GrayItem(UINT id);  // grays the item; the former state, -1 without the item
    void EnableAllItems();  // enables every item of this menu level
    void GrayAllItems();  // grays every item of this menu level
    // checks id as a radio item among first..last (flags MF_BYCOMMAND or MF_BYPOSITION); non-zero on success
    int CheckRadioItem(UINT id, UINT first, UINT last, UINT flags);

    // Items by position
    HMENU GetSubMenu(int pos);  // the popup at pos, null when the item has none
    UINT GetItemID(int pos);  // command id of the item at pos; (UINT)-1 for a popup or a bad position
    int GetCount();  // items of this level, -1 without a menu

    // Changing and removing
    int Modify(UINT item, UINT flags, UINT newId, const wchar_t* text);  // ModifyMenuW of item (flags
                                                                         // MF_BYCOMMAND or MF_BYPOSITION and
                                                                         // the new item's); non-zero on
                                                                         // success
    // DeleteMenu of item (flags MF_BYCOMMAND or MF_BYPOSITION), destroying its popup; non-zero on success
    int DeleteItem(UINT item, UINT flags);
    int DeleteAllItems();                   // submenus are destroyed with their items; returns 1

    HMENU m_hMenu;                          // the menu, or null
    HWND m_hWnd;                            // the window it belongs to
};

#endif
