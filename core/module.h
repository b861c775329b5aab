// The module registry: every resource lookup walks the registered modules, the library's own first.
#ifndef VYCLASS_CORE_MODULE_H
#define VYCLASS_CORE_MODULE_H

#include "vydefs.h"
#include "../containers/linklist.h"

// One registered module. The record belongs to whoever registered it and must outlive the registration.
struct VYCLASS_API MODULE_BAG {
    MODULE_BAG() : hInst(nullptr), hAccel(nullptr) {}
    MODULE_BAG(HINSTANCE hInstance, HACCEL hAccelerators) : hInst(hInstance), hAccel(hAccelerators) {}

    HINSTANCE hInst;
    HACCEL hAccel;
};

// Registry of MODULE_BAG pointers in registration order; the list's cursor is the walk's state.
class VYCLASS_API CVyModuleMan {
public:
    CVyModuleMan() {}
    CVyModuleMan& operator=(const CVyModuleMan&) { return *this; }

    int Add(const MODULE_BAG* pBag);        // 0 when the list cannot grow
    HINSTANCE GetCurrentInst();
    HINSTANCE GetNextInst();

    static CVyLinkList m_MB;
};

struct VY_COM_CLASS;

// Module object of a dynamic-link library. Its COM server members are for a host library to call
// from its own exported entry points (the library exports none).
class VYCLASS_API CVyWinDll {
public:
    CVyWinDll();
    CVyWinDll(const CVyWinDll& src);
    CVyWinDll& operator=(const CVyWinDll& src);

    // Overridable, in slot order.
    virtual void InitInst(HINSTANCE hInst);
    virtual void Init();

    // COM server: the classes served are a table the host keeps alive (none by default).
    void ServeClasses(const VY_COM_CLASS* pClasses, int nClasses);
    HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
    HRESULT DllCanUnloadNow();
    HRESULT DllRegisterServer();        // SELFREG_E_CLASS when nothing is served or a key fails
    HRESULT DllUnregisterServer();

    DWORD m_dwReserved1;   // copied, never read
    HINSTANCE m_hInst;
    DWORD m_dwReserved2;
    const VY_COM_CLASS* m_pClasses;     // borrowed
    int m_nClasses;
};

// The library's own module object: registers vyclass.dll and its accelerators at load.
class CvyClass : public CVyWinDll {
public:
    void Init() override;
};

extern VYCLASS_API CVyModuleMan g_ModuleMan;
extern VYCLASS_API MODULE_BAG g_vyClass;
extern VYCLASS_API MODULE_BAG g_App;

#endif
