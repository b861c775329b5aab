/*
 * Hosts the WebBrowser control in a plain window. EmbedObject allocates one record per window,
 * stores its address in the window's user data and activates the control with the record as its
 * site. The control then calls back through four interface objects inside the record, each of
 * which finds the record again by stepping back a fixed number of words. The static functions
 * start from the window instead, and FromWindow checks the stored pointer before anything uses it.
 * The record belongs to the window and not to reference counts: it lives until UnEmbed, which must
 * run while the window still exists.
 */
#include "browsersite.h"

#include "internal/pageurl.h"

#include <cwchar>
#include <cstring>
#include <new>

namespace {

// Word positions of the interfaces inside the record; each interface object is just its table word.
const int kClientWord = 1;
// These must match the order of the members in BROWSER_SITE. Moving a member without changing its
// number here makes SiteOf return a wrong address.
const int kInPlaceWord = 2;
const int kFrameWord = 3;
const int kUIHandlerWord = 5;
// SiteOf counts in words, so a data member or a second base in any of these classes would shift
// the ones after it.
static_assert(sizeof(CVySiteClient) == sizeof(void*) && sizeof(CVySiteInPlace) == sizeof(void*) &&
                  sizeof(CVySiteFrame) == sizeof(void*) && sizeof(CVySiteUIHandler) == sizeof(void*),
              "each site interface is one method-table word");
#if defined(_WIN64)
// Three 4-byte fields, 4 bytes of padding and two 8-byte pointers make 32. With 4-byte pointers
// and no padding it is 20.
static_assert(sizeof(DOCHOSTUIINFO) == 32, "DOCHOSTUIINFO layout of 64-bit Windows");
#else
static_assert(sizeof(DOCHOSTUIINFO) == 20, "DOCHOSTUIINFO layout of 32-bit Windows");
#endif

// The method tables every genuine record points to.
const CVySiteClient s_client;
const CVySiteInPlace s_inPlace;
const CVySiteFrame s_frame;
const CVySiteUIHandler s_uiHandler;

// Reads the first word of an object, its method-table pointer. The memory must be known to be
// readable, which is why FromWindow calls Readable first.
const void* TableOf(const void* pInterface)
{
    return *static_cast<const void* const*>(pInterface);
}

// Steps from an interface object back to the start of its record. The in-place site is word 2, so
// in a 64-bit process the record begins 16 bytes before it. The word must be the one that belongs
// to the interface passed in.
template <typename Interface>
BROWSER_SITE* SiteOf(Interface* pInterface, int nWord)
{
    return reinterpret_cast<BROWSER_SITE*>(reinterpret_cast<void**>(pInterface) - nWord);
}

// Whether cb bytes at p are committed, readable memory (user data may hold anything).
bool Readable(const void* p, size_t cb)
{
    MEMORY_BASIC_INFORMATION mbi = {};
    // VirtualQuery describes the run of pages with equal attributes that begins at the page
    // holding p, so one call covers the whole range to be checked.
    if (!::VirtualQuery(p, &mbi, sizeof(mbi)) || mbi.State != MEM_COMMIT) return false;
    const DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    // Touching a guard page raises an exception even though its basic protection looks readable.
    if (!(mbi.Protect & kReadable) || (mbi.Protect & PAGE_GUARD)) return false;
    const BYTE* pEnd = static_cast<const BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
    // What counts is the distance from p to the end of the region, not the region's size: 16 bytes
    // before the end, a larger record is refused. A range that runs on into a second region is
    // refused too, even if that one is readable.
    return static_cast<size_t>(pEnd - static_cast<const BYTE*>(p)) >= cb;
}

bool StartsWithNoCase(const wchar_t* pszText, const wchar_t* pszPrefix)
{
    return _wcsnicmp(pszText, pszPrefix, wcslen(pszPrefix)) == 0;
}

// The NUMBER of an app: link after its blanks; false when it does not fit 32 bits.
bool ParseAppNumber(const wchar_t* p, DWORD& number)
{
    while (*p == L' ' || *p == L'\t') ++p;
    // The limit is tested after every digit, so the 64-bit value cannot overflow however long the
    // text is: 4294967295 passes, 4294967296 fails. Parsing stops at the first other character, so
    // "12abc" gives 12, and no digits at all give 0. On failure the caller's number is left
    // unchanged.
    unsigned long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + static_cast<unsigned>(*p - L'0');
        if (value > 0xFFFFFFFFull) return false;
    }
    number = static_cast<DWORD>(value);
    return true;
}

