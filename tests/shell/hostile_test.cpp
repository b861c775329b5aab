// Seeded hostile drop blocks and item identifier lists. A drop block is read within its own size and
// gives the names a careful reader finds in it, or none; a list terminated inside its buffer is
// measured, copied, split and joined without a read past it.
#include "vyclass.h"
#include "support/hostile.h"
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

using hostile::Bytes;
using hostile::GuardedBlock;
using hostile::GuardedOut;
using hostile::Rng;

namespace {

// A drop block: the header, names wide or narrow, the closing terminator and the two spare bytes.
Bytes DropSample(Rng& rng, bool bWide)
{
    Bytes block(sizeof(DROPFILES), 0);
    hostile::PutDword(block, 0, sizeof(DROPFILES));
    hostile::PutDword(block, 16, bWide ? 1 : 0);
    size_t nNames = rng.Below(5);
    for (size_t i = 0; i < nNames; ++i) {
        std::wstring name = L"C:\\" + hostile::HostileText(rng, rng.OneIn(8) ? 400 : 20);
        for (wchar_t c : name) {
            if (!c) continue;
            if (bWide) {
                block.push_back(static_cast<uint8_t>(c));
                block.push_back(static_cast<uint8_t>(c >> 8));
            } else {
                block.push_back(static_cast<uint8_t>(c & 0xFF ? c : 'x'));
            }
        }
        block.insert(block.end(), bWide ? 2 : 1, 0);
    }
    block.insert(block.end(), bWide ? 4 : 3, 0);
    return block;
}

Bytes HostileDrop(Rng& rng)
{
    Bytes block = DropSample(rng, !rng.OneIn(4));
    switch (rng.Below(5)) {
    case 0: hostile::PutDword(block, 0, hostile::HostileLength(rng, static_cast<uint32_t>(block.size()))); break;
    case 1: hostile::PutDword(block, 16, static_cast<uint32_t>(rng.Next())); break;
    case 2: block.resize(rng.Below(block.size() + 1)); break;
    default: hostile::Mutate(rng, block); break;
    }
    return block;
}

// A name with a wildcard (after an optional \\?\ prefix) names no one file.
bool HasWildcard(const std::wstring& name)
{
    size_t from = name.compare(0, 4, L"\\\\?\\") == 0 ? 4 : 0;
    return name.find_first_of(L"*?", from) != std::wstring::npos;
}

// The reader the block's layout allows: names from the offset on, each up to its terminator, the list
// closed by an empty name inside the block; none when any of that lies outside. Wildcard names are
// left out.
std::vector<std::wstring> CarefulNames(const Bytes& block)
{
    std::vector<std::wstring> names;
    if (block.size() < sizeof(DROPFILES))
        return names;
    DWORD dwOffset = 0;
    DWORD dwWide = 0;
    memcpy(&dwOffset, &block[0], 4);
    memcpy(&dwWide, &block[16], 4);
    size_t unit = dwWide ? 2 : 1;
    if (dwOffset < sizeof(DROPFILES) || dwOffset > block.size())
        return names;
    std::string name;
    for (size_t at = dwOffset; block.size() - at >= unit; at += unit) {
        bool bZero = block[at] == 0 && (unit == 1 || block[at + 1] == 0);
        if (!bZero) {
            name.append(reinterpret_cast<const char*>(&block[at]), unit);
            continue;
        }
        if (name.empty())
            return names;
        std::wstring wide;
        if (dwWide) {
            wide.resize(name.size() / 2);
            memcpy(&wide[0], name.data(), wide.size() * 2);
        } else {
            int n = ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
            wide.resize(n);
            ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &wide[0], n);
        }
        if (!HasWildcard(wide))
            names.push_back(wide);
        name.clear();
    }
    return std::vector<std::wstring>();
}

HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, bytes.empty() ? 1 : bytes.size());
    void* p = ::GlobalLock(h);
    if (!bytes.empty())
        memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

