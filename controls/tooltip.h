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
    void Clear();
};

// One entry of a tooltip's map: the tool id and the id of its text in the string table.
struct TOOLTIP_IS {
    UINT uToolId;
    UINT uTextId;
};

// A hidden pop-up tooltip owned by its parent window, whose client area is its one tool.
class VYCLASS_API CVyTooltip : public CVyWnd {
public:
    CVyTooltip();
    virtual ~CVyTooltip();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Tools and texts
    void AddIS(UINT uToolId, UINT uTextId);
    int AddTool(const TOOLINFOW* pti = NULL);
    void RelayEvent(const MSG* pMsg = NULL);

    // Message handlers
    LRESULT OnGetDispInfo(UINT wParam, LPARAM lParam);

    CVyLinkList m_IdMap;    // TOOLTIP_IS records, in order of addition
};

#endif
