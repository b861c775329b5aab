/*
 * Runs the system's regsvr32 on copyto_server.dll beside the test executable, then checks the
 * result through the registry and COM. Each test registers the server itself. The fixture's
 * TearDown unregisters it and checks that the class and handler keys are gone. Registration is
 * machine state shared by the tests, so they depend on that cleanup.
 */
#include "vyclass.h"
#include "support/vytest.h"
#include "com/comtest.h"
#include "examples/copyto_server/copyto_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kHandlerParent[] = L"*\\shellex\\ContextMenuHandlers";

std::wstring ServerPath()
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // The + 1 keeps the backslash, so C:\t\x.exe gives C:\t\copyto_server.dll.
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"copyto_server.dll";
}

std::wstring ClsidText()
{
    // A GUID as text takes 38 characters with its braces, so 40 leaves room for the terminator.
    wchar_t text[40] = {};
    ::StringFromGUID2(CLSID_VyCopyToMenu, text, 40);
    return text;
}

bool KeyExists(const std::wstring& key)
{
    HKEY hKey = nullptr;
    // Every failure to open counts as absent, not just a missing key.
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    ::RegCloseKey(hKey);
    return true;
}

std::wstring KeyText(const std::wstring& key, const wchar_t* pszValue)
{
    wchar_t text[1024] = {};
    // One character is held back so the zeroed buffer stays terminated. A missing value reads as
    // an empty string.
    DWORD cb = sizeof(text) - sizeof(wchar_t);
    ::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), pszValue, RRF_RT_REG_SZ, nullptr, text, &cb);
    return text;
}

// The exit code of the system's regsvr32 run silently on the server; -1 when it did not run.
// System32 is the folder of the calling process's own kind, so the server is registered in its view.
long RunRegsvr32(bool bUnregister)
{
    wchar_t sysDir[MAX_PATH] = {};
    ::GetSystemDirectoryW(sysDir, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(sysDir) + L"\\regsvr32.exe\" /s " + (bUnregister ? L"/u " : L"") +
                       L"\"" + ServerPath() + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write to its command line, so it gets the string's own buffer.
    if (!::CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = static_cast<DWORD>(-1);
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return static_cast<long>(code);
}

// Whatever a test does, the server is unregistered again afterwards.
class ExampleServer : public ::testing::Test {
protected:
    // Other programs may own this parent key, so TearDown compares with the state before the test.
    void SetUp() override { m_bHadHandlerParent = KeyExists(kHandlerParent); }
    void TearDown() override
    {
        // In the test that unregisters by itself this is the second /u, which must return 0 too.
        EXPECT_EQ(0, RunRegsvr32(true));
        EXPECT_FALSE(KeyExists(L"CLSID\\" + ClsidText()));
        EXPECT_FALSE(KeyExists(std::wstring(kHandlerParent) + L"\\" + ClsidText()));
        EXPECT_EQ(m_bHadHandlerParent, KeyExists(kHandlerParent));
    }

    comtest::Apartment m_apartment;
    bool m_bHadHandlerParent = false;
};

}

TEST_F(ExampleServer, RegistersItsClassAndMenuHandler)
{
    ASSERT_EQ(0, RunRegsvr32(false));
    const std::wstring classKey = L"CLSID\\" + ClsidText();
    EXPECT_EQ(0, lstrcmpiW(ServerPath().c_str(), KeyText(classKey + L"\\InprocServer32", nullptr).c_str()));
    EXPECT_EQ(L"Apartment", KeyText(classKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_FALSE(KeyText(classKey, nullptr).empty());
    EXPECT_EQ(ClsidText(), KeyText(L"*\\shellex\\ContextMenuHandlers\\" + ClsidText(), nullptr));
}

TEST_F(ExampleServer, CreatedByClassIdUntilUnregistered)
{
    ASSERT_EQ(0, RunRegsvr32(false));
    IContextMenu* pMenu = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_VyCopyToMenu, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu,
                                       reinterpret_cast<void**>(&pMenu)));
    IShellExtInit* pInit = nullptr;
    EXPECT_EQ(S_OK, pMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&pInit)));
    comtest::HDropData data(comtest::DropBlock({L"C:\\x.txt"}, true));
    EXPECT_EQ(S_OK, pInit->Initialize(nullptr, &data, nullptr));
    HMENU hMenu = ::CreatePopupMenu();
    // The code is the highest offset used plus one, 2 + 1 = 3. The four items are two commands and
    // two separators.
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_NULL, 3), pMenu->QueryContextMenu(hMenu, 0, 1, 100, 0));
    EXPECT_EQ(4, ::GetMenuItemCount(hMenu));
    ::DestroyMenu(hMenu);
    pInit->Release();
    // Zero shows that no call above left a reference behind.
    EXPECT_EQ(0u, pMenu->Release());

    ASSERT_EQ(0, RunRegsvr32(true));
    // A non-null marker, so the last check proves that the failed call cleared the pointer.
    pMenu = reinterpret_cast<IContextMenu*>(1);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ::CoCreateInstance(CLSID_VyCopyToMenu, nullptr, CLSCTX_INPROC_SERVER,
                                                      IID_IContextMenu, reinterpret_cast<void**>(&pMenu)));
    EXPECT_EQ(nullptr, pMenu);
}
