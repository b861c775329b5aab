// The module registry: every resource lookup walks the registered modules, the library's own first.
#ifndef VYCLASS_CORE_MODULE_H
#define VYCLASS_CORE_MODULE_H

#include "core/vydefs.h"
#include "containers/linklist.h"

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

    int Add(MODULE_BAG* pBag);              // 0 when the list cannot grow
    HINSTANCE GetCurrentInst();
    HINSTANCE GetNextInst();

    static CVyLinkList m_MB;
};

// Module object of a dynamic-link library.
class VYCLASS_API CVyWinDll {
public:
    CVyWinDll();
    CVyWinDll(const CVyWinDll& src);
    CVyWinDll& operator=(const CVyWinDll& src);

    // Overridable, in slot order.
    virtual void InitInst(HINSTANCE hInst);
    virtual void Init();

    DWORD m_dwReserved1;   // copied, never read
    HINSTANCE m_hInst;
    DWORD m_dwReserved2;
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
