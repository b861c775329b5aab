// The wrapper pattern's base: a visible child made from a descriptor that is reset afterwards.
#include "support/formtest.h"
#include "support/ownedwindows.h"
#include "vyclass.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The descriptor asks for SS_CENTER only, yet the finished window must also carry WS_CHILD and
// WS_VISIBLE, so Create has to add both itself.
TEST(WinControlTest, CreatesAVisibleChildAndResetsTheDescriptor)
{
    vytest::HiddenParent parent;
    WND_CREATE wc;
    wc.lpszSuperClass = L"STATIC";
    wc.lpszClassName = L"vy_wc_test_control";
    wc.hParent = parent;
    wc.x = 4;
    wc.cx = 50;
    wc.cy = 20;
    wc.dwStyle = SS_CENTER;
    wc.lpszText = L"label";
    CVyWinControl ctl;
    // Declared after ctl, so it is destroyed first and the window goes while the object attached
    // to it still exists.
    vytest::OwnedWindows windows;
    HWND h = windows.Own(ctl.Create(&wc));
    ASSERT_NE(h, nullptr);
    DWORD style = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | SS_CENTER), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_CENTER));
    EXPECT_EQ(::GetParent(h), parent.hwnd());
    EXPECT_EQ(CVyWnd::FromHandle(h), &ctl);

    // An untouched descriptor supplies the expected cbSize and nCmdShow, so the test holds
    // whatever defaults the constructor sets.
    const WND_CREATE fresh;
    EXPECT_EQ(wc.lpszSuperClass, nullptr);
    EXPECT_EQ(wc.lpszClassName, nullptr);
    EXPECT_EQ(wc.hParent, nullptr);
    EXPECT_EQ(wc.cx, 0);
    EXPECT_EQ(wc.dwStyle, 0u);
    EXPECT_EQ(wc.lpszText, nullptr);
    EXPECT_EQ(wc.cbSize, fresh.cbSize);
    EXPECT_EQ(wc.nCmdShow, fresh.nCmdShow);
}

TEST(WinControlTest, NullDescriptorCreatesNothing)
{
    CVyWinControl ctl;
    EXPECT_EQ(ctl.Create(nullptr), nullptr);
    EXPECT_EQ(ctl.m_hWnd, nullptr);
}

// The reset belongs to the failure path too: cx goes from 10 back to 0, so a caller that wants to
// retry must fill in the descriptor again.
TEST(WinControlTest, FailedCreationStillResetsTheDescriptor)
{
    WND_CREATE wc;
    wc.lpszSuperClass = L"no such system class";
    wc.lpszClassName = L"vy_wc_test_missing";
    wc.cx = 10;
    CVyWinControl ctl;
    EXPECT_EQ(ctl.Create(&wc), nullptr);
    EXPECT_EQ(wc.cx, 0);
    EXPECT_EQ(wc.lpszClassName, nullptr);
}

// A form that counts the notifications reaching its object, by sender and code.
class NoteCountForm : public CVyForm {
public:
    // Counts before forwarding to the base class, so a notification is recorded whatever the base
    // then does with it, including handing it back to its sender.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            // A key seen for the first time starts at zero, so the first notification makes the
            // count 1.
            ++m_notes[std::make_pair(pHdr->hwndFrom, pHdr->code)];
        }
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    std::map<std::pair<HWND, UINT>, int> m_notes;
};

// Every control the parent reflects notifications to: each one it sends reaches the parent once,
// however the system control treats a notification handed to it.
TEST(WinControlTest, EachOwnNotificationReachesTheParentOnce)
{
    // The common control classes must be registered before the Create calls below can make windows
    // of them.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&icc);
    vytest::HiddenParent owner;
    NoteCountForm form;
    FORM_CREATE fc = vytest::HiddenDesc<FORM_CREATE>(owner, WS_OVERLAPPEDWINDOW, 500, 400);
    ASSERT_NE(form.Create(&fc), nullptr);

    CVyListView list;
    CVyTreeView tree;
    CVyHeader header;
    CVyToolbar toolbar;
    // Last, so that the form and its controls go while their objects are still alive.
    vytest::OwnedWindows windows;
    windows.Own(form);
    ASSERT_NE(list.Create(form, 0, 0, 200, 100), nullptr);
    TREEVIEW_CREATE tc;
    tc.hParent = form;
    tc.cx = 200;
    tc.cy = 100;
    ASSERT_NE(tree.Create(&tc), nullptr);
    HEADER_CREATE hc;
    hc.hParent = form;
    hc.cx = 200;
    hc.cy = 20;
    ASSERT_NE(header.Create(&hc), nullptr);
    TOOLBAR_CREATE bc;
    bc.hParent = form;
    ASSERT_NE(toolbar.Create(&bc), nullptr);
    toolbar.Build();

    // The rows run in order and share the controls: "list delete" removes item 0, which exists
    // because "list insert" appended it just before. The lambdas capture the controls by
    // reference, so they may run only inside this test.
    struct Row {
        const char* what;
        HWND hFrom;
        UINT code;
        std::function<void()> act;
    } rows[] = {
        {"list insert", list, static_cast<UINT>(LVN_INSERTITEM), [&] { list.AppendBlank(); }},
        {"list delete", list, static_cast<UINT>(LVN_DELETEITEM), [&] { list.DeleteItem(0); }},
        {"tree delete", tree, static_cast<UINT>(TVN_DELETEITEMW),
         [&] { tree.DeleteItem(tree.InsertRoot(0, L"root")); }},
        {"header change", header, static_cast<UINT>(HDN_ITEMCHANGEDW), [&] {
             // The item is inserted 50 wide and then set to 80, so the second message really
             // changes something to notify about.
             HDITEMW item = {};
             item.mask = HDI_WIDTH;
             item.cxy = 50;
             header.SendMessageW(HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
             item.cxy = 80;
             header.SendMessageW(HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
         }},
        {"toolbar delete", toolbar, static_cast<UINT>(TBN_DELETINGBUTTON), [&] {
             toolbar.AddButton(0u, 100, TBSTATE_ENABLED, TBSTYLE_BUTTON);
             toolbar.SendMessageW(TB_DELETEBUTTON, 0, 0);
         }},
    };
    for (Row& row : rows) {
        // Clears what earlier rows and the creation of the controls left behind, so only this
        // action is counted.
        form.m_notes.clear();
        row.act();
        // A missing key reads as 0, so a lost notification fails here just as one delivered twice
        // does.
        EXPECT_EQ(form.m_notes[std::make_pair(row.hFrom, row.code)], 1) << row.what;
    }
}

}