// A list string's items lose their trailing blanks (tab, LF, CR, space) as they are added, and a
// name of blanks only is left out.
std::vector<std::wstring> Trimmed(const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> kept;
    for (std::wstring name : names) {
        name.erase(name.find_last_not_of(L"\t\n\r ") + 1);
        if (!name.empty()) kept.push_back(name);
    }
    return kept;
}

std::vector<std::wstring> NamesOf(const CVyString& list)
{
    std::vector<std::wstring> names;
    const wchar_t* end = list.GetBuffer() + list.GetSize();
    for (const wchar_t* p = list.GetBuffer(); p < end && *p; p += wcsnlen(p, end - p) + 1)
        names.push_back(std::wstring(p, wcsnlen(p, end - p)));
    return names;
}

}

// Drop blocks handed in as handles: the count, each name and the whole list agree with the careful
// reader, and an index outside the names gives the empty text.
static void DropBlocks(const hostile::Row& row)
{
    hostile::RunRow(row, [&](Rng& rng) {
        Bytes bytes = rng.OneIn(20) ? Bytes(rng.Below(40), 0) : HostileDrop(rng);
        if (bytes.size() == 1)
            bytes.clear();
        std::vector<std::wstring> expected = CarefulNames(bytes);
        HGLOBAL h = BlockOf(bytes.size() ? bytes : Bytes(1, 0));
        if (bytes.empty())
            expected.clear();
        CVyClipboard clip;
        ASSERT_EQ(static_cast<int>(expected.size()), clip.GetDragFileCount(static_cast<HDROP>(h)));
        clip.m_hDrop = static_cast<HDROP>(h);
        ASSERT_EQ(static_cast<int>(expected.size()), clip.GetDragFileCount());
        const int indexes[] = {-1, 0, 1, static_cast<int>(expected.size()), static_cast<int>(rng.Next() >> 1)};
        for (int index : indexes) {
            CVyString name = clip.GetDragFile(index);
            std::wstring want = index >= 0 && index < static_cast<int>(expected.size()) ? expected[index] : L"";
            ASSERT_EQ(want, std::wstring(name.GetBuffer())) << "index " << index;
        }
        CVyString all;
        clip.GetAllDragFiles(all);
        ASSERT_EQ(Trimmed(expected), NamesOf(all));
        ::GlobalFree(h);
    });
}

// A first name of blanks only is left out and hides none of the names after it.
TEST(HostileShell, FirstNameOfBlanksHidesNoOther)
{
    Bytes block(sizeof(DROPFILES), 0);
    hostile::PutDword(block, 0, sizeof(DROPFILES));
    hostile::PutDword(block, 16, 1);
    for (const wchar_t* name : {L" ", L"C:\\a"}) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(name);
        block.insert(block.end(), p, p + (wcslen(name) + 1) * sizeof(wchar_t));
    }
    block.insert(block.end(), 4, 0);
    HGLOBAL h = BlockOf(block);
    CVyClipboard clip;
    clip.m_hDrop = static_cast<HDROP>(h);
    CVyString all;
    clip.GetAllDragFiles(all);
    EXPECT_EQ(std::vector<std::wstring>{L"C:\\a"}, NamesOf(all));
    ::GlobalFree(h);
}

