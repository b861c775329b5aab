/*
 * Pins record sizes at compile time, so a field that changes size stops the build instead of
 * failing a test run. ForThisArch picks one size of each pair by _WIN64, and the single run-time
 * test checks that an address survives in a document's user word through a copy.
 */
#include "vyclass.h"

#include <gtest/gtest.h>

// Records hosts fill or walk keep the 32-bit layout; on x86_64 only the pointer-sized fields widen.
namespace {

struct Layout {
    size_t i686;
    size_t x86_64;
};

constexpr size_t ForThisArch(Layout l)
{
#ifdef _WIN64
    return l.x86_64;
#else
    return l.i686;
#endif
}

static_assert(sizeof(CVyString) == ForThisArch({8, 16}), "buffer pointer and copy-mode word");
static_assert(sizeof(CVyStringA) == ForThisArch({8, 16}), "buffer pointer and copy-mode word");
// Four fields of 4 bytes make 16; on x86_64 each takes 8, by widening or padding, which makes 32.
static_assert(sizeof(LINKLIST_NODE) == ForThisArch({16, 32}), "data, size, previous, next");
static_assert(sizeof(MODULE_BAG) == ForThisArch({8, 16}), "instance and accelerators");
static_assert(sizeof(WND_OH) == ForThisArch({8, 16}), "object and window handle");
static_assert(sizeof(WND_CREATE) == ForThisArch({100, 160}), "a window class and what creation needs");
static_assert(sizeof(NOTIFYICONDATAW) == ForThisArch({956, 976}), "the complete tray icon description");
static_assert(sizeof(DWORD_PTR) == sizeof(void*), "host data words hold a pointer");

}

TEST(Layout, HostDataWordsOfFormsAndDocumentsHoldAPointer)
{
    CVyDocument doc;
    int target = 0;
    doc.m_dwUser1 = reinterpret_cast<DWORD_PTR>(&target);
    CVyDocument copy(doc);
    EXPECT_EQ(&target, reinterpret_cast<int*>(copy.m_dwUser1));
}
