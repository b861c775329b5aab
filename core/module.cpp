/*
 * Keeps the list of modules whose resources are searched and enters the library's own record at
 * load. On process attach DllMain hands the instance to s_vyClass, whose Init fills g_vyClass and
 * adds it. InitInst has to run before Init, which reads m_hInst.
 */
#include "module.h"

#include "debug.h"

#include <new>

CVyLinkList CVyModuleMan::m_MB;
CVyModuleMan g_ModuleMan;
MODULE_BAG g_vyClass;
MODULE_BAG g_App;

namespace {

CvyClass s_vyClass;

}

int CVyModuleMan::Add(const MODULE_BAG* pBag)
{
    // The list holds pointers, not copies of the records, so a later change to a record shows in
    // the next lookup.
    if (m_MB.Find(&pBag, 0, sizeof(pBag))) {
        m_MB.Modify(&pBag);
        return 1;
    }
    try {
        return m_MB.AddTail(&pBag, sizeof(pBag));
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes the result 0 instead of an exception reaching the host.
        return 0;
    }
}

HINSTANCE CVyModuleMan::GetCurrentInst()
{
    const MODULE_BAG* const* ppBag = static_cast<const MODULE_BAG* const*>(m_MB.Get());
    return ppBag && *ppBag ? (*ppBag)->hInst : nullptr;
}

HINSTANCE CVyModuleMan::GetNextInst()
{
    // Moves the one cursor in the static m_MB, so walks through different CVyModuleMan objects
    // disturb each other.
    const MODULE_BAG* const* ppBag = static_cast<const MODULE_BAG* const*>(m_MB.GetNext());
    return ppBag && *ppBag ? (*ppBag)->hInst : nullptr;
}

CVyWinDll::CVyWinDll()
    : m_dwReserved1(0), m_hInst(nullptr), m_dwReserved2(0), m_pClasses(nullptr), m_nClasses(0)
{
}

CVyWinDll::CVyWinDll(const CVyWinDll& src)
    : m_dwReserved1(src.m_dwReserved1), m_hInst(src.m_hInst), m_dwReserved2(src.m_dwReserved2),
      m_pClasses(src.m_pClasses), m_nClasses(src.m_nClasses)
{
}

CVyWinDll& CVyWinDll::operator=(const CVyWinDll& src)
{
    m_dwReserved1 = src.m_dwReserved1;
    m_hInst = src.m_hInst;
    m_dwReserved2 = src.m_dwReserved2;
    m_pClasses = src.m_pClasses;
    m_nClasses = src.m_nClasses;
    return *this;
}

void CVyWinDll::InitInst(HINSTANCE hInst)
{
    m_hInst = hInst;
}

void CVyWinDll::Init()
{
}

void CvyClass::Init()
{
    g_vyClass.hInst = m_hInst;
    g_vyClass.hAccel = ::LoadAcceleratorsW(m_hInst, L"vyClassAccel");
    g_ModuleMan.Add(&g_vyClass);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInst, DWORD dwReason, LPVOID)
{
    if (dwReason != DLL_PROCESS_ATTACH) return TRUE;
    debug_init();
    s_vyClass.InitInst(hInst);
    s_vyClass.Init();
    return TRUE;
}
