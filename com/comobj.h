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
    CVyComObj(const CVyComObj& src);             // a new object of one reference; copies the reserved word
    CVyComObj& operator=(const CVyComObj& src);  // copies the reserved word, not the count; returns *this

    // IUnknown, in its order; then the destructor, so that Release frees whole derived objects.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // IUnknown for IID_IUnknown (a reference
                                                                    // added); E_NOINTERFACE otherwise,
                                                                    // E_POINTER for null
    STDMETHODIMP_(ULONG) AddRef() override;   // the new count
    STDMETHODIMP_(ULONG) Release() override;  // the new count; the object is deleted at 0
    virtual ~CVyComObj();                     // after IUnknown's slots: counts the object out

    // Library COM objects alive in the process, and server locks held, for DllCanUnloadNow.
    static LONG LiveObjects();           // library COM objects alive in the process
    static LONG ServerLocks();           // server locks held
    static void HoldServer(BOOL fLock);  // takes (non-zero) or gives back one server lock

    ULONG m_cRef;           // references held, 1 after construction
    DWORD m_dwReserved;     // copied, never interpreted

protected:
    ULONG ReleaseAndDestroy();  // drops one reference and deletes the object at 0; the new count
};

// IClassFactory on CVyComObj; this base creates nothing.
class VYCLASS_API CVyClassFactory : public CVyComObj, public IClassFactory {
public:
    CVyClassFactory();

    // IUnknown and IClassFactory, in their order.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // IUnknown and IClassFactory (a reference
                                                                    // added); E_NOINTERFACE otherwise
    STDMETHODIMP_(ULONG) AddRef() override;        // the new count
    STDMETHODIMP_(ULONG) Release() override;       // the new count; the factory is deleted at 0
    // E_NOTIMPL; *ppv null
    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;  // E_NOTIMPL
};

// Makes a new object with one reference; null when out of memory.
typedef CVyComObj* (*VY_COM_CREATE)();

// A class factory that creates its objects through a creation function; LockServer holds the server.
class VYCLASS_API CVyObjectFactory : public CVyClassFactory {
public:
    explicit CVyObjectFactory(VY_COM_CREATE pfnCreate);  // a factory whose objects pfnCreate makes

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
        // a new object's riid into *ppv; CLASS_E_NOAGGREGATION with an outer object, E_OUTOFMEMORY
    STDMETHODIMP LockServer(BOOL fLock) override;  // takes or gives back a server lock; S_OK

    VY_COM_CREATE m_pfnCreate;  // makes the objects, null: none
};

// One class a COM server serves: its id, its name, how to make it, and the file type whose context
// menu it extends ("*" for every file; null when it is no context-menu extension).
struct VYCLASS_API VY_COM_CLASS {
    const CLSID* pClsid;      // the class id
    const wchar_t* pszName;   // the class's name in the registry
    VY_COM_CREATE pfnCreate;  // makes an object of the class
    // file type whose context menu it extends ("*": every file), null for none
    const wchar_t* pszMenuFileType;
};

#endif
