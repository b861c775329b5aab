// Window objects: the creation descriptor, the handle-to-object map and the base window class.
#ifndef VYCLASS_WINDOW_WND_H
#define VYCLASS_WINDOW_WND_H

#include "../core/vydefs.h"
#include "../core/object.h"
#include "../core/vystring.h"
#include "../containers/linklist.h"
#include "dc.h"
#include "menu.h"

// Creation descriptor: a window class followed by what CreateWindowExW needs. Every control's
// *_CREATE record begins with these fields. Strings are borrowed until Create returns.
struct VYCLASS_API WND_CREATE : public WNDCLASSEXW {
    WND_CREATE();

    void Clear();                  // back to the defaults of the constructor

    const wchar_t* lpszSuperClass; // system class to superclass, null for a class of our own
    HWND hParent;                  // null for a top-level window
    HWND hMain;                    // the program's main window, or null
    HFONT hFont;                   // face to use, null for the parent's (or the GUI font)
    HMENU hMenu;                   // menu of a top-level window, control id of a child
    int x;                         // left edge, in the parent's client coordinates for a child
    int y;                         // top edge
    int cx;                        // outer width
    int cy;                        // outer height
    DWORD dwStyle;                 // WS_* style bits
    DWORD dwExStyle;               // WS_EX_* extended style bits
    const wchar_t* lpszText;       // caption or text, null for none
    int nCmdShow;                  // applied after creation
};

class CVyWnd;

// One entry of the window map.
struct WND_OH {
    WND_OH() : pWnd(nullptr), hWnd(nullptr) {}
    WND_OH(CVyWnd* p, HWND h) : pWnd(p), hWnd(h) {}  // a record binding p to h

    CVyWnd* pWnd;  // the bound object
    HWND hWnd;  // its window
};

// A window object bound to one Win32 window; every library window derives from it.
// The object must outlive its window and must not move while the window is bound.
class VYCLASS_API CVyWnd : public CVyObject {
public:
    CVyWnd();
    virtual ~CVyWnd();              // unbinds a still-bound object; never destroys the window

