#include "window/wnd.h"

#include "support/vytest.h"
#include "support/ownedwindows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

const char* MsgName(UINT msg)
{
    switch (msg) {
    case WM_COMMAND: return "WM_COMMAND";
    case WM_NOTIFY: return "WM_NOTIFY";
    case WM_HSCROLL: return "WM_HSCROLL";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_CTLCOLORSTATIC: return "WM_CTLCOLORSTATIC";
    case WM_NULL: return "WM_NULL";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    }
    return nullptr;
}

void Log(const std::string& who, UINT msg)
{
    if (const char* name = MsgName(msg))
        g_log.push_back(who + " " + name);
}

LRESULT CALLBACK PanelClassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Log("panel.class", msg);
    return msg == WM_NULL ? 77 : ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

WNDPROC g_pfnListView;

LRESULT CALLBACK ListViewSpyProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Log("list.class", msg);
    return ::CallWindowProcW(g_pfnListView, hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK FormClassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Log("form.class", msg);
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Records what reaches its WndProc, answers WM_NOTIFY / WM_CTLCOLORSTATIC with m_lrAnswer when set.
class RecordingWnd : public CVyWnd {
public:
    explicit RecordingWnd(const std::string& name) : m_name(name), m_lrAnswer(0) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        Log(m_name, msg);
        if (m_lrAnswer && (msg == WM_NOTIFY || msg == WM_CTLCOLORSTATIC))
            return m_lrAnswer;
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    std::string m_name;
    LRESULT m_lrAnswer;
};

WND_CREATE Desc(const wchar_t* cls, HWND hParent, WNDPROC proc = ::DefWindowProcW, UINT id = 0)
{
    WND_CREATE wc;
    wc.lpszClassName = cls;
    wc.lpfnWndProc = proc;
    wc.hParent = hParent;
    wc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    wc.dwStyle = WS_CHILD | WS_VISIBLE;
    wc.cx = 200;
    wc.cy = 100;
    return wc;
}

bool QuitPosted()
{
    MSG msg;
    return ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// A form (unbound parent above it), a panel of its own class inside it, a button inside the panel.
class WndTree : public ::testing::Test {
protected:
    WndTree() : form("form"), panel("panel"), button("button") {}

    void SetUp() override
    {
        g_log.clear();
        WND_CREATE wc = Desc(L"vy_wc_test_form", host, FormClassProc);
        ASSERT_TRUE(form.Create(&wc));
        wc = Desc(L"vy_wc_test_panel", form, PanelClassProc);
        ASSERT_TRUE(panel.Create(&wc));
        wc = Desc(L"vy_wc_test_button", panel, ::DefWindowProcW, 101);
        wc.lpszSuperClass = L"BUTTON";
        wc.dwStyle |= BS_PUSHBUTTON;
        wc.lpszText = L"Go";
        ASSERT_TRUE(button.Create(&wc));
    }

    void TearDown() override { ::DestroyWindow(form); }

    vytest::HiddenParent host;
    RecordingWnd form;
    RecordingWnd panel;
    RecordingWnd button;
};

TEST_F(WndTree, ButtonClickClimbsToFormBeforePanelClassProcedure)
{
    g_log.clear();
    ::SendMessageW(button, BM_CLICK, 0, 0);
    std::vector<std::string> expected = {"panel WM_COMMAND", "form WM_COMMAND", "form.class WM_COMMAND",
                                         "panel.class WM_COMMAND"};
    EXPECT_EQ(expected, g_log);
}

TEST_F(WndTree, NotifyGoesToSenderFirstAndOnToParentOnlyWhenSenderReturnsZero)
{
    struct Row { LRESULT answer; LRESULT result; std::vector<std::string> log; };
    const Row rows[] = {
        {5, 5, {"panel WM_NOTIFY", "button WM_NOTIFY"}},
        {0, 0, {"panel WM_NOTIFY", "button WM_NOTIFY", "panel.class WM_NOTIFY"}},
    };
    for (const Row& row : rows) {
        button.m_lrAnswer = row.answer;
        g_log.clear();
        NMHDR hdr = {button, 101, NM_CLICK};
        LRESULT lr = ::SendMessageW(panel, WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&hdr));
        EXPECT_EQ(row.result, lr);
        EXPECT_EQ(row.log, g_log);
    }
}

// A real list view's own notification (focus) is offered to its object first, then to the form.
TEST_F(WndTree, ListViewNotificationReachesItsObjectBeforeTheForm)
{
    RecordingWnd list("list");
    WND_CREATE wc = Desc(L"vy_wc_test_listview", form, ::DefWindowProcW, 102);
    wc.lpszSuperClass = WC_LISTVIEWW;
    ASSERT_TRUE(list.Create(&wc));
    g_log.clear();
    list.SetFocus();
    std::vector<std::string> expected = {"form WM_NOTIFY", "list WM_NOTIFY", "form.class WM_NOTIFY"};
    ASSERT_GE(g_log.size(), 3u);
    EXPECT_EQ(expected, std::vector<std::string>(g_log.begin(), g_log.begin() + 3));
    ::DestroyWindow(list);
}

TEST_F(WndTree, NotificationsAreReflectedOnlyToQualifyingSenders)
{
    form.m_hMain = form;
    panel.m_hMain = form;
    button.m_hMain = form;
    button.m_lrAnswer = 9;

    NMHDR hdr = {button, 101, NM_CLICK};
    LPARAM lNotify = reinterpret_cast<LPARAM>(&hdr);
    EXPECT_EQ(0, ::SendMessageW(form, WM_NOTIFY, 101, lNotify)) << "a grandchild is not the form's";
    EXPECT_EQ(9, ::SendMessageW(panel, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(button.m_hWnd)));

    // Moved under the main window, the button still belongs to the panel that created it.
    ::SetParent(button, form);
    EXPECT_EQ(9, ::SendMessageW(panel, WM_NOTIFY, 101, lNotify));
    EXPECT_EQ(9, ::SendMessageW(form, WM_NOTIFY, 101, lNotify)) << "now a direct child of the form";

    hdr.hwndFrom = host;
    EXPECT_EQ(0, ::SendMessageW(form, WM_NOTIFY, 101, lNotify)) << "an unbound sender";
    EXPECT_EQ(0, ::SendMessageW(form, WM_NOTIFY, 0, 0)) << "no header at all";
}

TEST_F(WndTree, ScrollMessagesClimbOnlyFromScrollBarControls)
{
    HWND hBar = ::CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | SBS_HORZ, 0, 0, 80, 16, panel,
                                  nullptr, nullptr, nullptr);
    struct Row { UINT msg; LPARAM lParam; bool lifted; };
    const Row rows[] = {
        {WM_HSCROLL, reinterpret_cast<LPARAM>(hBar), true},
        {WM_VSCROLL, reinterpret_cast<LPARAM>(hBar), true},
        {WM_HSCROLL, 0, false},
        {WM_VSCROLL, 0, false},
        {WM_COMMAND, 0, true},
    };
    for (const Row& row : rows) {
        g_log.clear();
        ::SendMessageW(panel, row.msg, SB_LINEDOWN, row.lParam);
        std::string climbed = std::string("form ") + MsgName(row.msg);
        bool bLifted = std::find(g_log.begin(), g_log.end(), climbed) != g_log.end();
        EXPECT_EQ(row.lifted, bLifted) << MsgName(row.msg) << " lParam " << row.lParam;
    }
}