// Judges the page the browser is showing now, not the link that was clicked. Every failure on the
// way, from a missing browser to an unreadable address, counts as a refusal.
bool PageIsTrusted(const BROWSER_SITE* pSite)
{
    IWebBrowser2* pBrowser = nullptr;
    if (FAILED(BROWSER_SITE::GetBrowser(pSite->hWnd, &pBrowser))) return false;
    BSTR bstrUrl = nullptr;
    // If the call fails the string stays null, which SysFreeString accepts.
    bool bTrusted = SUCCEEDED(pBrowser->get_LocationURL(&bstrUrl)) && pSite->TrustsPage(bstrUrl);
    ::SysFreeString(bstrUrl);
    pBrowser->Release();
    return bTrusted;
}

// The query shared by the client site, the in-place site and the UI handler; no reference is added.
HRESULT SiteQuery(BROWSER_SITE* pSite, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown always yields the client object, whichever interface was asked, because COM
    // compares IUnknown pointers to tell whether two interfaces belong to one object. The frame is
    // not offered here: the browser receives it from GetWindowContext.
    if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IOleClientSite))
        *ppv = &pSite->client;
    else if (::IsEqualIID(riid, IID_IOleInPlaceSite))
        *ppv = &pSite->inPlace;
    else if (::IsEqualIID(riid, IID_IDocHostUIHandler))
        *ppv = &pSite->uiHandler;
    else
        return E_NOINTERFACE;
    return S_OK;
}

HRESULT GiveWindow(HWND hWnd, HWND* phwnd)
{
    if (!phwnd) return E_POINTER;
    *phwnd = hWnd;
    return S_OK;
}

// Returns 0 when the page is complete, -1 on timeout, -2 when the site is gone and -3 when the
// program is quitting. A timeout of 0 waits without limit. The caller must hold a reference on
// pBrowser, since the messages dispatched here may remove the site.
LONG WaitForBrowser(IWebBrowser2* pBrowser, HWND hWnd, DWORD timeoutMs)
{
    READYSTATE state = READYSTATE_UNINITIALIZED;
    if (SUCCEEDED(pBrowser->get_ReadyState(&state)) && state >= READYSTATE_COMPLETE) return 0;
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        // The control loads its page through messages of this thread, so waiting without
        // dispatching them would never end.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message has been taken off the queue, so it is posted again for the
            // program's own message loop.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return -3;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // A handler that just ran may have destroyed the window or unembedded the browser.
        if (!BROWSER_SITE::FromWindow(hWnd)) return -2;
        if (SUCCEEDED(pBrowser->get_ReadyState(&state)) && state >= READYSTATE_COMPLETE) return 0;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (timeoutMs && ::GetTickCount() - start > timeoutMs) return -1;
    }
}

}

STDMETHODIMP CVySiteClient::QueryInterface(REFIID riid, void** ppv)
{
    return SiteQuery(SiteOf(this, kClientWord), riid, ppv);
}

