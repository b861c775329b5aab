// A minimal COM base: an IUnknown with a reference count, and class factories built on it.
#ifndef VYCLASS_COM_COMOBJ_H
#define VYCLASS_COM_COMOBJ_H

#include "../core/vydefs.h"

#include <objbase.h>
#include <unknwn.h>

// IUnknown with a plain (not interlocked) count: use an object from the apartment that made it.
class VYCLASS_API CVyComObj : public IUnknown {
public:
    CVyComObj();
    CVyComObj(const CVyComObj& src);
    CVyComObj& operator=(const CVyComObj& src);

    // IUnknown, in its order; then the destructor, so that Release frees whole derived objects.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    virtual ~CVyComObj();

    // Library COM objects alive in the process, and server locks held, for DllCanUnloadNow.
    static LONG LiveObjects();
    static LONG ServerLocks();
    static void HoldServer(BOOL fLock);

    ULONG m_cRef;
    DWORD m_dwReserved;     // copied, never interpreted

protected:
    ULONG ReleaseAndDestroy();
};

// IClassFactory on CVyComObj; this base creates nothing.
class VYCLASS_API CVyClassFactory : public CVyComObj, public IClassFactory {
public:
    CVyClassFactory();

    // IUnknown and IClassFactory, in their order.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;
};

// Makes a new object with one reference; null when out of memory.
typedef CVyComObj* (*VY_COM_CREATE)();

// A class factory that creates its objects through a creation function; LockServer holds the server.
class VYCLASS_API CVyObjectFactory : public CVyClassFactory {
public:
    explicit CVyObjectFactory(VY_COM_CREATE pfnCreate);

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

    VY_COM_CREATE m_pfnCreate;
};

// One class a COM server serves: its id, its name, how to make it, and the file type whose context
// menu it extends ("*" for every file; null when it is no context-menu extension).
struct VYCLASS_API VY_COM_CLASS {
    const CLSID* pClsid;
    const wchar_t* pszName;
    VY_COM_CREATE pfnCreate;
    const wchar_t* pszMenuFileType;
};

#endif
