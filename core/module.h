// The module registry: every resource lookup walks the registered modules, the library's own first.
#ifndef VYCLASS_CORE_MODULE_H
#define VYCLASS_CORE_MODULE_H

#include "vydefs.h"
#include "../containers/linklist.h"

// One registered module. The record belongs to whoever registered it and must outlive the registration.
struct VYCLASS_API MODULE_BAG {
    MODULE_BAG() : hInst(nullptr), hAccel(nullptr) {}
    // a module and its accelerators
    MODULE_BAG(HINSTANCE hInstance, HACCEL hAccelerators) : hInst(hInstance), hAccel(hAccelerators) {}

    HINSTANCE hInst;  // module whose resources are searched; null records are skipped
    HACCEL hAccel;  // its accelerator table, or null
};

// Registry of MODULE_BAG pointers in registration order; the list's cursor is the walk's state.
class VYCLASS_API CVyModuleMan {
public:
    CVyModuleMan() {}
    // the registry is one static list: assigning copies nothing
    CVyModuleMan& operator=(const CVyModuleMan&) { return *this; }

    int Add(const MODULE_BAG* pBag);        // 0 when the list cannot grow
    HINSTANCE GetCurrentInst();  // module of the walk's current record, null at the end or on an empty list
    HINSTANCE GetNextInst();                // moves the walk on; the next module, null past the last

    static CVyLinkList m_MB;                // MODULE_BAG pointers, the library's own first
};

struct VY_COM_CLASS;

// Module object of a dynamic-link library. Its COM server members are for a host library to call
// from its own exported entry points (the library exports none).
class VYCLASS_API CVyWinDll {
public:
    CVyWinDll();
    CVyWinDll(const CVyWinDll& src);  // copies the instance and the served class table (still borrowed)
    // copies the instance and the served class table (still borrowed); returns *this
    CVyWinDll& operator=(const CVyWinDll& src);

    // Overridable, in slot order.
    virtual void InitInst(HINSTANCE hInst);  // stores the module handle; called with the DLL's own at load
    virtual void Init();  // registers the module's resources; the base does nothing

    // COM server: the classes served are a table the host keeps alive (none by default).
    void ServeClasses(const VY_COM_CLASS* pClasses, int nClasses);  // serves nClasses records of pClasses
                                                                    // (borrowed: keep it alive); a null table
                                                                    // or 0 serves none
    // class factory for a served class id in *ppv (caller releases); CLASS_E_CLASSNOTAVAILABLE otherwise
    HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
    HRESULT DllCanUnloadNow();  // S_OK when no object is alive and no server lock is held, else S_FALSE
    HRESULT DllRegisterServer();        // SELFREG_E_CLASS when nothing is served or a key fails
    // removes the served classes' keys; SELFREG_E_CLASS when nothing is served or a key stays
    HRESULT DllUnregisterServer();

    DWORD m_dwReserved1;   // copied, never read
    HINSTANCE m_hInst;                  // the module's handle, set by InitInst
    DWORD m_dwReserved2;   // copied, never read
    const VY_COM_CLASS* m_pClasses;     // borrowed
    int m_nClasses;        // number of records in m_pClasses
};

// The library's own module object: registers vyclass.dll and its accelerators at load.
class CvyClass : public CVyWinDll {
public:
    void Init() override;  // registers vyclass.dll (g_vyClass) and its accelerators with g_ModuleMan
};

extern VYCLASS_API CVyModuleMan g_ModuleMan;  // the registry every resource lookup walks
extern VYCLASS_API MODULE_BAG g_vyClass;  // vyclass.dll's own record, registered first at load
// the host's record: CVyWinApp::InitInst fills it; the host registers it with g_ModuleMan.Add
extern VYCLASS_API MODULE_BAG g_App;

#endif