// The count is a constant in all four interfaces: the browser's references neither keep the record
// alive nor free it. Only UnEmbed ends its life.
STDMETHODIMP_(ULONG) CVySiteClient::AddRef() { return 1; }
STDMETHODIMP_(ULONG) CVySiteClient::Release() { return 1; }
STDMETHODIMP CVySiteClient::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP CVySiteClient::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    if (ppmk) *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVySiteClient::GetContainer(IOleContainer** ppContainer)
{
    if (ppContainer) *ppContainer = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CVySiteClient::ShowObject() { return S_OK; }
STDMETHODIMP CVySiteClient::OnShowWindow(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CVySiteClient::RequestNewObjectLayout() { return E_NOTIMPL; }

STDMETHODIMP CVySiteInPlace::QueryInterface(REFIID riid, void** ppv)
{
    return SiteQuery(SiteOf(this, kInPlaceWord), riid, ppv);
}

STDMETHODIMP_(ULONG) CVySiteInPlace::AddRef() { return 1; }
STDMETHODIMP_(ULONG) CVySiteInPlace::Release() { return 1; }
STDMETHODIMP CVySiteInPlace::GetWindow(HWND* phwnd) { return GiveWindow(SiteOf(this, kInPlaceWord)->hWnd, phwnd); }
STDMETHODIMP CVySiteInPlace::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
// Agreeing here is what lets the in-place activation requested by EmbedObject go ahead.
STDMETHODIMP CVySiteInPlace::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP CVySiteInPlace::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP CVySiteInPlace::OnUIActivate() { return S_OK; }

// The two rectangles stay as the caller filled them.
STDMETHODIMP CVySiteInPlace::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT,
                                              LPRECT, LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    // The host window serves as the frame. A null document window tells the control that frame and
    // document are the same window, and the empty accelerator table that the host has no shortcuts
    // of its own.
    BROWSER_SITE* pSite = SiteOf(this, kInPlaceWord);
    if (!ppFrame || !ppDoc || !lpFrameInfo) return E_POINTER;
    *ppFrame = &pSite->frame;
    *ppDoc = nullptr;
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = pSite->hWnd;
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP CVySiteInPlace::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP CVySiteInPlace::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP CVySiteInPlace::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP CVySiteInPlace::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP CVySiteInPlace::DeactivateAndUndo() { return E_NOTIMPL; }

// Grants whatever rectangle the control asks for by handing it back both as position and as
// clipping area. Without a rectangle or an object nothing happens, and the answer is still S_OK.
STDMETHODIMP CVySiteInPlace::OnPosRectChange(LPCRECT lprcPosRect)
{
    BROWSER_SITE* pSite = SiteOf(this, kInPlaceWord);
    IOleInPlaceObject* pInPlace = nullptr;
    if (lprcPosRect && pSite->pOleObject &&
        SUCCEEDED(pSite->pOleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace))) &&
        pInPlace) {
        pInPlace->SetObjectRects(lprcPosRect, lprcPosRect);
        pInPlace->Release();
    }
    return S_OK;
}

STDMETHODIMP CVySiteFrame::QueryInterface(REFIID, void** ppv)
{
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP_(ULONG) CVySiteFrame::AddRef() { return 1; }
STDMETHODIMP_(ULONG) CVySiteFrame::Release() { return 1; }
STDMETHODIMP CVySiteFrame::GetWindow(HWND* phwnd) { return GiveWindow(SiteOf(this, kFrameWord)->hWnd, phwnd); }
STDMETHODIMP CVySiteFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CVySiteFrame::GetBorder(LPRECT) { return E_NOTIMPL; }
STDMETHODIMP CVySiteFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP CVySiteFrame::SetBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
// Here and below, S_OK accepts a notification and ignores it, while E_NOTIMPL declines the border
// and menu negotiation.
STDMETHODIMP CVySiteFrame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
STDMETHODIMP CVySiteFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP CVySiteFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP CVySiteFrame::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP CVySiteFrame::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP CVySiteFrame::EnableModeless(BOOL) { return S_OK; }
STDMETHODIMP CVySiteFrame::TranslateAccelerator(LPMSG, WORD) { return E_NOTIMPL; }

STDMETHODIMP CVySiteUIHandler::QueryInterface(REFIID riid, void** ppv)
{
    return SiteQuery(SiteOf(this, kUIHandlerWord), riid, ppv);
}

STDMETHODIMP_(ULONG) CVySiteUIHandler::AddRef() { return 1; }
STDMETHODIMP_(ULONG) CVySiteUIHandler::Release() { return 1; }

// The host shows its own menu; S_OK keeps the browser from showing one.
STDMETHODIMP CVySiteUIHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    // The message is posted, not sent, so the host's menu opens after the browser's call has
    // returned. Wherever the click came from, the cursor's screen position is used, packed as two
    // 16-bit halves as in the system's own WM_CONTEXTMENU. The halves are signed, since monitors
    // left of or above the primary one have negative coordinates.
    HWND hWnd = SiteOf(this, kUIHandlerWord)->hWnd;
    POINT pt = {};
    ::GetCursorPos(&pt);
    ::PostMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
    return S_OK;
}

