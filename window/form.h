// Top-level windows: the form, the dialog with its standard buttons, and the document base.
#ifndef VYCLASS_WINDOW_FORM_H
#define VYCLASS_WINDOW_FORM_H

#include "../core/vydefs.h"
#include <shellapi.h>
#include "../core/object.h"
#include "wnd.h"
#include "menu.h"
#include "../controls/button.h"

// Message a form's tray icon sends to its window.
const UINT VY_WM_TRAYICON = WM_USER + 201;

// Descriptor of a form: the window descriptor with a button-face background.
struct VYCLASS_API FORM_CREATE : public WND_CREATE {
    FORM_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// Descriptor of a dialog: the window descriptor with a button-face background and,
// when bSysMenu is non-zero (the default), a system menu.
struct VYCLASS_API DIALOG_CREATE : public WND_CREATE {
    DIALOG_CREATE();
    void Clear();   // back to the defaults of the constructor

    BOOL bSysMenu;  // non-zero: the dialog has a system menu
};

// A top-level window of its own class that can fill or centre on the work area and show a
// tray icon. Created without parent and main window, it is the program's main window.
class VYCLASS_API CVyForm : public CVyWnd {
public:
    CVyForm();
    virtual ~CVyForm();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    // Keeps the focused control across deactivation and takes WM_NEXTDLGCTL, as a dialog does
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Work area: the desktop less the taskbar
    RECT GetRectDesktop();                        // the work area on the screen
    int SetRectOutJustFitDesktop(int bRepaint);   // covers exactly the work area; the move's result
    void CenterDesktop();                         // centres the form on the work area

    // Tray icon, described by m_nid (the host sets window, id, icon and tip)
    void SetTrayTip(const wchar_t* text);         // sets m_nid's tip (cut to its size)
    void SetTrayTip(UINT uTextId);  // sets m_nid's tip to the current language's text of uTextId
    int AddTrayIcon();      // adds the tray icon m_nid describes; non-zero on success
    int ModifyTrayIcon();   // updates the tray icon from m_nid; non-zero on success
    int DeleteTrayIcon();   // removes the tray icon; non-zero on success

    NOTIFYICONDATAW m_nid;  // tray icon description
    DWORD_PTR m_dwUser1;    // host data (pointer-sized), only copied
    CVyMenu m_FormMenu;     // for the host's use, bound to the form's window
    DWORD_PTR m_dwUser2;    // host data (pointer-sized), only copied

protected:
    HWND CreateForm(void* desc, const wchar_t* className);  // creates the window of className from a
                                                            // FORM_CREATE-like descriptor; null on failure
};

// A form with the five standard buttons, optional modality and centring on the work area.
// OK, Cancel and Close close it; Options and Help reach the parent's object as commands.
// Destroyed while its window is open, the object closes it and gives back what its creation
// disabled.
class VYCLASS_API CVyDialog : public CVyForm {
public:
    // Control ids of the standard buttons, which are also the ids of their captions.
    enum {
        IDC_VYOK = 32002,       // OK button, text 32002
        IDC_VYCANCEL = 32001,   // Cancel button, text 32001
        IDC_VYCLOSE = 32077,    // Close button, text 32077
        IDC_VYOPTIONS = 32024,  // Options button, text 32024
        IDC_VYHELP = 32076  // Help button, text 32076
    };

    CVyDialog();
    virtual ~CVyDialog();

    // Overridable, in slot order.
    virtual void ChangeLang();  // sets the standard buttons' captions again
    // the standard buttons' commands, Enter and Esc; the rest to CVyForm
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // closing: gives back what a modal creation disabled and the focus, then closes as a form does
    virtual LRESULT OnClose(WPARAM wParam, LPARAM lParam);

    // Creation: a DIALOG_CREATE and the modal flag (the one-argument form makes a plain form)
    using CVyForm::Create;  // the descriptor form: a plain form, not modal
    // a DIALOG_CREATE; bModal disables the owner and the main window until it closes
    HWND Create(void* desc, int bModal);

    // Modal run: creates the dialog modal, calls Build (where a host's class makes its buttons) and
    // runs messages until the window is gone. Returns the id of the command that closed it (IDC_VYOK,
    // IDC_VYCANCEL, IDC_VYCLOSE for the close box too, or the host's own given to EndModal), 0 when
    // the window was destroyed without a close, -1 when it could not be created. The host's
    // accelerators rest meanwhile; the library's keys work.
    int DoModal(void* desc);
    // Closes the dialog as OK does; a modal run returns nId (a command id, 1 to 65535).
    LRESULT EndModal(UINT nId);

    // Standard buttons, from a PUSHBUTTON_CREATE or at a position
    void PreCreateBtn(void* desc);  // fills a PUSHBUTTON_CREATE for a standard button: the dialog as parent,
                                    // m_nBtnWidth, the font's height
    HWND CreateBtnOk(void* desc);       // the OK button from a PUSHBUTTON_CREATE; null on failure
    HWND CreateBtnCancel(void* desc);   // the Cancel button from a PUSHBUTTON_CREATE; null on failure
    HWND CreateBtnClose(void* desc);    // the Close button from a PUSHBUTTON_CREATE; null on failure
    HWND CreateBtnOptions(void* desc);  // the Options button from a PUSHBUTTON_CREATE; null on failure
    HWND CreateBtnHelp(void* desc);  // the Help button from a PUSHBUTTON_CREATE; null on failure
    HWND CreateBtnOk(int x, int y);                     // the OK button at (x, y); null on failure
    HWND CreateBtnCancel(int x, int y);                 // the Cancel button at (x, y); null on failure
    HWND CreateBtnClose(int x, int y);                  // the Close button at (x, y); null on failure
    HWND CreateBtnOptions(int x, int y);                // the Options button at (x, y); null on failure
    HWND CreateBtnHelp(int x, int y);                   // the Help button at (x, y); null on failure

    // Message handlers
    LRESULT OnOKClick(UINT wParam, LPARAM lParam);      // closes the dialog as OK
    LRESULT OnCancelClick(UINT wParam, LPARAM lParam);  // closes the dialog as Cancel
    LRESULT OnCloseClick(UINT wParam, LPARAM lParam);  // closes the dialog as Close

    int m_nBtnWidth;        // width of a standard button whose descriptor gives none
    CVyPushButton m_btnOk;  // the standard OK button
    CVyPushButton m_btnCancel;   // the standard Cancel button
    CVyPushButton m_btnClose;    // the standard Close button
    CVyPushButton m_btnOptions;  // the standard Options button
    CVyPushButton m_btnHelp;  // the standard Help button
    BOOL m_bModal;          // set by Create

private:
    HWND CreateStdBtn(CVyPushButton& btn, UINT uId, void* desc);
    HWND CreateStdBtn(CVyPushButton& btn, UINT uId, int x, int y);
};

// A bare document base; its two words belong to the host.
class VYCLASS_API CVyDocument : public CVyObject {
public:
    CVyDocument();
    virtual ~CVyDocument();

    DWORD_PTR m_dwUser1;  // host data, only copied
    DWORD_PTR m_dwUser2;  // host data, only copied
};

#endif