TEST_F(WndTree, NullMessageReturnsZeroWithoutReachingClassProcedure)
{
    g_log.clear();
    EXPECT_EQ(0, ::SendMessageW(panel, WM_NULL, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"panel WM_NULL"}, g_log);
}

TEST_F(WndTree, WindowsCreatedByTheLibraryUseNinePointsOfTheParentsFace)
{
    LOGFONTW lfBig = {};
    lfBig.lfHeight = -40;
    wcscpy(lfBig.lfFaceName, L"Courier New");
    HFONT hBig = ::CreateFontIndirectW(&lfBig);
    CVyWnd top;
    CVyWnd child;
    WND_CREATE wc = Desc(L"vy_wc_test_plain", host);
    wc.hFont = hBig;
    ASSERT_TRUE(top.Create(&wc));
    wc = Desc(L"vy_wc_test_plain", top);
    ASSERT_TRUE(child.Create(&wc));

    HDC hScreen = ::GetDC(nullptr);
    int nExpected = -::MulDiv(9, ::GetDeviceCaps(hScreen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, hScreen);
    for (CVyWnd* pWnd : {&top, &child, static_cast<CVyWnd*>(&form), static_cast<CVyWnd*>(&panel)}) {
        LOGFONTW lf = {};
        ASSERT_TRUE(::GetObjectW(pWnd->GetFont(nullptr), sizeof(lf), &lf));
        EXPECT_EQ(nExpected, lf.lfHeight);
    }
    LOGFONTW lf = {};
    ::GetObjectW(child.GetFont(nullptr), sizeof(lf), &lf);
    EXPECT_STREQ(L"Courier New", lf.lfFaceName);
    ::DestroyWindow(top);
    ::DeleteObject(hBig);
}

TEST(CVyWndBinding, FromHandleKnowsOnlyBoundWindows)
{
    vytest::HiddenParent host;
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(nullptr));
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(host));
}

