// Windows a test makes by hand, destroyed when the owner goes: also when an assertion ends the
// test early, so that no window of a failed test lingers into the next one.
#ifndef VYCLASS_TESTS_SUPPORT_OWNEDWINDOWS_H
#define VYCLASS_TESTS_SUPPORT_OWNEDWINDOWS_H

#include "core/vydefs.h"

#include <vector>

namespace vytest {

class OwnedWindows {
public:
    OwnedWindows() = default;
    ~OwnedWindows()
    {
        // Newest first, as children go before the windows that hold them; one the test destroyed
        // itself is no window any more and is passed over.
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
            if (::IsWindow(*it))
                ::DestroyWindow(*it);
        }
    }
    OwnedWindows(const OwnedWindows&) = delete;
    OwnedWindows& operator=(const OwnedWindows&) = delete;

    // Returns the window, so that a creation can be wrapped where it stands.
    HWND Own(HWND hWnd)
    {
        if (hWnd)
            m_windows.push_back(hWnd);
        return hWnd;
    }

private:
    std::vector<HWND> m_windows;
};

}

#endif
