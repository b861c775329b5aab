// Rich edit control: event mask, selection, narrow texts in the ANSI code page, keys coming back
// once through the filter notification, and the popup menu of a right click.
#include "controls/ctltest.h"
#include "controls/richedit.h"
#include "window/app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

static_assert(sizeof(RICHEDIT_CREATE) == sizeof(WND_CREATE), "the window descriptor alone");
static_assert(sizeof(CVyRichEdit) == sizeof(CVyWnd), "no members of its own");

const DWORD kFullMask = ENM_CHANGE | ENM_KEYEVENTS | ENM_MOUSEEVENTS | ENM_SELCHANGE;

std::string ToAnsi(const std::wstring& text)
{
    int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

// The longest start of an ANSI text within maxBytes that ends on a whole character.
std::string CutAnsi(const std::string& text, size_t maxBytes)
{
    size_t n = 0;
    while (n < text.size()) {
        size_t step = ::IsDBCSLeadByte(static_cast<BYTE>(text[n])) ? 2 : 1;
        if (n + step > maxBytes)
            break;
        n += step;
    }
    return text.substr(0, n);
}

std::wstring FromAnsi(const char* text)
{
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    return out;
}

// A rich edit that records the commands and the characters reaching its object.
class RecordingRichEdit : public CVyRichEdit {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        if (msg == WM_CHAR)
            ++m_nChars;
        return CVyRichEdit::WndProc(msg, wParam, lParam);
    }

    std::vector<UINT> m_commands;
    int m_nChars = 0;
};

// A form that counts its rich edit's notifications and records the commands reaching it.
class NoticeForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY) {
            const MSGFILTER* pFilter = reinterpret_cast<const MSGFILTER*>(lParam);
            if (pFilter->nmhdr.code == EN_MSGFILTER && pFilter->msg == WM_CHAR)
                ++m_nFilteredChars;
        }
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
            ++m_nChanges;
        else if (msg == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    int m_nFilteredChars = 0;
    int m_nChanges = 0;
    std::vector<UINT> m_commands;
};

class RichEditTest : public vytest::HiddenFormTest<NoticeForm> {
protected:
    static void SetUpTestSuite()
    {
        CVyWinApp app;
        app.InitInst(::GetModuleHandleW(nullptr));
    }

    void SetUp() override
    {
        vytest::HiddenFormTest<NoticeForm>::SetUp();
        RICHEDIT_CREATE rc;
        rc.hParent = m_form;
        rc.cx = 300;
        rc.cy = 150;
        rc.dwStyle = ES_MULTILINE;
        ASSERT_NE(m_edit.Create(&rc), nullptr);
        m_edit.Build();
    }

    void SetText(const std::wstring& text) { ::SetWindowTextW(m_edit, text.c_str()); }

    RecordingRichEdit m_edit;
};

TEST(RichEditLibrary, CreateFailsWithoutTheRichEditLibrary)
{
    if (::GetModuleHandleW(L"riched20.dll"))
        GTEST_SKIP() << "the rich-edit library is loaded already";
    vytest::HiddenParent parent;
    CVyRichEdit re;
    RICHEDIT_CREATE rc;
    rc.hParent = parent;
    EXPECT_EQ(re.Create(&rc), nullptr);
}

TEST_F(RichEditTest, RichEditIsTheUnicodeRichEditWithItsEventsAfterBuild)
{
    EXPECT_EQ(vytest::ClassOf(m_edit), L"vy_wc_richedit");
    EXPECT_TRUE(::IsWindowUnicode(m_edit));
    EXPECT_EQ(m_edit.SetEventMask(0), kFullMask);
    EXPECT_EQ(m_edit.FillEventMask(), 0u);
    EXPECT_EQ(m_edit.SetEventMask(kFullMask), kFullMask);
    EXPECT_NE(m_edit.m_Menu.m_hMenu, nullptr);
    EXPECT_EQ(m_edit.m_Menu.GetCount(), 0);
}

TEST_F(RichEditTest, SelectionRangesAndLength)
{
    SetText(L"0123456789");
    m_edit.SetSel(2, 5);
    EXPECT_EQ(m_edit.GetSelLength(), 3);
    long nFirst = 0, nLast = 0;
    m_edit.GetSel(nFirst, nLast);
    EXPECT_EQ(nFirst, 2);
    EXPECT_EQ(nLast, 5);
    CHARRANGE cr = {7, 9};
    m_edit.SetSel(&cr);
    CHARRANGE got = {};
    m_edit.GetSel(&got);
    EXPECT_EQ(got.cpMin, 7);
    EXPECT_EQ(got.cpMax, 9);
    m_edit.SetSel(nullptr);
    m_edit.GetSel(nullptr);
    EXPECT_EQ(m_edit.GetSelLength(), 2);
}

