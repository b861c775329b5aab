// A COM server DLL that offers the library's copy-to / move-to extension on the context menu of every
// file. Register it with "regsvr32 copyto_server.dll", remove it with "regsvr32 /u copyto_server.dll".
#include "vyclass.h"
#include "examples/copyto_server/copyto_server.h"

namespace {

const VY_COM_CLASS kClasses[] = {
    {&CLSID_VyCopyToMenu, L"vyclass copy-to / move-to menu", CVyContextMenu::CreateObject, L"*"},
};

CVyWinDll s_server;

}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInst, DWORD dwReason, LPVOID)
{
    if (dwReason != DLL_PROCESS_ATTACH) return TRUE;
    s_server.InitInst(hInst);
    s_server.ServeClasses(kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    ::DisableThreadLibraryCalls(hInst);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    return s_server.DllGetClassObject(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return s_server.DllCanUnloadNow();
}

STDAPI DllRegisterServer()
{
    return s_server.DllRegisterServer();
}

STDAPI DllUnregisterServer()
{
    return s_server.DllUnregisterServer();
}
