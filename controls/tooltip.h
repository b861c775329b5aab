// Tooltip control that answers its own text requests in the current language.
#ifndef VYCLASS_CONTROLS_TOOLTIP_H
#define VYCLASS_CONTROLS_TOOLTIP_H

#include "../core/vydefs.h"
#include <commctrl.h>
#include "../containers/linklist.h"
#include "../window/wnd.h"

// Creation descriptor of a tooltip: the plain window descriptor.
struct VYCLASS_API TOOLTIP_CREATE : public WND_CREATE {
    TOOLTIP_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// One entry of a tooltip's map: the tool id and the id of its text in the string table.
struct TOOLTIP_IS {
    UINT uToolId;  // the tool's id (its window's control id)
    UINT uTextId;  // string-table id of its text
};

// A hidden pop-up tooltip owned by its parent window, whose client area is its one tool.
class VYCLASS_API CVyTooltip : public CVyWnd {
public:
    CVyTooltip();
    virtual ~CVyTooltip();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a hidden "vy_wc_tooltips" pop-up from a TOOLTIP_CREATE whose hParent
                                      // is the tool; null on failure
    // answers TTN_GETDISPINFOW; the rest to CVyWnd
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Tools and texts
    void AddIS(UINT uToolId, UINT uTextId);  // maps a tool id to a text id (0: the tool id's own text)
    // adds the parent's client area as the tool (pti must be null); non-zero on success
    int AddTool(const TOOLINFOW* pti = nullptr);
    // relays a mouse message to the tip (null: an empty one for the parent)
    void RelayEvent(const MSG* pMsg = nullptr);

    // Message handlers
    LRESULT OnGetDispInfo(UINT wParam, LPARAM lParam);

    CVyLinkList m_IdMap;    // TOOLTIP_IS records, in order of addition
};

#endif
