// Test entry point: any message box that no test expected fails the test that raised it.
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <memory>

namespace {

class UnexpectedBoxes : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_catcher.reset(new vytest::MsgBoxCatcher); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const vytest::MsgBox& box : m_catcher->All())
            ADD_FAILURE() << "unexpected message box: " << std::string(box.text.begin(), box.text.end());
        m_catcher.reset();
    }

private:
    std::unique_ptr<vytest::MsgBoxCatcher> m_catcher;
};

}

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedBoxes);
    return RUN_ALL_TESTS();
}
