// Toolbar: buttons with icons found through the module registry and tips or labels in the current
// language.
#ifndef VYCLASS_CONTROLS_TOOLBAR_H
#define VYCLASS_CONTROLS_TOOLBAR_H

#include "../core/vydefs.h"
#include <commctrl.h>
#include "wincontrol.h"
#include "tooltip.h"
#include "../window/imagelist.h"

// Descriptor of a toolbar: the window descriptor, then the image sizes and the label switch.
struct VYCLASS_API TOOLBAR_CREATE : public WND_CREATE {
    TOOLBAR_CREATE();
    void Clear();       // back to the defaults of the constructor

    int nIconSize;      // square size of CreateImageList; 16
    int cxImage;        // button image size; when either is 0 at creation both take nIconSize
    int cyImage;        // button image height
    BOOL bShowText;     // non-zero: buttons carry text labels and no tips of the library's
};

// A flat toolbar. The host calls Build after Create, then adds its buttons; command ids are also
// the ids of the buttons' texts.
class VYCLASS_API CVyToolbar : public CVyWinControl {
public:
    CVyToolbar();
    virtual ~CVyToolbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a TOOLBAR_CREATE; the flat toolbar, null on failure
    virtual void Build();       // makes the image list and the tooltip
    // its notifications to the On handlers below; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Buttons: image index (used when the icon id is 0), icon id, command id, tip text id and
    // label text id (0: the command id's), state and style
    void AddButton(int nImage, UINT uIconId, int nCmdId, UINT uTipId, UINT uLabelId, BYTE byState,
                   BYTE byStyle);
        // appends a button (needs the window); an icon of the registered modules joins m_il
    // appends a button with icon uIconId whose tip and label are the command id's text
    void AddButton(UINT uIconId, int nCmdId, BYTE byState, BYTE byStyle);
    void AddSeparator();                    // appends a separator

    // Images and tips
    HIMAGELIST CreateImageList();           // a square list of nIconSize, kept in m_il
    void SetImageList(HIMAGELIST hIL);  // the image list the buttons draw from (the toolbar does not own it)
    void SetTooltip();                      // hands m_Tooltip to the toolbar
    UINT GetBtnW();                         // the buttons' width

    // Button states, by command id; a command the toolbar lacks has state 0
    int CheckButton(UINT uCmdId);           // checks the button; non-zero on success
    int UnCheckButton(UINT uCmdId);         // unchecks the button; non-zero on success
    BYTE GetState(UINT uCmdId);               // the button's TBSTATE_* bits
    int IsChecked(UINT uCmdId);               // non-zero when checked
    int SetState(UINT uCmdId, BYTE byState);  // sets the TBSTATE_* bits; non-zero on success
    int EnableButton(UINT uCmdId);   // sets the state to enabled alone; non-zero on success
    int DisableButton(UINT uCmdId);  // sets the state to disabled; non-zero on success

    // The host calls this from its parent's WM_SIZE: the toolbar then fits itself to its parent
    void OnSize(UINT wParam, LPARAM lParam);

    // Notification handlers
    LRESULT OnClick(UINT wParam, LPARAM lParam);            // overridable by name only: the toolbar answers 0
    LRESULT OnDBClick(UINT wParam, LPARAM lParam);          // answers 0
    LRESULT OnRClick(UINT wParam, LPARAM lParam);           // answers 0
    LRESULT OnRDBClick(UINT wParam, LPARAM lParam);         // answers 0
    LRESULT OnCustomDraw(UINT wParam, LPARAM lParam);       // answers 0 (default drawing)
    LRESULT OnBeginDrag(UINT wParam, LPARAM lParam);        // answers 0
    LRESULT OnEndDrag(UINT wParam, LPARAM lParam);          // answers 0
    LRESULT OnHotItemChange(UINT wParam, LPARAM lParam);    // answers 0
    LRESULT OnReleasedCapture(UINT wParam, LPARAM lParam);  // answers 0
    LRESULT OnGetDispInfo(UINT wParam, LPARAM lParam);  // the tip's text, answered by m_Tooltip
    // the default handling while no button or key is held; else 0
    LRESULT OnMouseMove(UINT wParam, LPARAM lParam);

    CVyImageList m_il;          // the button images, made by Build
    CVyTooltip m_Tooltip;       // the buttons' tips, made by Build
    TOOLBAR_CREATE m_Desc;      // as after creation: the common part reset, the toolbar fields kept
};

#endif
