// The leak census of the com folder: the browser panel with the system browser embedded and a page
// shown, the context menu extension given a selection, and the library's COM objects and factories,
// all inside a live form of a thread with OLE initialised.
#include "support/census.h"
#include "support/formtest.h"
#include "com/comtest.h"
#include "com/comobj.h"
#include "com/contextmenu.h"
#include "com/webbrowser.h"

namespace {

using vytest::CensusRow;
using vytest::OwnWindow;

const int kCycles = 200;
const int kBrowserCycles = 20;  // embedding the system browser takes tens of milliseconds under Wine

// The form of the census with OLE initialised for its thread first.
class OleForm {
public:
    HWND hwnd() const { return m_form.hwnd(); }

private:
    comtest::Apartment m_apartment;
    vytest::LiveForm m_form;
};

// A COM object whose owner releases the reference it was made with.
template <class T>
std::shared_ptr<void> OwnCom(T* p)
{
    return std::shared_ptr<void>(p, [](void* pv) { static_cast<T*>(pv)->Release(); });
}

std::shared_ptr<void> MakeBrowser(HWND hForm)
{
    CVyWebBrowser* p = new CVyWebBrowser;
    p->Create(hForm, 0, 0, 300, 200, static_cast<HBRUSH>(nullptr), 0);
    p->EmbedBrowser(nullptr);
    p->DisplayHTMLPage(L"about:blank");
    p->WaitOnReadyComplete(1);
    p->UnEmbedBrowser(nullptr);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeContextMenu(HWND)
{
    CVyContextMenu* p = new CVyContextMenu;
    comtest::HDropData data(comtest::DropBlock({L"C:\\census\\a.txt", L"C:\\census\\b.txt"}, true));
    p->Initialize(nullptr, &data, nullptr);
    HMENU hMenu = ::CreatePopupMenu();
    p->QueryContextMenu(hMenu, 0, 100, 200, CMF_NORMAL);
    ::DestroyMenu(hMenu);
    return OwnCom(p);
}

std::shared_ptr<void> MakeComObj(HWND)
{
    CVyComObj* p = new CVyComObj;
    IUnknown* pUnk = nullptr;
    p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnk));
    pUnk->Release();
    return OwnCom(p);
}

CVyComObj* NewComObj()
{
    return new CVyComObj;
}

std::shared_ptr<void> MakeObjectFactory(HWND)
{
    CVyObjectFactory* p = new CVyObjectFactory(NewComObj);
    IUnknown* pUnk = nullptr;
    if (SUCCEEDED(p->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pUnk))))
        pUnk->Release();
    p->LockServer(TRUE);
    p->LockServer(FALSE);
    return OwnCom(p);
}

const CensusRow kRows[] = {
    {"WebBrowser", MakeBrowser, kBrowserCycles, nullptr},
    {"ContextMenu", MakeContextMenu, kCycles, nullptr},
    {"ComObj", MakeComObj, kCycles, nullptr},
    {"ObjectFactory", MakeObjectFactory, kCycles, nullptr},
};

CENSUS_TABLE(kRows, OleForm);

}