TEST_F(RichEditTest, CutCopyAndPasteGoThroughTheClipboard)
{
    SetText(L"hello world");
    m_edit.SetSel(0, 6);
    m_edit.Cut();
    EXPECT_EQ(vytest::TextOf(m_edit), L"world");
    m_edit.SetSel(5, 5);
    m_edit.Paste();
    EXPECT_EQ(vytest::TextOf(m_edit), L"worldhello ");
    m_edit.SetSel(0, 5);
    m_edit.Copy();
    m_edit.SetSel(-1, -1);
    m_edit.Paste();
    EXPECT_EQ(vytest::TextOf(m_edit), L"worldhello world");
}

TEST_F(RichEditTest, ReplaceSelTakesAnsiText)
{
    SetText(L"abcdef");
    m_edit.SetSel(1, 3);
    char text[] = "X\xFCY";     // an ANSI character beyond ASCII in the middle
    m_edit.ReplaceSel(text, 1);
    EXPECT_EQ(vytest::TextOf(m_edit), L"a" + FromAnsi(text) + L"def");
    m_edit.ReplaceSel(nullptr, 0);
    EXPECT_EQ(m_edit.LineCount(), 1);
    SetText(L"one\rtwo\rthree");
    EXPECT_EQ(m_edit.LineCount(), 3);
}

// The selection comes as UTF-16 whatever the caller asked: it is converted within the bound the
// caller promises, the selection's length and a terminator. Under a double-byte code page the
// conversion can be longer than the selection: it is cut before a character that does not fit.
TEST_F(RichEditTest, NarrowSelectedTextStaysInsideTheCallersBuffer)
{
    char acp[8] = {};
    if (::GetEnvironmentVariableA("VY_EXPECT_ACP", acp, sizeof acp)) {
        ASSERT_EQ(std::atoi(acp), static_cast<int>(::GetACP()));
    }
    const std::wstring texts[] = {L"plain text", L"Gr\u00FC\u00DFe", L"\u4E16\u754C and more", L"x"};
    for (const std::wstring& text : texts) {
        SetText(text);
        long nSel = static_cast<long>(text.size());
        m_edit.SetSel(0, nSel);
        ASSERT_EQ(m_edit.GetSelLength(), nSel);
        std::vector<char> buffer(nSel + 1 + 16, '\xCC');
        long n = m_edit.GetSelText(buffer.data());
        std::string expected = CutAnsi(ToAnsi(text), nSel);
        EXPECT_EQ(n, static_cast<long>(strlen(buffer.data())));
        EXPECT_LE(n, nSel);
        EXPECT_EQ(std::string(buffer.data()), expected);
        for (size_t i = nSel + 1; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '\xCC') << "written beyond the bound at " << i;
        EXPECT_EQ(std::string(static_cast<char*>(m_edit.GetSelText())), ToAnsi(text));
    }
    m_edit.SetSel(3, 3);
    char one[4] = "zzz";
    EXPECT_EQ(m_edit.GetSelText(one), 0);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(m_edit.GetSelText(nullptr), 0);
    EXPECT_EQ(std::string(static_cast<char*>(m_edit.GetSelText())), "");
}

// A key message the control reports reaches the object once and is handled by the control once;
// it used to be reported again from inside its own delivery, without end, and then came to the
// object a second time by way of the notification.
TEST_F(RichEditTest, EachKeyPassesOnceThroughTheObject)
{
    const wchar_t keys[] = L"abc";
    for (const wchar_t* p = keys; *p; ++p)
        m_edit.SendMessageW(WM_CHAR, *p, 1);
    EXPECT_EQ(vytest::TextOf(m_edit), L"abc");
    EXPECT_EQ(m_form.m_nFilteredChars, 3);
    EXPECT_EQ(m_edit.m_nChars, 3);
    EXPECT_GT(m_form.m_nChanges, 0);
}

// A message the control reports that did not come through the object is handed to it.
TEST_F(RichEditTest, AReportedMessageTheObjectHasNotHadIsHandedToIt)
{
    MSGFILTER mf = {};
    mf.nmhdr.hwndFrom = m_edit;
    mf.nmhdr.code = EN_MSGFILTER;
    mf.msg = WM_CHAR;
    mf.wParam = 'q';
    mf.lParam = 1;
    EXPECT_EQ(m_edit.OnMsgFilter(0, reinterpret_cast<LPARAM>(&mf)), 0);
    EXPECT_EQ(m_edit.m_nChars, 1);
    EXPECT_EQ(vytest::TextOf(m_edit), L"") << "the control handles it once the notification returns";
}

