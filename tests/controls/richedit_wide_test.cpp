// Rich edit wide texts: what the ANSI code page cannot spell goes in and comes back unchanged.
#include "controls/ctltest.h"
#include "controls/richedit.h"
#include "window/app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets a hidden form with a freshly made multi-line rich edit on it. Build follows
// Create, as it works on the finished control.
class RichEditWideTest : public vytest::HiddenFormTest<CVyForm> {
protected:
    static void SetUpTestSuite()
    {
        CVyWinApp app;
        app.InitInst(::GetModuleHandleW(nullptr));
    }

    void SetUp() override
    {
        vytest::HiddenFormTest<CVyForm>::SetUp();
        RICHEDIT_CREATE rc;
        rc.hParent = m_form;
        rc.cx = 300;
        rc.cy = 150;
        rc.dwStyle = ES_MULTILINE;
        ASSERT_NE(m_edit.Create(&rc), nullptr);
        m_edit.Build();
    }

    CVyRichEdit m_edit;
};

const std::wstring kTexts[] = {
    L"plain",
    L"\u4E2D\u6587\u6587\u672C",                     // CJK: outside code page 1252
    L"\u0416\u0438\u0437\u043D\u044C \u03B1\u03B2",   // Cyrillic and Greek
    L"emoji \U0001F600 end",                          // a surrogate pair
    L"trailing  ",                                   // blanks the narrow form trims
};

TEST_F(RichEditWideTest, WideTextRoundTripsThroughTheSelection)
{
    for (const std::wstring& text : kTexts) {
        ::SetWindowTextW(m_edit, L"[]");
        // An empty selection between the brackets makes the replacement a pure insertion, and the
        // brackets show that neither neighbour was overwritten.
        m_edit.SetSel(1, 1);
        m_edit.ReplaceSelW(text.c_str(), 1);
        EXPECT_EQ(L"[" + text + L"]", vytest::TextOf(m_edit));

        // The length counts UTF-16 units: the emoji takes two, so its text is 6 + 2 + 4 = 12 long
        // and is selected as 1 to 13.
        long nSel = static_cast<long>(text.size());
        m_edit.SetSel(1, 1 + nSel);
        ASSERT_EQ(nSel, m_edit.GetSelLength());
        EXPECT_EQ(text, std::wstring(m_edit.GetSelTextW().GetBuffer()));
        // Room for the text, a terminator and 8 guard elements: for "plain" that is 14, of which 6
        // to 13 must keep their fill.
        std::vector<wchar_t> buffer(nSel + 1 + 8, L'\xCCCC');
        EXPECT_EQ(nSel, m_edit.GetSelTextW(buffer.data()));
        EXPECT_EQ(text, std::wstring(buffer.data()));
        for (size_t i = nSel + 1; i < buffer.size(); ++i)
            ASSERT_EQ(L'\xCCCC', buffer[i]) << "written beyond the bound at " << i;
    }
}

TEST_F(RichEditWideTest, NullAndEmptySelectionsGiveEmptyText)
{
    ::SetWindowTextW(m_edit, L"abc");
    m_edit.SetSel(0, 1);
    // A null text replaces the selected "a" with nothing.
    m_edit.ReplaceSelW(nullptr, 0);
    EXPECT_EQ(L"bc", vytest::TextOf(m_edit));
    m_edit.SetSel(1, 1);
    wchar_t one[4] = L"zzz";
    // Even an empty selection writes the terminator over the first z.
    EXPECT_EQ(0, m_edit.GetSelTextW(one));
    EXPECT_EQ(L'\0', one[0]);
    EXPECT_EQ(0, m_edit.GetSelTextW(nullptr));
    EXPECT_EQ(0, m_edit.GetSelTextW().GetLength());
}

}
