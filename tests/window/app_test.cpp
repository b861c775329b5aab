#include "window/app.h"

#include "core/module.h"
#include "window/wnd.h"

#include "support/keyinput.h"
#include "support/ownedwindows.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace {

const UINT kHostCopy = 40001;

// A visible top-level window that records the commands and key-downs it receives.
class KeyTarget : public CVyWnd {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == 1)
            m_commands.push_back(LOWORD(wParam));
        if (msg == WM_KEYDOWN)
            m_keyDowns.push_back(static_cast<UINT>(wParam));
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    std::vector<UINT> m_commands;
    std::vector<UINT> m_keyDowns;
};

// One focused window for the whole suite: under Wine, destroying an activated window waits for a
// window manager that Xvfb does not run.
class MessageLoopKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        target = new KeyTarget;
        WND_CREATE wc;
        wc.lpszClassName = L"vy_wc_test_keys";
        wc.dwStyle = WS_POPUP | WS_VISIBLE;
        wc.x = 20;
        wc.y = 20;
        wc.cx = 100;
        wc.cy = 100;
        target->Create(&wc);
    }

    static void TearDownTestSuite()
    {
        ::DestroyWindow(*target);
        delete target;
        target = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(target->m_hWnd);
        ::SetForegroundWindow(*target);
        target->SetFocus();
        ASSERT_TRUE(vytest::PumpUntil([] { return target->IsFocused() != 0; }));
    }

    // Types the key, then runs the loop until the key and what it caused have been handled.
    int Run(WORD modifier, WORD vk)
    {
        target->m_commands.clear();
        target->m_keyDowns.clear();
        return vytest::TypeAndRun(app, modifier, vk);
    }

    CVyWinApp app;
    static KeyTarget* target;
};

KeyTarget* MessageLoopKeys::target = nullptr;

TEST_F(MessageLoopKeys, LibraryTableTurnsEditKeysIntoItsCommandIds)
{
    ASSERT_TRUE(g_vyClass.hAccel);
    struct Row { WORD modifier; WORD vk; UINT command; };
    const Row rows[] = {
        {VK_CONTROL, 'A', VYID_SELECT_ALL},
        {VK_CONTROL, 'C', VYID_COPY},
        {VK_CONTROL, 'X', VYID_CUT},
        {VK_CONTROL, 'V', VYID_PASTE},
        {0, VK_DELETE, VYID_DELETE},
        {VK_SHIFT, VK_DELETE, VYID_DELETE},
        {0, VK_F5, VYID_REFRESH},
        {0, 'C', 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(7, Run(row.modifier, row.vk));
        std::vector<UINT> expected;
        if (row.command)
            expected.push_back(row.command);
        EXPECT_EQ(expected, target->m_commands) << "key " << row.vk;
        // The key message is dispatched as well, also when a table translated it.
        EXPECT_EQ(1, std::count(target->m_keyDowns.begin(), target->m_keyDowns.end(), row.vk)) << row.vk;
    }
}

TEST_F(MessageLoopKeys, HostTableWinsOverTheLibrarysForTheSameKey)
{
    ACCEL accel = {FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(kHostCopy)};
    app.m_hAccel = ::CreateAcceleratorTableW(&accel, 1);
    ASSERT_TRUE(app.m_hAccel);
    struct Row { WORD vk; UINT command; };
    const Row rows[] = {
        {'C', kHostCopy},
        {'V', VYID_PASTE},
    };
    for (const Row& row : rows) {
        Run(VK_CONTROL, row.vk);
        EXPECT_EQ(std::vector<UINT>{row.command}, target->m_commands) << row.vk;
    }
    ::DestroyAcceleratorTable(app.m_hAccel);
}

// A focused edit control handles the library's keys alone: no command of the library's table goes
// to it (it would climb to its ancestors as if a view had asked), and it still gets the key.
TEST_F(MessageLoopKeys, FocusedEditControlKeepsItsOwnHandlingOfTheKey)
{
    KeyTarget edit;
    vytest::OwnedWindows windows;
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_test_keyedit";
    wc.lpszSuperClass = L"EDIT";
    wc.hParent = *target;
    wc.dwStyle = WS_CHILD | WS_VISIBLE;
    wc.cx = 80;
    wc.cy = 20;
    wc.lpszText = L"abc";
    ASSERT_TRUE(windows.Own(edit.Create(&wc)));
    edit.SetFocus();
    ::SendMessageW(edit, EM_SETSEL, 0, 0);

    Run(0, VK_DELETE);
    EXPECT_EQ(std::vector<UINT>{}, edit.m_commands);
    EXPECT_EQ(std::wstring(L"bc"), std::wstring(edit.GetText().GetBuffer()));
}

TEST(CVyWinApp, LoopReturnsTheQuitCode)
{
    CVyWinApp app;
    ::PostQuitMessage(3);
    EXPECT_EQ(3, app.MessageLoop());
}

TEST(CVyWinApp, InitInstPreparesControlsAndLoadsRichEditFromTheSystemFolder)
{
    vytest::MsgBoxCatcher boxes;
    CVyWinApp app;
    HINSTANCE hExe = ::GetModuleHandleW(nullptr);
    EXPECT_EQ(1, app.Init());
    EXPECT_EQ(1, app.InitZero());
    ASSERT_EQ(1, app.InitInst(hExe));
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(hExe, app.m_hInst);
    EXPECT_EQ(hExe, g_App.hInst);
    EXPECT_EQ(nullptr, app.m_hAccel);

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    EXPECT_TRUE(::GetClassInfoExW(nullptr, L"RichEdit20W", &wc));
    EXPECT_TRUE(::GetClassInfoExW(nullptr, L"SysDateTimePick32", &wc));

    HMODULE hRich = ::GetModuleHandleW(L"riched20.dll");
    ASSERT_TRUE(hRich);
    wchar_t szPath[MAX_PATH] = {};
    wchar_t szSystem[MAX_PATH] = {};
    ::GetModuleFileNameW(hRich, szPath, MAX_PATH);
    ::GetSystemDirectoryW(szSystem, MAX_PATH);
    std::wstring path(szPath);
    std::wstring system(szSystem);
    for (wchar_t& c : path)
        c = towlower(c);
    for (wchar_t& c : system)
        c = towlower(c);
    EXPECT_EQ(0u, path.find(system + L"\\"));
}

}
