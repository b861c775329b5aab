/*
 * Checks that the holders of folder references, item lists and view records keep exactly one owner
 * while they are moved, shared, reset and released. ComRef is tested on a local counting object,
 * whose count can be read after each step. The item list and record tests use real shell objects
 * and check which holder still has the pointer, leaving the freeing to the destructors.
 */
#include "shell/internal/shellhold.h"
#include "shell/internal/viewrecords.h"

#include "shell/pidl.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A reference-counted object that counts what the holder does to it.
struct Counted {
    ULONG AddRef() { return ++refs; }
    // Nothing is deleted at zero, so the object can live on the stack and be inspected after its
    // last release.
    ULONG Release() { return --refs; }
    ULONG refs = 1;
};

ITEMIDLIST* DesktopChild()
{
    CVyPidl idl;
    return idl.GetIDL(L"C:\\", nullptr);
}

TEST(VyShellHold, AFolderReferenceIsReleasedOnceWhateverPathItTakes)
{
    Counted object;
    {
        // This constructor takes over the reference the object was born with, leaving the count at
        // 1. Share adds one, making 2, and a move leaves it there.
        vyshell::ComRef<Counted> taken(&object);
        vyshell::ComRef<Counted> shared = vyshell::ComRef<Counted>::Share(&object);
        EXPECT_EQ(object.refs, 2u);
        vyshell::ComRef<Counted> moved(std::move(shared));
        EXPECT_FALSE(shared);
        EXPECT_EQ(moved.Get(), &object);
        moved = std::move(taken);       // the moved-to holder's own reference goes first
        EXPECT_EQ(object.refs, 1u);
    }
    // The count is unsigned, so one release too many would wrap to a huge value instead of passing
    // as 0.
    EXPECT_EQ(object.refs, 0u);
    object.refs = 1;
    vyshell::ComRef<Counted> handed(&object);
    EXPECT_EQ(handed.Release(), &object);   // handed on: not released here
    EXPECT_EQ(object.refs, 1u);
    vyshell::ComRef<Counted> empty = vyshell::ComRef<Counted>::Share(nullptr);
    EXPECT_FALSE(empty);
}

TEST(VyShellHold, OutReleasesWhatTheHolderHadBeforeTheCallFillsIt)
{
    Counted first;
    vyshell::ComRef<Counted> holder(&first);
    Counted** out = holder.Out();
    // Out gives up the old reference at once, taking the count from 1 to 0, and clears the pointer
    // so that it is not released again later.
    EXPECT_EQ(first.refs, 0u);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*out, nullptr);
}

TEST(VyShellHold, ItemListsAreFreedOrHandedOnExactlyOnce)
{
    vyshell::OwnedPidl list(DesktopChild());
    ASSERT_TRUE(list);
    vyshell::OwnedPidl other(std::move(list));
    EXPECT_FALSE(list);
    EXPECT_TRUE(other);
    other.Reset(other.Get());               // the same list again: kept, not freed
    EXPECT_TRUE(other);
    ITEMIDLIST* handed = other.Release();
    EXPECT_FALSE(other);
    ::CoTaskMemFree(handed);
    vyshell::PidlList many;
    for (int i = 0; i < 3; ++i)
        many.Items().push_back(DesktopChild());
    EXPECT_EQ(many.Items().size(), 3u);     // all three go with the holder
}

TEST(VyShellHold, RecordsGoWithWhatTheyOwn)
{
    vyshell::OwnedListRecord row(vyshell::NewRecord<FLITEMDATA>());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->pidlRel, nullptr);
    row->pidlRel = DesktopChild();
    vyshell::OwnedTreeRecord item(vyshell::NewRecord<FTITEMDATA>());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->pFolder, nullptr);
    ASSERT_TRUE(SUCCEEDED(::SHGetDesktopFolder(&item->pFolder)));
    // Each field gets a list of its own: one pointer stored in both would be freed twice if the
    // record frees each field.
    item->pidlAbs = DesktopChild();
    item->pidlRel = DesktopChild();
}

}
