// The container side of an embedded browser control: a site record kept in the host window's user
// data, with hand-made IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame and IDocHostUIHandler.
#ifndef VYCLASS_COM_BROWSERSITE_H
#define VYCLASS_COM_BROWSERSITE_H

#include "../core/vydefs.h"

#include <exdisp.h>
#include <mshtmhst.h>
#include <oleidl.h>

struct BROWSER_SITE;

// The interfaces of a site record. Each is one method-table word inside the record and finds the
// record by its fixed place there; AddRef and Release count nothing (the record lives until unembedded).
class VYCLASS_API CVySiteClient : public IOleClientSite {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // the site record's interfaces for riid
                                                                    // into *ppv; E_NOINTERFACE for others
    STDMETHODIMP_(ULONG) AddRef() override;                           // 1: the record is not counted
    STDMETHODIMP_(ULONG) Release() override;                          // 1: the record lives until unembedded
    STDMETHODIMP SaveObject() override;                               // E_NOTIMPL
    // E_NOTIMPL; *ppmk null
    STDMETHODIMP GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;  // E_NOINTERFACE; *ppContainer null
    STDMETHODIMP ShowObject() override;              // S_OK, doing nothing
    STDMETHODIMP OnShowWindow(BOOL fShow) override;  // E_NOTIMPL
    STDMETHODIMP RequestNewObjectLayout() override;  // E_NOTIMPL
};

// The in-place site of the record: activation in the host window and its client area.
class VYCLASS_API CVySiteInPlace : public IOleInPlaceSite {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // the site record's interfaces for riid
                                                                    // into *ppv; E_NOINTERFACE for others
    STDMETHODIMP_(ULONG) AddRef() override;        // 1: the record is not counted
    STDMETHODIMP_(ULONG) Release() override;       // 1: the record lives until unembedded
    STDMETHODIMP GetWindow(HWND* phwnd) override;  // the host window into *phwnd; E_POINTER for null
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;  // E_NOTIMPL
    STDMETHODIMP CanInPlaceActivate() override;            // S_OK, doing nothing
    STDMETHODIMP OnInPlaceActivate() override;             // S_OK, doing nothing
    STDMETHODIMP OnUIActivate() override;                  // S_OK, doing nothing
    // the site's frame, no document window, the host window as frame; E_POINTER for null
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT prcPosRect,
                                  LPRECT prcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHODIMP Scroll(SIZE scrollExtant) override;       // E_NOTIMPL
    STDMETHODIMP OnUIDeactivate(BOOL fUndoable) override;  // S_OK, doing nothing
    STDMETHODIMP OnInPlaceDeactivate() override;  // S_OK, doing nothing
    STDMETHODIMP DiscardUndoState() override;   // E_NOTIMPL
    STDMETHODIMP DeactivateAndUndo() override;  // E_NOTIMPL
    // moves the in-place object to *lprcPosRect; S_OK
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;
};

// The in-place frame of the record: no menus, tool bars or borders of the browser's.
class VYCLASS_API CVySiteFrame : public IOleInPlaceFrame {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // E_NOTIMPL: the frame is reached through
                                                                    // the in-place site only
    STDMETHODIMP_(ULONG) AddRef() override;        // 1: the record is not counted
    STDMETHODIMP_(ULONG) Release() override;       // 1: the record lives until unembedded
    STDMETHODIMP GetWindow(HWND* phwnd) override;  // the host window into *phwnd; E_POINTER for null
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;                              // E_NOTIMPL
    STDMETHODIMP GetBorder(LPRECT lprectBorder) override;                                     // E_NOTIMPL
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;                  // E_NOTIMPL
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;                      // E_NOTIMPL
    // S_OK, doing nothing
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
    STDMETHODIMP InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;  // E_NOTIMPL
    // S_OK, doing nothing
    STDMETHODIMP SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    STDMETHODIMP RemoveMenus(HMENU hmenuShared) override;               // E_NOTIMPL
    STDMETHODIMP SetStatusText(LPCOLESTR pszStatusText) override;       // S_OK, doing nothing
    STDMETHODIMP EnableModeless(BOOL fEnable) override;                 // S_OK, doing nothing
    STDMETHODIMP TranslateAccelerator(LPMSG lpmsg, WORD wID) override;  // E_NOTIMPL
};