TEST(CVyWndBinding, AttachOfHandleHeldByAnotherObjectChangesNothing)
{
    vytest::HiddenParent host;
    CVyWnd first;
    CVyWnd second;
    ASSERT_EQ(1, first.Attach(host));
    EXPECT_EQ(0, second.Attach(host));
    EXPECT_EQ(nullptr, second.m_hWnd);
    EXPECT_EQ(host.hwnd(), first.m_hWnd);
    EXPECT_EQ(&first, CVyWnd::FromHandle(host));
    EXPECT_EQ(0, first.Attach(nullptr));

    EXPECT_EQ(nullptr, second.Detach());
    EXPECT_EQ(host.hwnd(), first.Detach());
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(host));
}

// The program's main window made twice by one object: the second Create and Attach are refused,
// so the first window keeps its binding and font, and no record outlives the object.
TEST(CVyWndBinding, CreateOrAttachOnABoundObjectKeepsItsWindowAndMakesNoOther)
{
    vytest::HiddenParent other;
    CVyWnd* pMain = new CVyWnd;
    vytest::OwnedWindows windows;
    WND_CREATE wc = Desc(L"vy_wc_test_twice", nullptr);
    wc.dwStyle = WS_POPUP;
    wc.nCmdShow = SW_HIDE;
    HWND hFirst = windows.Own(pMain->Create(&wc));
    ASSERT_TRUE(hFirst);
    pMain->m_hMain = hFirst;
    HFONT hFont = pMain->m_hFont;

    wc = Desc(L"vy_wc_test_twice", nullptr);
    wc.dwStyle = WS_POPUP;
    wc.nCmdShow = SW_HIDE;
    EXPECT_EQ(nullptr, pMain->Create(&wc));
    EXPECT_EQ(1, vytest::ThreadWindowsOfClass(L"vy_wc_test_twice"));
    EXPECT_EQ(0, pMain->Attach(other));
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(other));
    EXPECT_EQ(hFirst, pMain->m_hWnd);
    EXPECT_EQ(pMain, CVyWnd::FromHandle(hFirst));
    EXPECT_EQ(hFont, pMain->m_hFont);
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(hFont));

    ::DestroyWindow(hFirst);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(0u, ::GetObjectType(hFont));
    delete pMain;
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hFirst));
    EXPECT_EQ(0, vytest::ThreadWindowsOfClass(L"vy_wc_test_twice"));
}

TEST(CVyWndBinding, CopyIsNotInTheMapAndCannotUnbindTheOriginal)
{
    vytest::HiddenParent host;
    CVyWnd wnd;
    WND_CREATE wc = Desc(L"vy_wc_test_plain", host);
    ASSERT_TRUE(wnd.Create(&wc));
    {
        CVyWnd copy(wnd);
        EXPECT_EQ(wnd.m_hWnd, copy.m_hWnd);
        EXPECT_EQ(wnd.m_hFont, copy.m_hFont);
        EXPECT_EQ(nullptr, copy.Detach());
    }
    EXPECT_EQ(&wnd, CVyWnd::FromHandle(wnd));
    ::DestroyWindow(wnd);
}

