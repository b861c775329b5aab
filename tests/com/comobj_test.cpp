#include "vyclass.h"
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <olectl.h>

namespace {

// Counts its own destruction, so that a test sees when Release frees it.
class CountedObj : public CVyComObj {
public:
    explicit CountedObj(int* pDestroyed = nullptr) : m_pDestroyed(pDestroyed) {}
    ~CountedObj() override { if (m_pDestroyed) ++*m_pDestroyed; }
    int* m_pDestroyed;
};

CVyComObj* CreateCounted()
{
    return new CountedObj;
}

const CLSID kServedClsid = {0x5b0d7c1e, 0x2f4a, 0x4d8e, {0x9a, 0x61, 0x3c, 0x7e, 0x10, 0x42, 0xb5, 0x0f}};
const CLSID kOtherClsid = {0x5b0d7c1e, 0x2f4a, 0x4d8e, {0x9a, 0x61, 0x3c, 0x7e, 0x10, 0x42, 0xb5, 0x10}};

const VY_COM_CLASS kServed[] = {{&kServedClsid, L"vytest served object", CreateCounted, nullptr}};

}

TEST(ComObj, StartsAtOneAndReleaseDestroysAtZero)
{
    int destroyed = 0;
    CountedObj* pObj = new CountedObj(&destroyed);
    EXPECT_EQ(1u, pObj->m_cRef);
    EXPECT_EQ(2u, pObj->AddRef());
    EXPECT_EQ(1u, pObj->Release());
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(0u, pObj->Release());
    EXPECT_EQ(1, destroyed);
}

TEST(ComObj, QueryInterfaceGivesUnknownOnlyAndNullsOtherwise)
{
    CountedObj* pObj = new CountedObj;
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(S_OK, pObj->QueryInterface(IID_IUnknown, &pv));
    EXPECT_EQ(static_cast<IUnknown*>(pObj), pv);
    EXPECT_EQ(2u, pObj->m_cRef);
    pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pObj->QueryInterface(IID_IDispatch, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(E_POINTER, pObj->QueryInterface(IID_IUnknown, nullptr));
    pObj->Release();
    EXPECT_EQ(0u, pObj->Release());
}

// Assigning onto a live object must not hand it the source's count: its holders still hold it.
TEST(ComObj, CopyStartsAtOneAndAssignmentKeepsTheTargetCount)
{
    CountedObj src;
    src.AddRef();
    src.AddRef();
    src.m_dwReserved = 7;
    CountedObj copy(src);
    EXPECT_EQ(1u, copy.m_cRef);
    EXPECT_EQ(7u, copy.m_dwReserved);

    int destroyed = 0;
    CountedObj* pLive = new CountedObj(&destroyed);
    pLive->AddRef();
    CountedObj once;
    static_cast<CVyComObj&>(*pLive) = once;
    EXPECT_EQ(2u, pLive->m_cRef);
    pLive->Release();
    EXPECT_EQ(0, destroyed);
    pLive->Release();
    EXPECT_EQ(1, destroyed);
}

TEST(ClassFactory, QueryInterfaceGivesItsSecondInterface)
{
    CVyClassFactory* pFactory = new CVyClassFactory;
    IClassFactory* pCf = nullptr;
    ASSERT_EQ(S_OK, pFactory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&pCf)));
    EXPECT_EQ(static_cast<IClassFactory*>(pFactory), pCf);
    EXPECT_NE(static_cast<void*>(pCf), static_cast<void*>(static_cast<CVyComObj*>(pFactory)));
    EXPECT_EQ(2u, pFactory->m_cRef);
    EXPECT_EQ(3u, pCf->AddRef());
    EXPECT_EQ(2u, pCf->Release());

    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pCf->QueryInterface(IID_IDispatch, &pv));
    EXPECT_EQ(nullptr, pv);
    pCf->Release();
    EXPECT_EQ(0u, pFactory->Release());
}

