// A browser control of the tests' own: it calls the site as the real control does (the one Wine ships
// cannot load pages without a rendering engine), records what it was told, and shows a page URL.
#ifndef VYCLASS_TESTS_COM_FAKEBROWSER_H
#define VYCLASS_TESTS_COM_FAKEBROWSER_H

#include "vyclass.h"

#include <exdisp.h>
#include <mshtmhst.h>
#include <oleidl.h>

#include <string>

// The parameter list is passed in its own parentheses, so its commas do not split the macro's
// arguments. Because of override, a signature that differs from the interface fails to compile.
#define FAKE_NOTIMPL(name, args) \
    STDMETHODIMP name args override { return E_NOTIMPL; }

// Three COM interfaces on one object with one reference count. Tests set some public fields
// beforehand, such as m_bOleObject, m_hrDoVerb, m_location and m_nCompleteAt, which steer the
// answers. The other fields mostly record what the host passed in or what its site answered.
class FakeBrowser : public IWebBrowser2, public IOleObject, public IOleInPlaceObject {
public:
    // IUnknown, shared by the three interfaces.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        // IUnknown is reached through IWebBrowser2 whichever interface is asked, because COM
        // requires one IUnknown pointer per object. A direct cast to IUnknown would be ambiguous
        // with three bases.
        if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IDispatch) ||
            ::IsEqualIID(riid, IID_IWebBrowser) || ::IsEqualIID(riid, IID_IWebBrowserApp) ||
            ::IsEqualIID(riid, IID_IWebBrowser2))
            *ppv = static_cast<IWebBrowser2*>(this);
        else if (::IsEqualIID(riid, IID_IOleObject) && m_bOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (::IsEqualIID(riid, IID_IOleWindow) || ::IsEqualIID(riid, IID_IOleInPlaceObject))
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else
            return E_NOINTERFACE;
        // Only a successful query counts a reference. The refusal above returns with the pointer
        // already null.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    // Reaching zero deletes nothing, so the owner of the object decides its lifetime and can still
    // read the fields after the host's last Release. The count starts at 1, and a host that
    // balances its calls brings it back there.
    STDMETHODIMP_(ULONG) Release() override { return --m_cRef; }

    // What the control does when it is activated in place: it takes the in-place site, asks it for
    // activation and its window context, and asks the host UI handler for the host's options.
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                        LPCRECT lprcPosRect) override
    {
        // The arguments are recorded before the site is checked, so they can be read even when the
        // call ends in E_UNEXPECTED.
        m_iVerb = iVerb;
        m_hParent = hwndParent;
        // Without a rectangle m_rcPos keeps its earlier value, all zero at the start.
        if (lprcPosRect) m_rcPos = *lprcPosRect;
        IOleInPlaceSite* pInPlace = nullptr;
        if (!pActiveSite ||
            FAILED(pActiveSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pInPlace))))
            return E_UNEXPECTED;
        // The answer is only recorded. Activation goes on whatever the site says.
        m_hrCanActivate = pInPlace->CanInPlaceActivate();
        pInPlace->OnInPlaceActivate();
        RECT rcPos = {}, rcClip = {};
        // The caller states the structure's size before GetWindowContext fills in the rest.
        m_frameInfo.cb = sizeof(m_frameInfo);
        m_hrContext = pInPlace->GetWindowContext(&m_pFrame, &m_pDoc, &rcPos, &rcClip, &m_frameInfo);
        IDocHostUIHandler* pUI = nullptr;
        // The UI handler is optional: without one m_hostInfo stays zeroed and activation still
        // succeeds.
        if (SUCCEEDED(pActiveSite->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&pUI))))
            pUI->GetHostInfo(&m_hostInfo);
        // The preset result comes after all the calls to the site, so a host given a failure here
        // has already been through OnInPlaceActivate and GetWindowContext.
        return m_hrDoVerb;
    }

    STDMETHODIMP SetClientSite(IOleClientSite* pClientSite) override
    {
        // The pointer is kept without a reference, so the site must stay alive until it is
        // replaced or cleared, as ClickLink goes through it. Clearing it with null counts as a
        // call too.
        m_pSite = pClientSite;
        ++m_nSetSite;
        return S_OK;
    }
    STDMETHODIMP Close(DWORD dwSaveOption) override
    {
        m_dwClose = dwSaveOption;
        ++m_nClosed;
        return S_OK;
    }

    // What it does for a link or a right click in the page.
    HRESULT ClickLink(const wchar_t* pszUrl, std::wstring& translated)
    {
        IDocHostUIHandler* pUI = nullptr;
        if (!m_pSite || FAILED(m_pSite->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&pUI))))
            return E_UNEXPECTED;
        // TranslateUrl takes a writable string, so it gets a copy and not the caller's constant.
        std::wstring url = pszUrl;
        // The marker is neither null nor a usable address, so the handler has to write the output
        // itself. Null comes back as the text (null). A string is copied and then released with
        // CoTaskMemFree, so the handler must allocate it with the COM task allocator.
        LPWSTR pszOut = reinterpret_cast<LPWSTR>(1);
        HRESULT hr = pUI->TranslateUrl(0, &url[0], &pszOut);
        translated = pszOut ? pszOut : L"(null)";
        ::CoTaskMemFree(pszOut);
        return hr;
    }

    STDMETHODIMP put_Left(LONG n) override { m_rcBrowser.left = n; return S_OK; }
    STDMETHODIMP put_Top(LONG n) override { m_rcBrowser.top = n; return S_OK; }
    // The right and bottom members hold the width and height, not edges: a control at 10, 20 sized
    // 300 by 200 reads {10, 20, 300, 200}.
    STDMETHODIMP put_Width(LONG n) override { m_rcBrowser.right = n; return S_OK; }
    STDMETHODIMP put_Height(LONG n) override { m_rcBrowser.bottom = n; return S_OK; }
    STDMETHODIMP get_LocationURL(BSTR* pUrl) override
    {
        *pUrl = ::SysAllocString(m_location.c_str());
        // The string is a fresh BSTR that the caller must free.
        return S_OK;
    }
    STDMETHODIMP Navigate2(VARIANT* pUrl, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override
    {
        // Only a plain string variant is taken. Anything else is refused and leaves m_navigated as
        // it was.
        if (!pUrl || pUrl->vt != VT_BSTR) return E_INVALIDARG;
        m_navigated = pUrl->bstrVal;
        return S_OK;
    }
    // Complete at the given query (counted from 1); never when 0.
    STDMETHODIMP get_ReadyState(READYSTATE* pState) override
    {
        // With m_nCompleteAt at 3, the first two queries answer loading, and the third and all
        // later ones complete. The count is not reset by a new navigation.
        ++m_nStateQueries;
        *pState = m_nCompleteAt && m_nStateQueries >= m_nCompleteAt ? READYSTATE_COMPLETE : READYSTATE_LOADING;
        return S_OK;
    }
    STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override
    {
        // Both rectangles are read without a check, so the host must pass both.
        m_rcObject = *lprcPosRect;
        m_rcClip = *lprcClipRect;
        return S_OK;
    }

    // The rest of IDispatch, IWebBrowser, IWebBrowserApp and IWebBrowser2.
    FAKE_NOTIMPL(GetTypeInfoCount, (UINT*))
    FAKE_NOTIMPL(GetTypeInfo, (UINT, LCID, ITypeInfo**))
    FAKE_NOTIMPL(GetIDsOfNames, (REFIID, LPOLESTR*, UINT, LCID, DISPID*))
    FAKE_NOTIMPL(Invoke, (DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*))
    FAKE_NOTIMPL(GoBack, ())
    FAKE_NOTIMPL(GoForward, ())
    FAKE_NOTIMPL(GoHome, ())
    FAKE_NOTIMPL(GoSearch, ())
    FAKE_NOTIMPL(Navigate, (BSTR, VARIANT*, VARIANT*, VARIANT*, VARIANT*))
    FAKE_NOTIMPL(Refresh, ())
    FAKE_NOTIMPL(Refresh2, (VARIANT*))
    FAKE_NOTIMPL(Stop, ())
    FAKE_NOTIMPL(get_Application, (IDispatch**))
    FAKE_NOTIMPL(get_Parent, (IDispatch**))
    FAKE_NOTIMPL(get_Container, (IDispatch**))
    FAKE_NOTIMPL(get_Document, (IDispatch**))
    FAKE_NOTIMPL(get_TopLevelContainer, (VARIANT_BOOL*))
    FAKE_NOTIMPL(get_Type, (BSTR*))
    FAKE_NOTIMPL(get_Left, (LONG*))
    FAKE_NOTIMPL(get_Top, (LONG*))
    FAKE_NOTIMPL(get_Width, (LONG*))
    FAKE_NOTIMPL(get_Height, (LONG*))
    FAKE_NOTIMPL(get_LocationName, (BSTR*))
    FAKE_NOTIMPL(get_Busy, (VARIANT_BOOL*))
    FAKE_NOTIMPL(Quit, ())
    FAKE_NOTIMPL(ClientToWindow, (int*, int*))
    FAKE_NOTIMPL(PutProperty, (BSTR, VARIANT))
    FAKE_NOTIMPL(GetProperty, (BSTR, VARIANT*))
    FAKE_NOTIMPL(get_Name, (BSTR*))
    FAKE_NOTIMPL(get_HWND, (SHANDLE_PTR*))
    FAKE_NOTIMPL(get_FullName, (BSTR*))
    FAKE_NOTIMPL(get_Path, (BSTR*))
    FAKE_NOTIMPL(get_Visible, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_Visible, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_StatusBar, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_StatusBar, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_StatusText, (BSTR*))
    FAKE_NOTIMPL(put_StatusText, (BSTR))
    FAKE_NOTIMPL(get_ToolBar, (int*))
    FAKE_NOTIMPL(put_ToolBar, (int))
    FAKE_NOTIMPL(get_MenuBar, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_MenuBar, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_FullScreen, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_FullScreen, (VARIANT_BOOL))
    FAKE_NOTIMPL(QueryStatusWB, (OLECMDID, OLECMDF*))
    FAKE_NOTIMPL(ExecWB, (OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*))
    FAKE_NOTIMPL(ShowBrowserBar, (VARIANT*, VARIANT*, VARIANT*))
    FAKE_NOTIMPL(get_Offline, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_Offline, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_Silent, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_Silent, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_RegisterAsBrowser, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_RegisterAsBrowser, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_RegisterAsDropTarget, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_RegisterAsDropTarget, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_TheaterMode, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_TheaterMode, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_AddressBar, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_AddressBar, (VARIANT_BOOL))
    FAKE_NOTIMPL(get_Resizable, (VARIANT_BOOL*))
    FAKE_NOTIMPL(put_Resizable, (VARIANT_BOOL))

    // The rest of IOleObject and IOleInPlaceObject.
    FAKE_NOTIMPL(GetClientSite, (IOleClientSite**))
    FAKE_NOTIMPL(SetHostNames, (LPCOLESTR, LPCOLESTR))
    FAKE_NOTIMPL(SetMoniker, (DWORD, IMoniker*))
    FAKE_NOTIMPL(GetMoniker, (DWORD, DWORD, IMoniker**))
    FAKE_NOTIMPL(InitFromData, (IDataObject*, BOOL, DWORD))
    FAKE_NOTIMPL(GetClipboardData, (DWORD, IDataObject**))
    FAKE_NOTIMPL(EnumVerbs, (IEnumOLEVERB**))
    FAKE_NOTIMPL(Update, ())
    FAKE_NOTIMPL(IsUpToDate, ())
    FAKE_NOTIMPL(GetUserClassID, (CLSID*))
    FAKE_NOTIMPL(GetUserType, (DWORD, LPOLESTR*))
    FAKE_NOTIMPL(SetExtent, (DWORD, SIZEL*))
    FAKE_NOTIMPL(GetExtent, (DWORD, SIZEL*))
    FAKE_NOTIMPL(Advise, (IAdviseSink*, DWORD*))
    FAKE_NOTIMPL(Unadvise, (DWORD))
    FAKE_NOTIMPL(EnumAdvise, (IEnumSTATDATA**))
    FAKE_NOTIMPL(GetMiscStatus, (DWORD, DWORD*))
    FAKE_NOTIMPL(SetColorScheme, (LOGPALETTE*))
    FAKE_NOTIMPL(GetWindow, (HWND*))
    FAKE_NOTIMPL(ContextSensitiveHelp, (BOOL))
    FAKE_NOTIMPL(InPlaceDeactivate, ())
    FAKE_NOTIMPL(UIDeactivate, ())
    FAKE_NOTIMPL(ReactivateAndUndo, ())

    ULONG m_cRef = 1;
    // Set to false, it makes the query for IOleObject fail, which leads a host into its path for a
    // control it cannot embed.
    bool m_bOleObject = true;           // whether it answers IOleObject
    HRESULT m_hrDoVerb = S_OK;
    IOleClientSite* m_pSite = nullptr;
    int m_nSetSite = 0;
    int m_nClosed = 0;
    // Zero is also a valid save option, so m_nClosed is what tells whether Close was called.
    DWORD m_dwClose = 0;
    LONG m_iVerb = 0;
    HWND m_hParent = nullptr;
    RECT m_rcPos = {};
    // Starts at -1 so that a position or size of 0 set by the host differs from one never set.
    RECT m_rcBrowser = {-1, -1, -1, -1};
    RECT m_rcObject = {}, m_rcClip = {};
    // Both start as failures, so a success read here must have come from the site.
    HRESULT m_hrCanActivate = E_FAIL, m_hrContext = E_FAIL;
    IOleInPlaceFrame* m_pFrame = nullptr;
    // Starts non-null so that a null written by GetWindowContext can be told from no write at all.
    // It must not be dereferenced.
    IOleInPlaceUIWindow* m_pDoc = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    OLEINPLACEFRAMEINFO m_frameInfo = {};
    DOCHOSTUIINFO m_hostInfo = {};
    std::wstring m_location = L"about:blank";
    std::wstring m_navigated;
    int m_nStateQueries = 0;
    int m_nCompleteAt = 0;
};

#undef FAKE_NOTIMPL

#endif