// The menu runs its own loop; a timer of this thread picks its second item or dismisses it.
struct MenuAnswer {
    static void CALLBACK PickSecondBus(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        HWND hMenu = ::FindWindowW(L"#32768", nullptr);
        s_bSeen = hMenu && ::IsWindowVisible(hMenu);
        for (WPARAM vk : {VK_DOWN, VK_DOWN, VK_RETURN})
            ::PostMessageW(hMenu, WM_KEYDOWN, vk, 0);
    }
    static void CALLBACK DismissBus(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        s_bSeen = ::FindWindowW(L"#32768", nullptr) != nullptr;
        ::EndMenu();
    }
    static bool s_bSeen;
};
bool MenuAnswer::s_bSeen = false;

TEST_F(RichEditTest, RightClickShowsThePopupAndDeliversTheChosenCommand)
{
    m_edit.m_Menu.Append(5001, L"First", MF_STRING);
    m_edit.m_Menu.Append(5002, L"Second", MF_STRING);
    MenuAnswer::s_bSeen = false;
    ::SetTimer(nullptr, 0, 50, MenuAnswer::PickSecondBus);
    EXPECT_EQ(m_edit.SendMessageW(WM_RBUTTONUP, 0, MAKELPARAM(5, 5)), 0);
    EXPECT_TRUE(MenuAnswer::s_bSeen);
    EXPECT_EQ(m_edit.m_commands, (std::vector<UINT>{5002}));
    EXPECT_EQ(m_form.m_commands, (std::vector<UINT>{5002}));

    ::SetTimer(nullptr, 0, 50, MenuAnswer::DismissBus);
    m_edit.SendMessageW(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(MenuAnswer::s_bSeen);
    EXPECT_EQ(m_edit.m_commands, (std::vector<UINT>{5002, 0}));
}

TEST_F(RichEditTest, FilterNotificationsOfOtherControlsAreNotHandedOn)
{
    RecordingRichEdit other;
    RICHEDIT_CREATE rc;
    rc.hParent = m_form;
    rc.cx = 50;
    rc.cy = 50;
    ASSERT_NE(other.Create(&rc), nullptr);
    MSGFILTER mf = {};
    mf.nmhdr.hwndFrom = other;
    mf.nmhdr.code = EN_MSGFILTER;
    mf.msg = WM_CHAR;
    mf.wParam = 'q';
    EXPECT_EQ(m_edit.OnMsgFilter(0, reinterpret_cast<LPARAM>(&mf)), 0);
    EXPECT_EQ(m_edit.m_nChars, 0);
    EXPECT_EQ(m_edit.OnMsgFilter(0, 0), 0);
}

}

namespace {

// Typed keys, in a visible form that keeps the focus for the whole suite.
class RichEditTyping : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CVyWinApp app;
        app.InitInst(::GetModuleHandleW(nullptr));
        s_owner = new vytest::HiddenParent;
        s_form = new NoticeForm;
        s_edit = new RecordingRichEdit;
        vytest::CreateShownForm(*s_form, *s_owner, 60, 60);
        RICHEDIT_CREATE rc;
        rc.hParent = *s_form;
        rc.cx = 250;
        rc.cy = 100;
        s_edit->Create(&rc);
        s_edit->Build();
    }

    static void TearDownTestSuite()
    {
        ::DestroyWindow(*s_form);
        delete s_edit;
        delete s_form;
        delete s_owner;
    }

    static vytest::HiddenParent* s_owner;
    static NoticeForm* s_form;
    static RecordingRichEdit* s_edit;
};

vytest::HiddenParent* RichEditTyping::s_owner = nullptr;
NoticeForm* RichEditTyping::s_form = nullptr;
RecordingRichEdit* RichEditTyping::s_edit = nullptr;

TEST_F(RichEditTyping, TypedKeysGiveOneCharacterEachAndChangeNotices)
{
    ASSERT_TRUE(s_edit->m_hWnd);
    ASSERT_TRUE(vytest::FocusForTyping(*s_form, *s_edit));
    vytest::TypeText(L"Hello");
    EXPECT_EQ(vytest::TextOf(*s_edit), L"Hello");
    EXPECT_EQ(s_form->m_nFilteredChars, 5);
    EXPECT_EQ(s_edit->m_nChars, 5);
    EXPECT_GT(s_form->m_nChanges, 0);
    s_edit->SetSel(0, 5);
    EXPECT_EQ(std::string(static_cast<char*>(s_edit->GetSelText())), "Hello");
}

}