TEST(CVyWndBinding, SecondWindowOfAClassReusesTheFirstRegistration)
{
    vytest::HiddenParent host;
    CVyWnd first;
    CVyWnd second;
    WND_CREATE wc = Desc(L"vy_wc_test_once", host, PanelClassProc);
    ASSERT_TRUE(first.Create(&wc));
    wc = Desc(L"vy_wc_test_once", host, FormClassProc);
    ASSERT_TRUE(second.Create(&wc));
    EXPECT_EQ(PanelClassProc, second.m_pfnSuper);
    ::DestroyWindow(first);
    ::DestroyWindow(second);
}

TEST(CVyWndBinding, ClassRegisteredElsewhereCountsAsRegistered)
{
    WNDCLASSEXW wcOther = {};
    wcOther.cbSize = sizeof(wcOther);
    wcOther.style = CS_GLOBALCLASS;
    wcOther.lpfnWndProc = ::DefWindowProcW;
    wcOther.hInstance = ::GetModuleHandleW(nullptr);
    wcOther.lpszClassName = L"vy_wc_test_elsewhere";
    ASSERT_TRUE(::RegisterClassExW(&wcOther));

    CVyWnd wnd;
    WND_CREATE wc = Desc(L"vy_wc_test_elsewhere", nullptr);
    EXPECT_NE(0, wnd.RegWndCls(&wc));
    EXPECT_NE(0, ::FindAtomW(L"vy_wc_test_elsewhere"));
}

TEST(CVyWndBinding, FailedRegistrationIsNotRemembered)
{
    CVyWnd wnd;
    WND_CREATE wc = Desc(L"vy_wc_test_nosuper", nullptr);
    wc.lpszSuperClass = L"NoSuchSystemClass";
    EXPECT_EQ(0, wnd.RegWndCls(&wc));
    EXPECT_EQ(0, ::FindAtomW(L"vy_wc_test_nosuper"));
    EXPECT_EQ(nullptr, wnd.Create(&wc));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(CVyWndLifetime, DestroyingTheMainWindowPostsQuitAndOthersDoNot)
{
    vytest::HiddenParent host;
    CVyWnd main;
    CVyWnd child;
    vytest::OwnedWindows windows;
    WND_CREATE wc = Desc(L"vy_wc_test_plain", nullptr);
    wc.dwStyle = WS_OVERLAPPED;
    wc.nCmdShow = SW_HIDE;
    ASSERT_TRUE(windows.Own(main.Create(&wc)));
    main.m_hMain = main;
    wc = Desc(L"vy_wc_test_plain", main);
    ASSERT_TRUE(child.Create(&wc));
    CVyWnd other;
    wc = Desc(L"vy_wc_test_plain", host);
    ASSERT_TRUE(other.Create(&wc));

    ::DestroyWindow(child);
    ::DestroyWindow(other);
    EXPECT_FALSE(QuitPosted());
    HWND hMain = main;
    ::DestroyWindow(main);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(nullptr, main.m_hWnd);
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hMain));
}

// Without the class procedure's WM_NCDESTROY a system control never frees what it holds.
TEST(CVyWndLifetime, DestroyPutsTheClassProcedureBackAndFreesTheFont)
{
    vytest::HiddenParent host;
    CVyWnd wnd;
    WND_CREATE wc = Desc(L"vy_wc_test_listview", host);
    wc.lpszSuperClass = WC_LISTVIEWW;
    ASSERT_TRUE(wnd.Create(&wc));
    g_pfnListView = wnd.m_pfnSuper;
    wnd.m_pfnSuper = ListViewSpyProc;
    EXPECT_EQ(CVyWnd::SuperWndProcBus, wnd.GetWndProc());
    HFONT hFont = wnd.m_hFont;
    ASSERT_EQ(OBJ_FONT, static_cast<int>(::GetObjectType(hFont)));

    g_log.clear();
    ::DestroyWindow(wnd);
    EXPECT_EQ(std::vector<std::string>{"list.class WM_NCDESTROY"}, g_log);
    EXPECT_EQ(0u, ::GetObjectType(hFont));
    EXPECT_EQ(nullptr, wnd.m_hFont);
}

WNDPROC g_pfnBelowForeign;

