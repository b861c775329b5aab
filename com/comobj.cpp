/*
 * Counts COM objects in two ways: each object keeps its own reference count, and two process-wide
 * counters track living objects and server locks. Constructors raise the object counter and the
 * destructor lowers it, so a server can tell whether it may unload. Class factories are counted
 * objects themselves; the creating one calls a stored function and hands the result out through
 * QueryInterface.
 */
#include "comobj.h"

#include <new>

namespace {

// Interlocked although counts are not: objects of different apartments share these two.
volatile LONG s_cObjects = 0;
volatile LONG s_cLocks = 0;

}

CVyComObj::CVyComObj() : m_cRef(1), m_dwReserved(0)
{
    ::InterlockedIncrement(&s_cObjects);
}

// A copy is a new object: it starts with its own single reference.
CVyComObj::CVyComObj(const CVyComObj& src) : IUnknown(src), m_cRef(1), m_dwReserved(src.m_dwReserved)
{
    ::InterlockedIncrement(&s_cObjects);
}

// The target keeps its count: its holders still hold it.
CVyComObj& CVyComObj::operator=(const CVyComObj& src)
{
    m_dwReserved = src.m_dwReserved;
    return *this;
}

CVyComObj::~CVyComObj()
{
    ::InterlockedDecrement(&s_cObjects);
}

STDMETHODIMP CVyComObj::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!::IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CVyComObj::AddRef()
{
    return ++m_cRef;
}

STDMETHODIMP_(ULONG) CVyComObj::Release()
{
    return ReleaseAndDestroy();
}

ULONG CVyComObj::ReleaseAndDestroy()
{
    // The new count is kept in a local because m_cRef is gone once delete has run. The virtual
    // destructor lets this base free the whole derived object.
    ULONG cRef = --m_cRef;
    if (cRef == 0) delete this;
    return cRef;
}

LONG CVyComObj::LiveObjects()
{
    return s_cObjects;
}

LONG CVyComObj::ServerLocks()
{
    return s_cLocks;
}

void CVyComObj::HoldServer(BOOL fLock)
{
    // An unlock that finds no lock held is ignored.
    if (fLock)
        ::InterlockedIncrement(&s_cLocks);
    else if (s_cLocks > 0)
        ::InterlockedDecrement(&s_cLocks);
}

CVyClassFactory::CVyClassFactory()
{
}

STDMETHODIMP CVyClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Both bases derive from IUnknown. IID_IUnknown is answered with the CVyComObj one whichever
    // interface is asked, because COM compares that pointer to tell objects apart.
    if (::IsEqualIID(riid, IID_IUnknown))
        *ppv = static_cast<CVyComObj*>(this);
    else if (::IsEqualIID(riid, IID_IClassFactory))
        *ppv = static_cast<IClassFactory*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CVyClassFactory::AddRef()
{
    return CVyComObj::AddRef();
}

STDMETHODIMP_(ULONG) CVyClassFactory::Release()
{
    return ReleaseAndDestroy();
}

STDMETHODIMP CVyClassFactory::CreateInstance(IUnknown*, REFIID, void** ppv)
{
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVyClassFactory::LockServer(BOOL)
{
    return E_NOTIMPL;
}

CVyObjectFactory::CVyObjectFactory(VY_COM_CREATE pfnCreate) : m_pfnCreate(pfnCreate)
{
}

STDMETHODIMP CVyObjectFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    CVyComObj* pObj = m_pfnCreate ? m_pfnCreate() : nullptr;
    if (!pObj) return E_OUTOFMEMORY;
    // The new object arrives with one reference. On success QueryInterface makes it 2 and Release
    // leaves the caller's 1; on failure Release takes it from 1 to 0 and deletes the object.
    HRESULT hr = pObj->QueryInterface(riid, ppv);
    pObj->Release();
    return hr;
}

STDMETHODIMP CVyObjectFactory::LockServer(BOOL fLock)
{
    HoldServer(fLock);
    return S_OK;
}