TEST(ClassFactory, BaseCreatesNothingAndNullsTheOutPointer)
{
    CVyClassFactory* pFactory = new CVyClassFactory;
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOTIMPL, pFactory->CreateInstance(nullptr, IID_IUnknown, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(E_NOTIMPL, pFactory->LockServer(TRUE));
    pFactory->Release();
}

TEST(ObjectFactory, CreatesThroughItsFunctionAndRefusesWhatItCannot)
{
    CVyObjectFactory* pFactory = new CVyObjectFactory(CreateCounted);
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pUnk)));
    ASSERT_NE(nullptr, pUnk);
    EXPECT_EQ(0u, pUnk->Release());

    struct Case { IUnknown* pOuter; const IID* piid; HRESULT hr; };
    const Case cases[] = {
        {static_cast<CVyComObj*>(pFactory), &IID_IUnknown, CLASS_E_NOAGGREGATION},
        {nullptr, &IID_IDispatch, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        void* pv = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.hr, pFactory->CreateInstance(c.pOuter, *c.piid, &pv));
        EXPECT_EQ(nullptr, pv);
    }
    EXPECT_EQ(E_POINTER, pFactory->CreateInstance(nullptr, IID_IUnknown, nullptr));

    CVyObjectFactory noCreate(nullptr);
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_OUTOFMEMORY, noCreate.CreateInstance(nullptr, IID_IUnknown, &pv));
    EXPECT_EQ(nullptr, pv);
    pFactory->Release();
}

TEST(ComServer, ClassObjectOnlyForServedClassesAndNullOnFailure)
{
    CVyWinDll dll;
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, dll.DllGetClassObject(kServedClsid, IID_IClassFactory, &pv));
    EXPECT_EQ(nullptr, pv);

    dll.ServeClasses(kServed, 1);
    pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, dll.DllGetClassObject(kOtherClsid, IID_IClassFactory, &pv));
    EXPECT_EQ(nullptr, pv);
    pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, dll.DllGetClassObject(kServedClsid, IID_IDispatch, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(E_POINTER, dll.DllGetClassObject(kServedClsid, IID_IClassFactory, nullptr));

    IClassFactory* pCf = nullptr;
    ASSERT_EQ(S_OK, dll.DllGetClassObject(kServedClsid, IID_IClassFactory, reinterpret_cast<void**>(&pCf)));
    IUnknown* pUnk = nullptr;
    EXPECT_EQ(S_OK, pCf->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pUnk)));
    EXPECT_EQ(0u, pCf->Release());
    ASSERT_NE(nullptr, pUnk);
    EXPECT_EQ(0u, pUnk->Release());
}

TEST(ComServer, CanUnloadOnlyWithoutLiveObjectsOrLocks)
{
    CVyWinDll dll;
    dll.ServeClasses(kServed, 1);
    ASSERT_EQ(S_OK, dll.DllCanUnloadNow());

    IClassFactory* pCf = nullptr;
    ASSERT_EQ(S_OK, dll.DllGetClassObject(kServedClsid, IID_IClassFactory, reinterpret_cast<void**>(&pCf)));
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(S_OK, pCf->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pUnk)));
    EXPECT_EQ(S_OK, pCf->LockServer(TRUE));
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow());
    pUnk->Release();
    EXPECT_EQ(S_OK, pCf->LockServer(FALSE));
    EXPECT_EQ(S_FALSE, dll.DllCanUnloadNow());
    pCf->Release();
    EXPECT_EQ(S_OK, dll.DllCanUnloadNow());
}

// Registration in the process; a class that cannot be registered takes back what those before it wrote.
TEST(ComServer, RegistersUnregistersAndAFailedClassLeavesNoKeys)
{
    wchar_t key[64] = L"CLSID\\";
    ::StringFromGUID2(kServedClsid, key + 6, 40);
    auto registered = [&key] {
        HKEY hKey = nullptr;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
        ::RegCloseKey(hKey);
        return true;
    };
    CVyWinDll dll;
    dll.InitInst(::GetModuleHandleW(nullptr));
    dll.ServeClasses(kServed, 1);
    ASSERT_EQ(S_OK, dll.DllRegisterServer());
    EXPECT_TRUE(registered());
    EXPECT_EQ(S_OK, dll.DllUnregisterServer());
    EXPECT_FALSE(registered());

    const VY_COM_CLASS classes[] = {kServed[0], {nullptr, L"no class id", CreateCounted, nullptr}};
    dll.ServeClasses(classes, 2);
    EXPECT_EQ(SELFREG_E_CLASS, dll.DllRegisterServer());
    EXPECT_FALSE(registered());
}

TEST(ComServer, NothingServedRegistersNothingAndSaysSo)
{
    CVyWinDll dll;
    dll.InitInst(::GetModuleHandleW(nullptr));
    EXPECT_EQ(SELFREG_E_CLASS, dll.DllRegisterServer());
    EXPECT_EQ(SELFREG_E_CLASS, dll.DllUnregisterServer());

    CVyWinDll noModule;
    noModule.ServeClasses(kServed, 1);
    EXPECT_EQ(SELFREG_E_CLASS, noModule.DllRegisterServer());
}