LRESULT CALLBACK ForeignProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcW(g_pfnBelowForeign, hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK ForeignSubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    return ::DefSubclassProc(hWnd, msg, wParam, lParam);
}

void SubclassByReplacing(HWND hWnd)
{
    g_pfnBelowForeign = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForeignProc)));
}

void SubclassThroughTheCommonControls(HWND hWnd)
{
    ::SetWindowSubclass(hWnd, ForeignSubclassProc, 1, 0);
}

// A procedure installed over ours (as a tooltip's tool subclass is) keeps ours below it after the
// object lets go: the class procedure must still get what follows, WM_NCDESTROY above all.
TEST(CVyWndLifetime, DestroyUnderAProcedureInstalledOverOursReachesTheClassProcedure)
{
    void (*const subclassers[])(HWND) = {SubclassByReplacing, SubclassThroughTheCommonControls};
    for (auto subclass : subclassers) {
        vytest::HiddenParent host;
        RecordingWnd wnd("panel");
        WND_CREATE wc = Desc(L"vy_wc_test_panel_under", host, PanelClassProc);
        ASSERT_TRUE(wnd.Create(&wc));
        subclass(wnd);
        g_log.clear();
        ::DestroyWindow(wnd);
        EXPECT_EQ(std::vector<std::string>{"panel.class WM_NCDESTROY"}, g_log);
        EXPECT_EQ(nullptr, wnd.m_hWnd);
    }
}

TEST(CVyWndLifetime, DestroyingABoundObjectUnbindsItsWindow)
{
    vytest::HiddenParent host;
    CVyWnd* pWnd = new CVyWnd;
    WND_CREATE wc = Desc(L"vy_wc_test_panel_free", host, PanelClassProc);
    HWND hWnd = pWnd->Create(&wc);
    ASSERT_TRUE(hWnd);
    delete pWnd;
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hWnd));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(PanelClassProc), ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(77, ::SendMessageW(hWnd, WM_NULL, 0, 0));
    ::DestroyWindow(hWnd);
}

size_t BusyHeapBytes()
{
    size_t nBusy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    HANDLE hHeap = ::GetProcessHeap();
    ::HeapLock(hHeap);
    while (::HeapWalk(hHeap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            nBusy += entry.cbData;
    }
    ::HeapUnlock(hHeap);
    return nBusy;
}

// Many cycles must leave no font, window, map record or control memory behind, and no GDI object.
// Where the system counts USER objects (GetGuiResources) that count must stay flat too; Wine does not.
TEST(CVyWndLifetime, CreateAndDestroyCyclesLeaveNothingBehind)
{
    vytest::HiddenParent host;
    std::vector<HFONT> fonts;
    std::vector<HWND> windows;
    auto cycle = [&] {
        CVyWnd panel;
        CVyWnd list;
        WND_CREATE wc = Desc(L"vy_wc_test_plain", host);
        windows.push_back(panel.Create(&wc));
        wc = Desc(L"vy_wc_test_listview", panel);
        wc.lpszSuperClass = WC_LISTVIEWW;
        windows.push_back(list.Create(&wc));
        fonts.push_back(panel.m_hFont);
        fonts.push_back(list.m_hFont);
        ::DestroyWindow(panel);
    };
    for (int i = 0; i < 20; ++i)
        cycle();
    HANDLE hProcess = ::GetCurrentProcess();
    DWORD dwGdi = vytest::GdiObjectCount();
    DWORD dwUser = ::GetGuiResources(hProcess, GR_USEROBJECTS);
    int nMapBefore = CVyWnd::m_OHMap.Count();
    size_t nHeapBefore = BusyHeapBytes();
    for (int i = 0; i < 300; ++i)
        cycle();

    EXPECT_EQ(nMapBefore, CVyWnd::m_OHMap.Count());
    EXPECT_LT(BusyHeapBytes(), nHeapBefore + 64 * 1024);
    for (HFONT hFont : fonts)
        ASSERT_EQ(0u, ::GetObjectType(hFont));
    for (HWND hWnd : windows)
        ASSERT_FALSE(::IsWindow(hWnd));
    EXPECT_LE(vytest::GdiObjectCount(), dwGdi);
    EXPECT_LE(::GetGuiResources(hProcess, GR_USEROBJECTS), dwUser);
}

}