// The same blocks through the clipboard, with an effect block of any size beside them.
static void ClipboardTransfer(const hostile::Row& row)
{
    vytest::HiddenParent owner;
    UINT effectFormat = ::RegisterClipboardFormatW(L"Preferred DropEffect");
    hostile::RunRow(row, [&](Rng& rng) {
        Bytes bytes = HostileDrop(rng);
        if (bytes.empty())
            bytes.push_back(0);
        std::vector<std::wstring> expected = CarefulNames(bytes);
        Bytes effect(rng.Below(9));
        for (uint8_t& b : effect) b = rng.Byte();
        ASSERT_TRUE(vytest::PumpUntil([&] { return ::OpenClipboard(owner) != FALSE; }));
        ::EmptyClipboard();
        ::SetClipboardData(CF_HDROP, BlockOf(bytes));
        if (!effect.empty())
            ::SetClipboardData(effectFormat, BlockOf(effect));
        ::CloseClipboard();

        CVyClipboard clip;
        CVyString files;
        DWORD dwEffect = 0xDEAD;
        ASSERT_EQ(1, clip.GetFileTransfer(files, &dwEffect, owner));
        DWORD dwExpected = 0;
        if (effect.size() >= 4)
            memcpy(&dwExpected, effect.data(), 4);
        ASSERT_EQ(dwExpected, dwEffect);
        ASSERT_EQ(Trimmed(expected), NamesOf(files));
    });
    CVyClipboard().EmptyTransfer(owner);
}

namespace {

// A list of items whose counts chain to a terminator that ends the bytes; items may be as short as
// one byte (a count that overlaps the next) or as long as a count can say.
Bytes HostileList(Rng& rng)
{
    Bytes list;
    size_t nItems = rng.Below(6);
    for (size_t i = 0; i < nItems; ++i) {
        size_t cb = rng.OneIn(10) ? 2 + rng.Below(0xFFFE) : 2 + rng.Below(40);
        size_t at = list.size();
        list.resize(at + cb);
        for (size_t j = at + 2; j < list.size(); ++j) list[j] = rng.Byte();
        hostile::PutWord(list, at, static_cast<uint16_t>(cb));
    }
    list.push_back(0);
    list.push_back(0);
    if (rng.OneIn(8)) {
        // An item of one byte: its count's high byte is the next item's low byte.
        const uint8_t one[] = {1, 0, 0};
        list.insert(list.begin(), one, one + 3);
    }
    return list;
}

struct Walk {
    UINT nCount = 0;
    int nLength = 0;
    size_t nLastAt = 0;
};

Walk WalkOf(const Bytes& list)
{
    Walk w;
    for (size_t at = 0; at + 2 <= list.size();) {
        size_t cb = list[at] | (list[at + 1] << 8);
        // A count below 2 cannot cover itself: the list ends there.
        if (cb < 2)
            break;
        w.nLastAt = at;
        ++w.nCount;
        w.nLength += static_cast<int>(cb);
        at += cb;
    }
    return w;
}

}

// Measuring, copying, splitting and joining lists that end where their buffer ends.
static void ItemIdLists(const hostile::Row& row)
{
    CVyPidl pidl;
    ASSERT_NE(nullptr, pidl.m_pMalloc);
    hostile::RunRow(row, [&](Rng& rng) {
        Bytes bytes = HostileList(rng);
        Walk walk = WalkOf(bytes);
        GuardedBlock block(bytes);
        ITEMIDLIST* list = reinterpret_cast<ITEMIDLIST*>(block.Data());
        ASSERT_EQ(walk.nCount, pidl.GetCount(list));
        ASSERT_EQ(walk.nLength, pidl.GetLength(list));
        ASSERT_EQ(walk.nLength + 2, pidl.GetSize(list));
        ITEMIDLIST* last = pidl.GetLastItem(list);
        ASSERT_EQ(walk.nCount ? block.Data() + walk.nLastAt : nullptr, reinterpret_cast<uint8_t*>(last));

        ITEMIDLIST* copy = pidl.Copy(list);
        ASSERT_NE(nullptr, copy);
        ASSERT_EQ(0, memcmp(copy, block.Data(), walk.nLength));
        ASSERT_EQ(0, pidl.Compare(copy, list));
        ITEMIDLIST* first = pidl.CopyItemID(list);
        ASSERT_NE(nullptr, first);
        ITEMIDLIST* parent = pidl.GetPreItems(list);
        ASSERT_EQ(walk.nCount != 0, parent != nullptr);
        if (parent) {
            ASSERT_EQ(static_cast<int>(walk.nLastAt), pidl.GetLength(parent));
        }
        ITEMIDLIST* joined = pidl.Concat(list, list);
        ASSERT_NE(nullptr, joined);
        ASSERT_EQ(2 * walk.nLength, pidl.GetLength(joined));
        ASSERT_EQ(walk.nLength ? 1 : 0, pidl.Compare(joined, list));
        pidl.Delete(joined);

        pidl.Delete(parent);
        pidl.Delete(first);
        pidl.Delete(copy);
    });
}