STDMETHODIMP CVySiteUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo)
{
    if (!pInfo) return E_POINTER;
    pInfo->cbSize = sizeof(DOCHOSTUIINFO);
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

STDMETHODIMP CVySiteUIHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                      IOleInPlaceUIWindow*)
{
    return S_OK;
}

STDMETHODIMP CVySiteUIHandler::HideUI() { return S_OK; }
STDMETHODIMP CVySiteUIHandler::UpdateUI() { return S_OK; }
STDMETHODIMP CVySiteUIHandler::EnableModeless(BOOL) { return S_OK; }
STDMETHODIMP CVySiteUIHandler::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP CVySiteUIHandler::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP CVySiteUIHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
// S_FALSE here and in the next two methods means that the host has nothing to add: the browser
// handles the key itself, reads its usual settings and keeps its own drop target.
STDMETHODIMP CVySiteUIHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
STDMETHODIMP CVySiteUIHandler::GetOptionKeyPath(LPOLESTR*, DWORD) { return S_FALSE; }
STDMETHODIMP CVySiteUIHandler::GetDropTarget(IDropTarget*, IDropTarget**) { return S_FALSE; }

STDMETHODIMP CVySiteUIHandler::GetExternal(IDispatch** ppDispatch)
{
    // With no object returned, scripts in the page get nothing from window.external.
    if (ppDispatch) *ppDispatch = nullptr;
    return S_FALSE;
}

// An app: link becomes WM_APP to the host and an empty page; S_FALSE leaves a URL to the browser.
STDMETHODIMP CVySiteUIHandler::TranslateUrl(DWORD, LPWSTR pchURLIn, LPWSTR* ppchURLOut)
{
    if (!ppchURLOut) return E_POINTER;
    *ppchURLOut = nullptr;
    const wchar_t kScheme[] = L"app:";
    // The prefix is compared without regard to case, so "APP:5" counts as well. The four
    // characters skipped below are this prefix.
    if (!pchURLIn || ::lstrlenW(pchURLIn) < 4 || !StartsWithNoCase(pchURLIn, kScheme)) return S_FALSE;
    DWORD number = 0;
    BROWSER_SITE* pSite = SiteOf(this, kUIHandlerWord);
    // The cheap parse comes first, and the browser is asked for its page only when the number is
    // valid. For example, "app: 42" on an accepted page posts WM_APP with 42 in wParam.
    if (!ParseAppNumber(pchURLIn + 4, number) || !PageIsTrusted(pSite)) return S_FALSE;
    const wchar_t kBlank[] = L"about:blank";
    // The browser frees the returned string with the COM task allocator, so it must come from
    // there. The size includes the terminator: 12 characters, 24 bytes. The message is posted only
    // after this succeeds, so a failed allocation leaves no half-handled link.
    wchar_t* pszBlank = static_cast<wchar_t*>(::CoTaskMemAlloc(sizeof(kBlank)));
    if (!pszBlank) return S_FALSE;
    std::memcpy(pszBlank, kBlank, sizeof(kBlank));
    *ppchURLOut = pszBlank;
    ::PostMessageW(pSite->hWnd, WM_APP, number, 0);
    return S_OK;
}

STDMETHODIMP CVySiteUIHandler::FilterDataObject(IDataObject*, IDataObject** ppDORet)
{
    if (ppDORet) *ppDORet = nullptr;
    return S_FALSE;
}

