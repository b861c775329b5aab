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
    void Clear();

    int nIconSize;      // square size of CreateImageList; 16
    int cxImage;        // button image size; when either is 0 at creation both take nIconSize
    int cyImage;
    BOOL bShowText;     // non-zero: buttons carry text labels and no tips of the library's
};

// A flat toolbar. The host calls Build after Create, then adds its buttons; command ids are also
// the ids of the buttons' texts.
class VYCLASS_API CVyToolbar : public CVyWinControl {
public:
    CVyToolbar();
    virtual ~CVyToolbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    virtual void Build();       // makes the image list and the tooltip
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Buttons: image index (used when the icon id is 0), icon id, command id, tip text id and
    // label text id (0: the command id's), state and style
    void AddButton(int nImage, UINT uIconId, int nCmdId, UINT uTipId, UINT uLabelId, BYTE byState,
                   BYTE byStyle);
    void AddButton(UINT uIconId, int nCmdId, BYTE byState, BYTE byStyle);
    void AddSeparator();

    // Images and tips
    HIMAGELIST CreateImageList();           // a square list of nIconSize, kept in m_il
    void SetImageList(HIMAGELIST hIL);
    void SetTooltip();
    UINT GetBtnW();                         // the buttons' width

    // Button states, by command id; a command the toolbar lacks has state 0
    int CheckButton(UINT uCmdId);
    int UnCheckButton(UINT uCmdId);
    BYTE GetState(UINT uCmdId);
    int IsChecked(UINT uCmdId);
    int SetState(UINT uCmdId, BYTE byState);
    int EnableButton(UINT uCmdId);
    int DisableButton(UINT uCmdId);

    // The host calls this from its parent's WM_SIZE: the toolbar then fits itself to its parent
    void OnSize(UINT wParam, LPARAM lParam);

    // Notification handlers
    LRESULT OnClick(UINT wParam, LPARAM lParam);
    LRESULT OnDBClick(UINT wParam, LPARAM lParam);
    LRESULT OnRClick(UINT wParam, LPARAM lParam);
    LRESULT OnRDBClick(UINT wParam, LPARAM lParam);
    LRESULT OnCustomDraw(UINT wParam, LPARAM lParam);
    LRESULT OnBeginDrag(UINT wParam, LPARAM lParam);
    LRESULT OnEndDrag(UINT wParam, LPARAM lParam);
    LRESULT OnHotItemChange(UINT wParam, LPARAM lParam);
    LRESULT OnReleasedCapture(UINT wParam, LPARAM lParam);
    LRESULT OnGetDispInfo(UINT wParam, LPARAM lParam);
    LRESULT OnMouseMove(UINT wParam, LPARAM lParam);

    CVyImageList m_il;          // the button images, made by Build
    CVyTooltip m_Tooltip;       // the buttons' tips, made by Build
    TOOLBAR_CREATE m_Desc;      // as after creation: the common part reset, the toolbar fields kept
};

#endif
