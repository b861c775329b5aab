/*
 * Builds, shows and edits Win32 menus by passing the stored menu handle to the system's menu
 * functions, mostly returning their results unchanged. A handle comes from Create, CreatePopup or
 * an assignment and has to be there before items are added. Text ids are first turned into strings
 * through vylang::Text, then take the same route as literal text. Copies share the handle, and the
 * destructor leaves the menu alive.
 */
#include "menu.h"

#include "../core/vystring.h"
#include "../system/internal/langtext.h"

namespace {

// AppendMenuW reads lpNewItem as text only for string items.
bool IsTextItem(UINT flags)
{
    return (flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) == 0;
}

}

CVyMenu::CVyMenu() : m_hMenu(nullptr), m_hWnd(nullptr)
{
}

CVyMenu::CVyMenu(HWND hWnd) : m_hMenu(nullptr), m_hWnd(hWnd)
{
}

CVyMenu::CVyMenu(const CVyMenu& other) : CVyObject(other), m_hMenu(other.m_hMenu), m_hWnd(other.m_hWnd)
{
}

CVyMenu::~CVyMenu()
{
}

CVyMenu& CVyMenu::operator=(const CVyMenu& other)
{
    CVyObject::operator=(other);
    m_hMenu = other.m_hMenu;
    m_hWnd = other.m_hWnd;
    return *this;
}

void CVyMenu::InitDataMember()
{
    m_hMenu = nullptr;
    m_hWnd = nullptr;
}

HMENU CVyMenu::Create()
{
    m_hMenu = ::CreateMenu();
    return m_hMenu;
}

// The handle held before is overwritten, not destroyed: call Destroy first unless a window or a
// parent menu owns that menu.
HMENU CVyMenu::CreatePopup()
{
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu;
}

HMENU CVyMenu::operator=(HMENU hMenu)
{
    m_hMenu = hMenu;
    return m_hMenu;
}

// The argument is ignored. Clearing the handle makes a second call return 0, but copies of this
// object keep the old value.
int CVyMenu::Destroy(HMENU)
{
    if (!m_hMenu)
        return 0;
    const int result = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return result;
}

HWND CVyMenu::SethWnd(HWND hWnd)
{
    m_hWnd = hWnd;
    return m_hWnd;
}

int CVyMenu::BindWnd(HWND hWnd)
{
    // With m_hMenu null, SetMenu takes the window's present bar away.
    return ::SetMenu(hWnd ? hWnd : m_hWnd, m_hMenu);
}

HINSTANCE CVyMenu::GetInst()
{
    if (!m_hWnd)
        return nullptr;
    return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
}

int CVyMenu::Append(UINT id, const wchar_t* text, UINT flags)
{
    // A null is replaced for string items only; for bitmap and owner-drawn items the pointer
    // carries other data and passes unchanged.
    if (!text && IsTextItem(flags))
        text = L"";
    return ::AppendMenuW(m_hMenu, flags, id, text);
}

int CVyMenu::Append(UINT id, UINT textId, UINT flags)
{
    // With id 5 and textId 0 the text of 5 is used; with textId 9, that of 9. The local string
    // keeps the buffer alive during the call.
    CVyString text = vylang::Text(textId ? textId : id);
    return Append(id, static_cast<const wchar_t*>(text), flags);
}

int CVyMenu::Append(UINT id, int textId, UINT flags)
{
    return Append(id, static_cast<UINT>(textId), flags);
}

int CVyMenu::AppendSeparator()
{
    return ::AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr);
}

int CVyMenu::AppendSub(const CVyMenu* pSub, const wchar_t* text)
{
    if (!pSub || !pSub->m_hMenu)
        return 0;
    // With MF_POPUP the id parameter carries the submenu's handle, and this menu then destroys the
    // submenu along with itself.
    return ::AppendMenuW(m_hMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(pSub->m_hMenu),
                         text ? text : L"");
}

int CVyMenu::AppendSub(const CVyMenu* pSub, UINT textId)
{
    CVyString text = vylang::Text(textId);
    return AppendSub(pSub, static_cast<const wchar_t*>(text));
}

int CVyMenu::TrackPopup(POINT ptScreen, UINT flags)
{
    return ::TrackPopupMenu(m_hMenu, flags, ptScreen.x, ptScreen.y, 0, m_hWnd, nullptr);
}

int CVyMenu::EnableItem(UINT id, UINT flags)
{
    return ::EnableMenuItem(m_hMenu, id, flags);
}

int CVyMenu::EnableItem(UINT id)
{
    return EnableItem(id, MF_ENABLED);
}

int CVyMenu::DisableItem(UINT id)
{
    return EnableItem(id, MF_DISABLED);
}

int CVyMenu::GrayItem(UINT id)
{
    return EnableItem(id, MF_GRAYED);
}

void CVyMenu::EnableAllItems()
{
    // Without a menu the count is -1, so the loop does not run.
    const int count = GetCount();
    for (int pos = 0; pos < count; ++pos)
        EnableItem(GetItemID(pos));
}

void CVyMenu::GrayAllItems()
{
    const int count = GetCount();
    for (int pos = 0; pos < count; ++pos)
        GrayItem(GetItemID(pos));
}

int CVyMenu::CheckRadioItem(UINT id, UINT first, UINT last, UINT flags)
{
    // The system call takes the range first and the item to check after it.
    return ::CheckMenuRadioItem(m_hMenu, first, last, id, flags);
}

HMENU CVyMenu::GetSubMenu(int pos)
{
    return ::GetSubMenu(m_hMenu, pos);
}

UINT CVyMenu::GetItemID(int pos)
{
    return ::GetMenuItemID(m_hMenu, pos);
}

int CVyMenu::GetCount()
{
    return ::GetMenuItemCount(m_hMenu);
}

int CVyMenu::Modify(UINT item, UINT flags, UINT newId, const wchar_t* text)
{
    if (!text && IsTextItem(flags))
        text = L"";
    // If the item opened a submenu, ModifyMenuW destroys that submenu.
    return ::ModifyMenuW(m_hMenu, item, flags, newId, text);
}

int CVyMenu::DeleteItem(UINT item, UINT flags)
{
    return ::DeleteMenu(m_hMenu, item, flags);
}

int CVyMenu::DeleteAllItems()
{
    // DeleteMenu destroys the submenu an item opens; a refused deletion ends the loop.
    while (GetCount() > 0) {
        // Position 0 each time, since the remaining items move down after a deletion.
        if (!::DeleteMenu(m_hMenu, 0, MF_BYPOSITION))
            break;
    }
    return 1;
}
