// The button family: plain, check box, radio, push, group box and icon buttons.
#ifndef VYCLASS_CONTROLS_BUTTON_H
#define VYCLASS_CONTROLS_BUTTON_H

#include "../core/vydefs.h"
#include "wincontrol.h"
#include "tooltip.h"

// Descriptors of the text buttons: the plain window descriptor with its defaults.
struct VYCLASS_API BUTTON_CREATE : public WND_CREATE {
    BUTTON_CREATE();
    void Clear();  // back to the defaults of the constructor
};
// Descriptor of a check box: the plain window descriptor with its defaults.
struct VYCLASS_API CHECKBOX_CREATE : public WND_CREATE {
    CHECKBOX_CREATE();
    void Clear();  // back to the defaults of the constructor
};
// Descriptor of a radio button: the plain window descriptor with its defaults.
struct VYCLASS_API RADIOBUTTON_CREATE : public WND_CREATE {
    RADIOBUTTON_CREATE();
    void Clear();  // back to the defaults of the constructor
};
// Descriptor of a push button: the plain window descriptor with its defaults.
struct VYCLASS_API PUSHBUTTON_CREATE : public WND_CREATE {
    PUSHBUTTON_CREATE();
    void Clear();  // back to the defaults of the constructor
};
// Descriptor of a group box: the plain window descriptor with its defaults.
struct VYCLASS_API GROUPBOX_CREATE : public WND_CREATE {
    GROUPBOX_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// Descriptor of an icon button: the window descriptor and the icon size (16 by 16 by default).
struct VYCLASS_API ICONBUTTON_CREATE : public WND_CREATE {
    ICONBUTTON_CREATE();
    void Clear();  // back to the defaults of the constructor

    int cxIcon;  // icon width, 16 by default
    int cyIcon;  // icon height, 16 by default
};

// A "BUTTON" superclass that notifies its parent of focus changes as well as clicks.
class VYCLASS_API CVyButton : public CVyWinControl {
public:
    CVyButton();
    virtual ~CVyButton();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a BUTTON_CREATE; the button, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing

    // Positional creation: x, y, width, text, parent
    HWND Create(int x, int y, int cx, const wchar_t* text, HWND hParent);
};

// An automatic check box sized from its text in the parent's font.
class VYCLASS_API CVyCheckBox : public CVyButton {
public:
    CVyCheckBox();
    virtual ~CVyCheckBox();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a CHECKBOX_CREATE; the check box, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing

    // Positional creation: parent, x, y, text (null: a bare 13 by 13 box), extra style bits
    using CVyButton::Create;  // the base's positional form
    // the check box, null on failure
    HWND Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle);

    // Check state
    void Check();     // sets the check mark
    void Uncheck();   // clears the check mark
    int IsChecked();  // non-zero when checked
};

// A radio button sized from its text; automatic unless the caller chooses the style.
class VYCLASS_API CVyRadioButton : public CVyButton {
public:
    CVyRadioButton();
    virtual ~CVyRadioButton();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a RADIOBUTTON_CREATE; the radio button, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing

    // Positional creation: parent, x, y, text or text id, style bits
    using CVyButton::Create;  // the base's positional form
    // the radio button, null on failure
    HWND Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle);
    // the radio button with the current language's text of uTextId, null on failure
    HWND Create(HWND hParent, int x, int y, UINT uTextId, DWORD dwStyle);

    // Check state
    void Check();     // selects the button
    void Uncheck();   // clears the selection
    int IsChecked();  // non-zero when selected
};

// A push button, 60 wide and as high as the parent's font plus 6 unless sized.
class VYCLASS_API CVyPushButton : public CVyButton {
public:
    CVyPushButton();
    virtual ~CVyPushButton();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a PUSHBUTTON_CREATE; the button, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);       // the base's routing

    // Positional creation: parent, x, y, width, text or text id
    using CVyButton::Create;                                               // the base's positional form
    HWND Create(HWND hParent, int x, int y, int cx, const wchar_t* text);  // the button, null on failure
    // the button with the current language's text of uTextId, null on failure
    HWND Create(HWND hParent, int x, int y, int cx, UINT uTextId);

    // State
    int IsPushed();
};

// A group box frame with a caption.
class VYCLASS_API CVyGroupBox : public CVyButton {
public:
    CVyGroupBox();
    virtual ~CVyGroupBox();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a GROUPBOX_CREATE; the frame, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing

    // Positional creation: parent, x, y, width, height, text or text id
    using CVyButton::Create;  // the base's positional form
    // the frame, null on failure
    HWND Create(HWND hParent, int x, int y, int cx, int cy, const wchar_t* text);
    // the frame with the current language's text of uTextId, null on failure
    HWND Create(HWND hParent, int x, int y, int cx, int cy, UINT uTextId);
};

// A push button showing an icon, with a tooltip that shows the text of its command id.
// Its descriptor is an ICONBUTTON_CREATE, so the text overloads of its bases are not offered.
class VYCLASS_API CVyIconButton : public CVyPushButton {
public:
    CVyIconButton();
    virtual ~CVyIconButton();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // an ICONBUTTON_CREATE (its hMenu the control id); the button and its
                                      // tooltip, null on failure
    // on WM_DESTROY frees the icon and destroys the tooltip; the rest to CVyPushButton
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, icon id, control id (also the tooltip's text id)
    HWND Create(HWND hParent, int x, int y, UINT uIconId, UINT uCtrlId);

    // Image: the icon loaded here is the button's, destroyed when replaced or with the window
    int SetImage(UINT uIconId);

    CVyTooltip m_Tooltip;   // shows the text of the button's control id
    int m_cxIcon;           // icon size; a value below 1 means 16
    int m_cyIcon;           // icon height; a value below 1 means 16
};

#endif