    // Overridable, in slot order after CVyObject's (hosts derive from these classes: never reorder).
    virtual void InitDataMember();  // CVyObject's slot: m_pfnSuper = DefWindowProcW
    virtual HWND Create(void* pDesc);         // the bound window; null on failure and on an object
                                              // bound already, whose window stays as it was
    virtual void Build();                     // fills the window; the host calls it after Create
    virtual void ChangeLang();                // sets the window's texts again after a language switch
    virtual void ChildKillFocusAlert(void* pParam);  // a child's hook for a lost focus; the base does nothing
    // Every message of the window: handle yours, pass the rest to the base class's WndProc.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Creation and binding
    int RegWndCls(void* pDesc);  // registers the descriptor's class (copying the superclass's first); the
                                 // atom, 0 on failure
    int Attach(HWND hWnd);                   // 0 for a handle bound already or an object bound already
    HWND Detach();  // unbinds the object and restores the class procedure; the window, null when not bound
    static CVyWnd* FromHandle(HWND hWnd);    // the object bound to hWnd, null for none
    operator HWND() const;                   // m_hWnd
    LONG_PTR SetSuperWndProc();      // the former window procedure
    WNDPROC GetWndProc();            // the window's current procedure
    // the procedure of every bound window: calls the object's WndProc
    static LRESULT CALLBACK SuperWndProcBus(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Message routing
    LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // m_pfnSuper (or DefWindowProcW) for the
                                                                 // message; 0 while unbound
    // WM_NOTIFY and WM_CTLCOLORSTATIC handed to the sending control's object; 0 when not handled
    LRESULT ReflectMessageFromChild(UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND and scroll messages handed to the parent's object; 0 when not lifted
    LRESULT LiftMessageToParent(UINT msg, WPARAM wParam, LPARAM lParam);
    HWND GetHwndFromNotiCode(LPARAM lParam);  // hwndFrom of the NMHDR at lParam, null for none
    LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);  // sends to m_hWnd; the message's result

    // Default message handlers
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);  // runs the default; destroying the main window posts
                                                      // the quit message
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);       // the default handling of WM_SIZE
    // copies the back buffer m_dcMem to the window when the host built one
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);    // the window's font, or the one made for it
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);  // the default handling of WM_MOUSEMOVE

    // Text and identity
    void SetText(const wchar_t* pszText);    // sets the window text
    void SetText(UINT nTextId);              // sets the current language's text of nTextId
    CVyString GetText();                     // the window text
    LRESULT TextLength();                    // length of the window text in characters
    CVyString GetClassNameW();               // the window's class name
    UINT GetID();                            // the control id
    bool SetID(UINT nId);                    // sets the control id; false (reported) on failure
    HINSTANCE GetInst();                     // module instance of the window
    HINSTANCE GetInst(HWND hWnd);            // module instance of hWnd, null for none
    HFONT GetFont(HWND hWnd);  // the font of hWnd (null: this window), null when it has the system font
    // loads menu resource pszMenuName from m_hInst and sets it; the menu, null on failure
    HMENU SetMenu(const wchar_t* pszMenuName);
    ULONG_PTR SetClassBrush(HBRUSH hBrush);  // the former class brush

    // Icons, images and cursors found through the module registry
    void* LoadImageW(UINT nId, UINT nType, int cx, int cy, UINT fuLoad);  // the first registered module's
                                                                          // image nId (IMAGE_*); null when
                                                                          // none has it; files are not loaded
    // the first registered module's icon nId at cx by cy; null when none has it
    HICON LoadIconW(UINT nId, int cx, int cy, UINT fuLoad);
    HICON GetIcon(UINT nType);  // WM_GETICON of nType (ICON_BIG, ICON_SMALL): the window's, null for none
    int SetIcon(UINT nId);  // sets icon nId of the registered modules as the big icon; 0 when not found
    // sets a system cursor (IDC_*); the former cursor, null when not found
    HICON SetCursor(const wchar_t* pszSystemCursor);
    // sets cursor nCursorId of the registered modules; that cursor, null when not found
    HICON SetCursor(unsigned short nCursorId);

    // Outer rectangle: a child's in its parent's client coordinates, any other window's on the screen
    RECT GetRectOut();          // the outer rectangle
    int OL();                   // outer left
    int OT();                   // outer top
    int OR();                   // outer right
    int OB();                   // outer bottom
    int OW();                   // outer width
    int OH();                   // outer height
    RECT GetRectOutToScreen();  // the outer rectangle on the screen
    // moves and sizes the window; non-zero on success
    int SetRectOut(int x, int y, int cx, int cy, int bRepaint);
    // moves and sizes the window to *pRect; non-zero on success
    int SetRectOut(const RECT* pRect, int bRepaint);
    int SetOL(int nLeft, int bRepaint);  // moves the left edge, keeping the right one; non-zero on success
    int SetOT(int nTop, int bRepaint);  // moves the top edge, keeping the bottom one; non-zero on success
    int SetOR(int nRight, int bRepaint);     // moves the right edge; non-zero on success
    int SetOB(int nBottom, int bRepaint);    // moves the bottom edge; non-zero on success
    int SetOW(int nWidth, int bRepaint);     // sets the outer width; non-zero on success
    int SetOH(int nHeight, int bRepaint);    // sets the outer height; non-zero on success
    int MoveTo(int x, int y, int bRepaint);  // moves the window, keeping its size; non-zero on success
    int MoveToWE(int x, int bRepaint);  // moves the window sideways to x; non-zero on success
    int MoveToTB(int y, int bRepaint);  // moves the window up or down to y; non-zero on success
    // maps a client rectangle to the screen in place; 0 for a null rectangle or while unbound
    int MapRectToScreen(RECT* pRect);

    // Inner (client) rectangle
    RECT GetRectIn();                     // the client rectangle
    int IL();                             // client left (0)
    int IT();                             // client top (0)
    int IR();                             // client right
    int IB();                             // client bottom
    int IW();                             // client width
    int IH();                             // client height

    // Cursor position
    int GetCursorPos(POINT* pPt);         // the cursor position on the screen into *pPt; non-zero on success
    POINT GetCursorPos();                 // the cursor position on the screen
    // maps *pPt from the screen to hWnd's client area; 0 for a null point
    int ScreenToClient(HWND hWnd, POINT* pPt);
    int ScreenToClient(POINT* pPt);       // maps *pPt from the screen to the client area; 0 for a null point
    POINT GetCursorPosClient(HWND hWnd);  // the cursor position in hWnd's client area
    POINT GetCursorPosClient();       // the cursor position in the client area

    // Showing, focus and state
    void Show(int nCmdShow);          // ShowWindow with nCmdShow (SW_*)
    void Hide();                      // hides the window
    int Update();                     // paints a pending update now; non-zero on success
    HWND SetFocus();                  // gives the window the keyboard focus; the window that had it
    int IsFocused();                  // non-zero when the window has the keyboard focus
    int SetForeground();              // brings the window to the foreground; non-zero on success
    // enables (non-zero) or disables the window; non-zero when it was disabled before
    int Enable(int bEnable);
    int Enable();                     // enables the window; non-zero when it was disabled before
    int Disable();                    // disables the window; non-zero when it was disabled before
    int IsEnabled();                  // non-zero when the window is enabled
    int Minimize();                   // minimises the window; non-zero on success
    int Close();                      // sends WM_CLOSE; its result
    int Destroy();                    // destroys the window; non-zero on success
    HWND SetCapture();                // captures the mouse; the window that had the capture
    HWND SetParent(HWND hNewParent);  // moves the window under hNewParent; the former parent, null on failure

    // Repainting
    int InvalidateRect(const RECT* pRect, int bErase);  // marks *pRect (null: the whole client area) for
                                                        // repainting; non-zero on success
    // takes *pRect (null: the whole client area) out of the update region; non-zero on success
    int ValidateRect(const RECT* pRect);
    // RedrawWindow of *pRect (null: the client area) with flags (RDW_*); non-zero on success
    int Redraw(const RECT* pRect, UINT flags);
    // RedrawWindow of a screen rectangle (null: the whole screen) with flags (RDW_*)
    int RedrawScreen(const RECT* pRect, UINT flags);

    // Hierarchy: walks stop at the main window, which counts as having no parent
    HWND GetParentOf(HWND hWnd);  // parent of hWnd, null for the main window or a top-level one
    HWND GetParent();           // the parent, null for the main window or a top-level one
    HWND GetMainOf(HWND hWnd);  // the main window of hWnd's object, null for a window without one
    HWND GetForeparent();  // the outermost ancestor below the main window, null for none
    int IsParentOf(HWND hWnd);                    // non-zero when this window is hWnd's parent
    int IsForeparentOf(HWND hWnd);                // non-zero when this window is an ancestor of hWnd
    int IsAftchildOf(HWND hWnd);                  // non-zero when hWnd is an ancestor of this window
    int IsChildOf(HWND hWnd);                     // non-zero when this window is a descendant of hWnd
    void CenterChild(HWND hChild, int bRepaint);  // centres hChild in the client area, keeping its size
    void OnParentWndSize();  // a child's hook for the parent's WM_SIZE; the base does nothing

    WNDPROC m_pfnSuper;     // receives what the object passes on: the class procedure once created
    HINSTANCE m_hInst;      // module the window was created with
    HWND m_hWnd;            // bound window, null while unbound
    HWND m_hMain;           // the program's main window
    HWND m_hParent;         // parent given at creation
    CVyMenu m_Menu;         // the window's own popup menu
    CVyDC m_dcPaint;        // used while painting
    CVyDC m_dcMem;          // back buffer, empty until the host builds it
    HFONT m_hFont;          // 9-point font made for the window, deleted when the window goes

    static CVyLinkList m_OHMap;     // WND_OH records in order of binding

private:
    int FindOwnRecord();
    void TakeOrigin(WND_CREATE* pwc);
    bool BindCreated(HWND hWnd);
    HFONT ChooseFace(const WND_CREATE* pwc);
    bool QualifiesAsSender(CVyWnd* pSender);
    HFONT MakeWindowFont(HFONT hFace);
    void ReleaseFont();
    void RestoreClassProc();
    int MoveOut(const RECT& rc, int bRepaint);
};

#endif
