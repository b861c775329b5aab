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
    explicit CVyMenu(HWND hWnd);
    CVyMenu(const CVyMenu& other);
    virtual ~CVyMenu();
    CVyMenu& operator=(const CVyMenu& other);

    // CVyObject override: both handles null
    virtual void InitDataMember();

    // The menu and its window
    HMENU Create();                         // a menu bar
    HMENU CreatePopup();
    HMENU operator=(HMENU hMenu);           // adopts an existing menu
    int Destroy(HMENU unused = NULL);       // destroys m_hMenu and clears it
    HWND SethWnd(HWND hWnd);
    int BindWnd(HWND hWnd = NULL);          // SetMenu on hWnd, or on m_hWnd when null
    HINSTANCE GetInst();                    // module instance of m_hWnd

    // Adding items
    int Append(UINT id, const wchar_t* text, UINT flags);
    int Append(UINT id, UINT textId, UINT flags);   // textId 0: the text of id
    int Append(UINT id, int textId, UINT flags);    // so that a literal 0 picks the text-id form
    int AppendSeparator();
    int AppendSub(const CVyMenu* pSub, const wchar_t* text);
    int AppendSub(const CVyMenu* pSub, UINT textId);

    // Showing: the result of TrackPopupMenu (the chosen command with TPM_RETURNCMD, 0 if dismissed)
    int TrackPopup(POINT ptScreen, UINT flags);

    // Item state, by command id
    int EnableItem(UINT id, UINT flags);
    int EnableItem(UINT id);
    int DisableItem(UINT id);
    int GrayItem(UINT id);
    void EnableAllItems();
    void GrayAllItems();
    int CheckRadioItem(UINT id, UINT first, UINT last, UINT flags);

    // Items by position
    HMENU GetSubMenu(int pos);
    UINT GetItemID(int pos);
    int GetCount();

    // Changing and removing
    int Modify(UINT item, UINT flags, UINT newId, const wchar_t* text);
    int DeleteItem(UINT item, UINT flags);
    int DeleteAllItems();                   // submenus are destroyed with their items; returns 1

    HMENU m_hMenu;                          // the menu, or null
    HWND m_hWnd;                            // the window it belongs to
};

#endif