// An item of one byte (count 1, shorter than its own count) ends the list: two such lists joined
// must not read as one item of 0x0101 bytes that reaches past the block.
TEST(HostileShell, OneByteItemEndsTheList)
{
    const uint8_t bytes[] = {1, 0, 0};
    GuardedBlock block(bytes, sizeof(bytes));
    CVyPidl pidl;
    ITEMIDLIST* list = reinterpret_cast<ITEMIDLIST*>(block.Data());
    ITEMIDLIST* joined = pidl.Concat(list, list);
    ASSERT_NE(nullptr, joined);
    EXPECT_EQ(2 * pidl.GetLength(list), pidl.GetLength(joined));
    pidl.Delete(joined);
}

// The shell's questions about hostile absolute lists: a path within MAX_PATH and a type name within
// its 80 characters, or empty texts.
static void ShellQuestionsAboutHostileLists(const hostile::Row& row)
{
    CVyPidl pidl;
    ITEMIDLIST* desktopDocs = pidl.GetSpecialFolder(nullptr, CSIDL_PERSONAL);
    ASSERT_NE(nullptr, desktopDocs);
    Bytes sample(reinterpret_cast<uint8_t*>(desktopDocs), reinterpret_cast<uint8_t*>(desktopDocs) +
                                                               pidl.GetSize(desktopDocs));
    pidl.Delete(desktopDocs);
    hostile::RunRow(row, [&](Rng& rng) {
        Bytes bytes = sample;
        hostile::Mutate(rng, bytes);
        // Kept a list: terminated where its items say, inside the bytes.
        size_t end = 0;
        for (size_t at = 0; at + 2 <= bytes.size() && !end;) {
            size_t cb = bytes[at] | (bytes[at + 1] << 8);
            if (!cb)
                end = at + 2;
            at += cb;
        }
        if (!end)
            return;
        // Wine's shell reads an item's fields (a root item's class id) whatever its count says, so
        // the list is followed by zeros the shell may read; the library's own results are checked.
        bytes.resize(end);
        bytes.resize(end + 32, 0);
        GuardedBlock block(bytes);
        ITEMIDLIST* list = reinterpret_cast<ITEMIDLIST*>(block.Data());
        CVyString path = pidl.GetText(list);
        ASSERT_LT(wcsnlen(path.GetBuffer(), path.GetSize()), static_cast<size_t>(MAX_PATH));
        GuardedOut<wchar_t> type(80);
        pidl.GetTypeName(list, nullptr, type.Get());
        ASSERT_TRUE(type.GuardIntact());
        ASSERT_LT(wcsnlen(type.Get(), 80), static_cast<size_t>(80));
    });
}

namespace {

class HostileShell : public ::testing::TestWithParam<hostile::Row> {};

TEST_P(HostileShell, Seeded)
{
    GetParam().run(GetParam());
}

// Every parser of this binary, with the seed its cases come from and how many CI runs.
const hostile::Row kParsers[] = {
    {"DropBlocks", 0xD409B10Cull, 3000, DropBlocks},
    {"ClipboardTransfer", 0xD409C11Bull, 200, ClipboardTransfer},
    {"ItemIdLists", 0x1D115700ull, 3000, ItemIdLists},
    {"ShellQuestions", 0x1D115701ull, 300, ShellQuestionsAboutHostileLists},
};

INSTANTIATE_TEST_SUITE_P(Hostile, HostileShell, ::testing::ValuesIn(kParsers), hostile::RowName());

}