// COM must already be initialized on this thread, or creating the control fails with -2. Other
// negative results come from EmbedObject.
int BROWSER_SITE::Embed(HWND hWnd)
{
    if (!::IsWindow(hWnd)) return -5;
    IWebBrowser2* pBrowser = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                  IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser))) ||
        !pBrowser)
        return -2;
    int rc = EmbedObject(hWnd, pBrowser);
    // The site holds its own reference by now, so this drops only the one from creation. If
    // embedding failed, it lets go of the control.
    pBrowser->Release();
    return rc;
}

// A window holds one browser: embedding again replaces the former one.
int BROWSER_SITE::EmbedObject(HWND hWnd, IUnknown* pControl)
{
    // Returns 0 on success, -5 for a bad window, -2 for no control or one that is not a browser,
    // -1 for lack of memory, -3 when it is no OLE object and -4 when activation fails. The former
    // browser is removed before the new one is tried, so a later failure leaves the window empty.
    if (!::IsWindow(hWnd)) return -5;
    if (!pControl) return -2;
    UnEmbed(hWnd);
    void* pMemory = ::GlobalAlloc(GPTR, sizeof(BROWSER_SITE));
    if (!pMemory) return -1;
    // Constructing in place sets the method-table words, which the browser calls through and
    // FromWindow checks.
    BROWSER_SITE* pSite = new (pMemory) BROWSER_SITE;
    pSite->hWnd = hWnd;
    IWebBrowser2* pBrowser = nullptr;
    if (FAILED(pControl->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser))) || !pBrowser) {
        ::GlobalFree(pMemory);
        return -2;
    }
    // This reference is kept in the record until UnEmbed, while pBrowser is only needed during
    // this function.
    if (FAILED(pControl->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pSite->pOleObject))) ||
        !pSite->pOleObject) {
        pBrowser->Release();
        ::GlobalFree(pMemory);
        return -3;
    }
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pSite));
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    // The record is already in the user data at this point. Callbacks during activation can
    // therefore find it through the window, and so can UnEmbed if activation fails. From here on
    // the user data belongs to the site: a host that overwrites it makes FromWindow return null.
    if (FAILED(pSite->pOleObject->SetClientSite(&pSite->client)) ||
        FAILED(pSite->pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &pSite->client, 0, hWnd, &rc))) {
        pBrowser->Release();
        UnEmbed(hWnd);
        return -4;
    }
    pBrowser->put_Left(0);
    pBrowser->put_Top(0);
    // A client rectangle starts at 0,0, so its right and bottom edges are the width and height.
    pBrowser->put_Width(rc.right);
    pBrowser->put_Height(rc.bottom);
    pBrowser->Release();
    return 0;
}

// The browser lets go of the site before the record is freed, so that nothing calls into it later.
void BROWSER_SITE::UnEmbed(HWND hWnd)
{
    // A window without a genuine record is left untouched, so calling this twice does no harm.
    // Once the window is destroyed the record can no longer be found, and nothing would be freed.
    BROWSER_SITE* pSite = FromWindow(hWnd);
    if (!pSite) return;
    if (pSite->pOleObject) {
        // Closing comes first because the control still calls its site while it deactivates. Only
        // then is the site taken away and the reference dropped. The user data is cleared before
        // the memory is freed, so that no later lookup finds the old address.
        pSite->pOleObject->Close(OLECLOSE_NOSAVE);
        pSite->pOleObject->SetClientSite(nullptr);
        pSite->pOleObject->Release();
    }
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    ::GlobalFree(pSite);
}

// Another program's data in the user data is refused: the record must be readable memory whose
// table words are the library's own.
BROWSER_SITE* BROWSER_SITE::FromWindow(HWND hWnd)
{
    // The order of the checks matters: the table words may be read only after Readable has
    // accepted the memory.
    if (!::IsWindow(hWnd)) return nullptr;
    BROWSER_SITE* pSite = reinterpret_cast<BROWSER_SITE*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!pSite || !Readable(pSite, sizeof(BROWSER_SITE))) return nullptr;
    if (TableOf(&pSite->client) != TableOf(&s_client) || TableOf(&pSite->inPlace) != TableOf(&s_inPlace) ||
        TableOf(&pSite->frame) != TableOf(&s_frame) || TableOf(&pSite->uiHandler) != TableOf(&s_uiHandler))
        return nullptr;
    // A genuine record copied into another window's user data is refused here, because it names
    // the window it was made for.
    return pSite->hWnd == hWnd ? pSite : nullptr;
}

