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

    void Clear();

    const wchar_t* lpszSuperClass; // system class to superclass, null for a class of our own
    HWND hParent;                  // null for a top-level window
    HWND hMain;                    // the program's main window, or null
    HFONT hFont;                   // face to use, null for the parent's (or the GUI font)
    HMENU hMenu;                   // menu of a top-level window, control id of a child
    int x;
    int y;
    int cx;
    int cy;
    DWORD dwStyle;
    DWORD dwExStyle;
    const wchar_t* lpszText;
    int nCmdShow;                  // applied after creation
};

class CVyWnd;

// One entry of the window map.
struct WND_OH {
    WND_OH() : pWnd(nullptr), hWnd(nullptr) {}
    WND_OH(CVyWnd* p, HWND h) : pWnd(p), hWnd(h) {}

    CVyWnd* pWnd;
    HWND hWnd;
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
    virtual void ChildKillFocusAlert(void* pParam);
    // Every message of the window: handle yours, pass the rest to the base class's WndProc.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Creation and binding
    int RegWndCls(void* pDesc);
    int Attach(HWND hWnd);                   // 0 for a handle bound already or an object bound already
    HWND Detach();
    static CVyWnd* FromHandle(HWND hWnd);
    operator HWND() const;
    LONG_PTR SetSuperWndProc();      // the former window procedure
    WNDPROC GetWndProc();
    static LRESULT CALLBACK SuperWndProcBus(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Message routing
    LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT ReflectMessageFromChild(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT LiftMessageToParent(UINT msg, WPARAM wParam, LPARAM lParam);
    HWND GetHwndFromNotiCode(LPARAM lParam);
    LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);

    // Default message handlers
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);

    // Text and identity
    void SetText(const wchar_t* pszText);
    void SetText(UINT nTextId);
    CVyString GetText();
    LRESULT TextLength();
    CVyString GetClassNameW();
    UINT GetID();
    bool SetID(UINT nId);
    HINSTANCE GetInst();
    HINSTANCE GetInst(HWND hWnd);
    HFONT GetFont(HWND hWnd);
    HMENU SetMenu(const wchar_t* pszMenuName);
    ULONG_PTR SetClassBrush(HBRUSH hBrush);  // the former class brush

    // Icons, images and cursors found through the module registry
    void* LoadImageW(UINT nId, UINT nType, int cx, int cy, UINT fuLoad);
    HICON LoadIconW(UINT nId, int cx, int cy, UINT fuLoad);
    HICON GetIcon(UINT nType);
    int SetIcon(UINT nId);
    HICON SetCursor(const wchar_t* pszSystemCursor);
    HICON SetCursor(unsigned short nCursorId);

    // Outer rectangle: a child's in its parent's client coordinates, any other window's on the screen
    RECT GetRectOut();
    int OL();
    int OT();
    int OR();
    int OB();
    int OW();
    int OH();
    RECT GetRectOutToScreen();
    int SetRectOut(int x, int y, int cx, int cy, int bRepaint);
    int SetRectOut(const RECT* pRect, int bRepaint);
    int SetOL(int nLeft, int bRepaint);
    int SetOT(int nTop, int bRepaint);
    int SetOR(int nRight, int bRepaint);
    int SetOB(int nBottom, int bRepaint);
    int SetOW(int nWidth, int bRepaint);
    int SetOH(int nHeight, int bRepaint);
    int MoveTo(int x, int y, int bRepaint);
    int MoveToWE(int x, int bRepaint);
    int MoveToTB(int y, int bRepaint);
    int MapRectToScreen(RECT* pRect);

    // Inner (client) rectangle
    RECT GetRectIn();
    int IL();
    int IT();
    int IR();
    int IB();
    int IW();
    int IH();

    // Cursor position
    int GetCursorPos(POINT* pPt);
    POINT GetCursorPos();
    int ScreenToClient(HWND hWnd, POINT* pPt);
    int ScreenToClient(POINT* pPt);
    POINT GetCursorPosClient(HWND hWnd);
    POINT GetCursorPosClient();

    // Showing, focus and state
    void Show(int nCmdShow);
    void Hide();
    int Update();
    HWND SetFocus();
    int IsFocused();
    int SetForeground();
    int Enable(int bEnable);
    int Enable();
    int Disable();
    int IsEnabled();
    int Minimize();
    int Close();
    int Destroy();
    HWND SetCapture();
    HWND SetParent(HWND hNewParent);

    // Repainting
    int InvalidateRect(const RECT* pRect, int bErase);
    int ValidateRect(const RECT* pRect);
    int Redraw(const RECT* pRect, UINT flags);
    int RedrawScreen(const RECT* pRect, UINT flags);

    // Hierarchy: walks stop at the main window, which counts as having no parent
    HWND GetParentOf(HWND hWnd);
    HWND GetParent();
    HWND GetMainOf(HWND hWnd);
    HWND GetForeparent();
    int IsParentOf(HWND hWnd);
    int IsForeparentOf(HWND hWnd);
    int IsAftchildOf(HWND hWnd);
    int IsChildOf(HWND hWnd);
    void CenterChild(HWND hChild, int bRepaint);
    void OnParentWndSize();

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
