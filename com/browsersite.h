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
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL fShow) override;
    STDMETHODIMP RequestNewObjectLayout() override;
};

class VYCLASS_API CVySiteInPlace : public IOleInPlaceSite {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT prcPosRect,
                                  LPRECT prcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHODIMP Scroll(SIZE scrollExtant) override;
    STDMETHODIMP OnUIDeactivate(BOOL fUndoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;
};

class VYCLASS_API CVySiteFrame : public IOleInPlaceFrame {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
    STDMETHODIMP GetBorder(LPRECT lprectBorder) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
    STDMETHODIMP InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
    STDMETHODIMP SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    STDMETHODIMP RemoveMenus(HMENU hmenuShared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR pszStatusText) override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpmsg, WORD wID) override;
};

// Its TranslateUrl turns app:NUMBER links into WM_APP to the host window (see BROWSER_SITE).
class VYCLASS_API CVySiteUIHandler : public IDocHostUIHandler {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                 IDispatch* pdispReserved) override;
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    STDMETHODIMP ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                        IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP OnDocWindowActivate(BOOL fActivate) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL fActivate) override;
    STDMETHODIMP ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;
    STDMETHODIMP GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
    STDMETHODIMP TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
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
    CVySiteClient client;
    CVySiteInPlace inPlace;
    CVySiteFrame frame;
    HWND hWnd;
    CVySiteUIHandler uiHandler;

    static const int kOriginChars = 260;
    wchar_t szTrustedOrigin[kOriginChars];  // the host's widening, empty for none

    // Embedding: 0 on success, -1 no memory, -2 no browser control (or no IWebBrowser2 on the
    // object given), -3 no IOleObject, -4 activation refused, -5 no such window.
    static int Embed(HWND hWnd);
    static int EmbedObject(HWND hWnd, IUnknown* pControl);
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