// Its TranslateUrl turns app:NUMBER links into WM_APP to the host window (see BROWSER_SITE).
class VYCLASS_API CVySiteUIHandler : public IDocHostUIHandler {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // the site record's interfaces for riid
                                                                    // into *ppv; E_NOINTERFACE for others
    STDMETHODIMP_(ULONG) AddRef() override;   // 1: the record is not counted
    STDMETHODIMP_(ULONG) Release() override;  // 1: the record lives until unembedded
    // posts WM_CONTEXTMENU at the cursor to the host window instead of the browser's menu; S_OK
    STDMETHODIMP ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                 IDispatch* pdispReserved) override;
    // no 3-D border, default double click; E_POINTER for null
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    // S_OK: the host shows no menus or tool bars of the browser
    STDMETHODIMP ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                        IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
    STDMETHODIMP HideUI() override;                               // S_OK, doing nothing
    STDMETHODIMP UpdateUI() override;                             // S_OK, doing nothing
    STDMETHODIMP EnableModeless(BOOL fEnable) override;           // S_OK, doing nothing
    STDMETHODIMP OnDocWindowActivate(BOOL fActivate) override;    // S_OK, doing nothing
    STDMETHODIMP OnFrameWindowActivate(BOOL fActivate) override;  // S_OK, doing nothing
    // S_OK, doing nothing
    STDMETHODIMP ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) override;
    // S_FALSE: the browser's default
    STDMETHODIMP TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;  // S_FALSE: the browser's default
    // S_FALSE: the browser's default
    STDMETHODIMP GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    // S_FALSE: no external object; *ppDispatch null
    STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
    // app:NUMBER of a trusted page posts WM_APP; S_FALSE (the URL unchanged) otherwise
    STDMETHODIMP TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
    // S_FALSE: the data object unchanged; *ppDORet null
    STDMETHODIMP FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;
};

// One per host window that holds a browser, from embedding to unembedding; its address is the
// window's user data. Six pointer-sized words in this order, then the library's own fields.
//
// app:NUMBER links post WM_APP (wParam NUMBER, which must fit 32 bits) to the host window only while
// the page shown is the host's own: an in-memory page (about:), a module resource (res:) or a local
// file (file:) whose path names no server in any spelling, or a page of the origin (scheme, host,
// port) and under the path the host names with TrustAppLinksFrom. Links of any other page, a remote
// one above all, are left to the browser and post nothing.
struct VYCLASS_API BROWSER_SITE {
    IOleObject* pOleObject;         // the record holds this reference
    CVySiteClient client;           // the IOleClientSite word
    CVySiteInPlace inPlace;         // the IOleInPlaceSite word
    CVySiteFrame frame;             // the IOleInPlaceFrame word
    HWND hWnd;                      // the host window
    CVySiteUIHandler uiHandler;             // the IDocHostUIHandler word

    static const int kOriginChars = 260;    // characters of szTrustedOrigin, terminator included
    wchar_t szTrustedOrigin[kOriginChars];  // the host's widening, empty for none

    // Embedding: 0 on success, -1 no memory, -2 no browser control (or no IWebBrowser2 on the
    // object given), -3 no IOleObject, -4 activation refused, -5 no such window.
    static int Embed(HWND hWnd);  // makes the system's browser control and embeds it in hWnd; 0 or the error
                                  // above
    // embeds the browser object pControl in hWnd, replacing one there; 0 or the error above
    static int EmbedObject(HWND hWnd, IUnknown* pControl);
    // closes and releases the browser of hWnd and frees its record; nothing without one
    static void UnEmbed(HWND hWnd);

    // The record of a window, or null when the window holds none (its user data is no record of ours).
    static BROWSER_SITE* FromWindow(HWND hWnd);

    // The browser of a window with a reference added for the caller; E_FAIL without one.
    static HRESULT GetBrowser(HWND hWnd, IWebBrowser2** ppBrowser);

    // Shows a URL, used as given, in the browser of a window; FALSE without one.
    static BOOL Navigate(HWND hWnd, const wchar_t* pszUrl);

    // Dispatches the thread's messages until the browser of a window is complete: 0; -1 when timeoutMs
    // (0: no limit) ran out, -2 without a browser or when the window went, -3 when the thread's quit
    // message came (it is posted again for the host's own loop).
    static LONG WaitReady(HWND hWnd, DWORD timeoutMs);

    // Also trusts app: links of pages of pszUrlPrefix's origin whose path is the prefix's path or
    // lies below it at a '/' (compared without regard to case; null or empty ends the widening).
    // FALSE, keeping the former prefix, when the window holds no browser, the prefix is longer than
    // kOriginChars - 1, or it is no scheme://host[:port][/path] (user, query, fragment and "." or
    // ".." segments refused).
    static BOOL TrustAppLinksFrom(HWND hWnd, const wchar_t* pszUrlPrefix);

    // Whether an app: link may act while the browser shows pszPageUrl.
    bool TrustsPage(const wchar_t* pszPageUrl) const;
};

#endif