// On S_OK the caller owns a reference and must release it. Every other outcome is E_FAIL with a
// null pointer, whatever the control answered.
HRESULT BROWSER_SITE::GetBrowser(HWND hWnd, IWebBrowser2** ppBrowser)
{
    if (!ppBrowser) return E_POINTER;
    *ppBrowser = nullptr;
    BROWSER_SITE* pSite = FromWindow(hWnd);
    if (!pSite || !pSite->pOleObject) return E_FAIL;
    HRESULT hr = pSite->pOleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(ppBrowser));
    if (SUCCEEDED(hr) && *ppBrowser) return S_OK;
    *ppBrowser = nullptr;
    return E_FAIL;
}

BOOL BROWSER_SITE::Navigate(HWND hWnd, const wchar_t* pszUrl)
{
    if (!pszUrl) return FALSE;
    IWebBrowser2* pBrowser = nullptr;
    if (FAILED(GetBrowser(hWnd, &pBrowser))) return FALSE;
    // The one empty variant stands for flags, target frame, post data and headers, all left at
    // their defaults.
    VARIANT url, empty;
    ::VariantInit(&url);
    ::VariantInit(&empty);
    url.vt = VT_BSTR;
    url.bstrVal = ::SysAllocString(pszUrl);
    // TRUE means that the browser accepted the request, not that the page has loaded, which is
    // what WaitReady is for. If the string could not be allocated, Navigate2 is not called.
    BOOL bDone = url.bstrVal && SUCCEEDED(pBrowser->Navigate2(&url, &empty, &empty, &empty, &empty));
    ::VariantClear(&url);
    pBrowser->Release();
    return bDone;
}

// Dispatches messages while it waits, so the host's handlers can run inside this call. The
// reference taken here keeps the browser valid even if one of them unembeds it. The result is -2
// both when there is no browser at the start and when it disappears.
LONG BROWSER_SITE::WaitReady(HWND hWnd, DWORD timeoutMs)
{
    IWebBrowser2* pBrowser = nullptr;
    if (FAILED(GetBrowser(hWnd, &pBrowser))) return -2;
    LONG rc = WaitForBrowser(pBrowser, hWnd, timeoutMs);
    pBrowser->Release();
    return rc;
}

BOOL BROWSER_SITE::TrustAppLinksFrom(HWND hWnd, const wchar_t* pszUrlPrefix)
{
    BROWSER_SITE* pSite = FromWindow(hWnd);
    if (!pSite) return FALSE;
    // A null or empty prefix removes the one set before, which leaves only the local pages
    // accepted.
    if (!pszUrlPrefix || !pszUrlPrefix[0]) {
        pSite->szTrustedOrigin[0] = 0;
        return TRUE;
    }
    // A prefix that does not fit with its terminator is refused, not cut, because a shortened
    // prefix would match more pages than the host named. A refusal keeps the former prefix. The
    // prefix is stored in the record, so it has to be set again after embedding anew.
    if (::lstrlenW(pszUrlPrefix) >= kOriginChars || !vyurl::IsTrustPrefix(pszUrlPrefix)) return FALSE;
    ::lstrcpynW(pSite->szTrustedOrigin, pszUrlPrefix, kOriginChars);
    return TRUE;
}

// The host's own pages: in memory, in a module, in a local file; or under the host's prefix.
bool BROWSER_SITE::TrustsPage(const wchar_t* pszPageUrl) const
{
    if (!pszPageUrl) return false;
    // The empty setting is skipped explicitly, so that it never reaches the prefix comparison.
    if (szTrustedOrigin[0] && vyurl::IsUnderPrefix(pszPageUrl, szTrustedOrigin)) return true;
    return vyurl::IsLocalPage(pszPageUrl);
}
