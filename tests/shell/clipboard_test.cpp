/*
 * Exercises CVyClipboard's file transfers in both directions. Some tests write a list of paths
 * through SetFileTransfer and read it back, either as raw clipboard bytes or through
 * GetFileTransfer; others build drop blocks by hand, malformed ones included, and check which
 * names come out. Names travel as a list string: each ends in a zero and an empty name closes the
 * list. The fixture's tests share the one system clipboard, so it is emptied after each of them.
 */
#include "shell/clipboard.h"

#include "shell/shelltest.h"
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

using vytest::ListOf;

std::wstring Str(const CVyString& s)
{
    return static_cast<const wchar_t*>(s);
}


// The names of a list string, walked as the shell would walk them.
std::vector<std::wstring> NamesOf(const CVyString& list)
{
    std::vector<std::wstring> names;
    // An empty name ends the walk, so a\0b\0\0 gives two names. A null buffer gives none.
    for (const wchar_t* p = list.GetBuffer(); p && *p; p += wcslen(p) + 1)
        names.push_back(p);
    return names;
}

std::string BlockBytes(HANDLE h)
{
    // GlobalSize may report more than was asked for when the block was allocated, which is why the
    // tests compare only the leading bytes of what this returns.
    const char* p = static_cast<const char*>(::GlobalLock(h));
    std::string bytes(p, ::GlobalSize(h));
    ::GlobalUnlock(h);
    return bytes;
}

// The caller owns the block returned. PutRaw passes it on to SetClipboardData, after which the
// system owns it; the drop block tests free theirs themselves.
HGLOBAL RawBlock(const std::string& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

// A drop block header: the list offset and whether the names are wide, then the names' bytes.
std::string DropBytes(DWORD pFiles, BOOL wide, const std::string& names)
{
    // Zeroing the header leaves the drop point and its flag at 0, so a 20-byte header can be
    // compared byte for byte.
    DROPFILES header = {};
    header.pFiles = pFiles;
    header.fWide = wide;
    return std::string(reinterpret_cast<const char*>(&header), sizeof(header)) + names;
}

std::string WideBytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// The clipboard as another program might have left it: the given blocks, nothing else.
void PutRaw(HWND hOwner, UINT format, const std::string& bytes)
{
    // A fatal assertion only leaves the function it stands in, so after a failure here the calling
    // test carries on.
    ASSERT_TRUE(::OpenClipboard(hOwner));
    ::EmptyClipboard();
    ::SetClipboardData(format, RawBlock(bytes));
    ::CloseClipboard();
}

class ClipboardTest : public ::testing::Test {
protected:
    void TearDown() override { m_clip.EmptyTransfer(m_owner); }

    vytest::HiddenParent m_owner;
    CVyClipboard m_clip;
};

}

TEST_F(ClipboardTest, CopyOfTwoPathsWritesTheDropBlockAndEffect)
{
    ASSERT_EQ(m_clip.SetFileTransfer(ListOf({L"C:\\a.txt", L"C:\\b.txt"}), DROPEFFECT_COPY, m_owner), 1);
    ASSERT_TRUE(m_clip.Open(m_owner));
    std::string drop = BlockBytes(m_clip.GetData(CF_HDROP));
    std::string effect = BlockBytes(m_clip.GetData(m_clip.RegisterFormat(L"Preferred DropEffect")));
    EXPECT_EQ(m_clip.GetDragFileCount(), 2);
    EXPECT_EQ(Str(m_clip.GetDragFile(1)), L"C:\\b.txt");
    m_clip.Close();

    // Twenty characters are two names of 8, a terminator after each, the closing zero and the
    // literal's own zero.
    std::string list = WideBytes(std::wstring(L"C:\\a.txt\0C:\\b.txt\0\0", 20));
    ASSERT_GE(drop.size(), 20 + list.size());
    EXPECT_EQ(drop.substr(0, 20), DropBytes(20, TRUE, ""));
    EXPECT_EQ(drop.substr(20, list.size()), list);
    ASSERT_GE(effect.size(), 4u);
    // DROPEFFECT_COPY is 1, stored as a little-endian DWORD.
    EXPECT_EQ(effect.substr(0, 4), std::string("\1\0\0\0", 4));
}

TEST_F(ClipboardTest, TransferRoundTripsManyAndLongNames)
{
    struct Case {
        std::vector<std::wstring> names;
        DWORD effect;
    } cases[] = {
        {{L"C:\\one.txt"}, DROPEFFECT_MOVE},
        {{L"C:\\" + std::wstring(300, L'l') + L".txt", L"C:\\short"}, DROPEFFECT_COPY},
        {std::vector<std::wstring>(), DROPEFFECT_COPY},
    };
    // Each name has 26 characters plus its digits, so the 400 names with their terminators make a
    // list of 11,890 characters.
    for (int i = 0; i < 400; ++i)
        cases[2].names.push_back(L"C:\\folder\\file number " + std::to_wstring(i) + L".dat");
    for (const Case& c : cases) {
        ASSERT_EQ(m_clip.SetFileTransfer(ListOf(c.names), c.effect, m_owner), 1);
        CVyString files;
        DWORD effect = 0;
        EXPECT_EQ(m_clip.GetFileTransfer(files, &effect, m_owner), 1);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(NamesOf(files), c.names);
        // The drop handle belongs to the clipboard data, so none may be kept once the transfer has
        // been read.
        EXPECT_EQ(m_clip.m_hDrop, (HDROP) nullptr);
    }
}

TEST_F(ClipboardTest, EmptyListSetsNothing)
{
    CVyString none;
    EXPECT_EQ(m_clip.SetFileTransfer(none, DROPEFFECT_COPY, m_owner), 0);
    CVyString files;
    // Starting from 7 shows that the effect is really set to 0 when there is nothing to read.
    DWORD effect = 7;
    EXPECT_EQ(m_clip.GetFileTransfer(files, &effect, m_owner), 0);
    EXPECT_EQ(effect, 0u);
    EXPECT_TRUE(files.IsEmpty());
}

TEST_F(ClipboardTest, EmptiedTransferHoldsNoFiles)
{
    ASSERT_EQ(m_clip.SetFileTransfer(ListOf({L"C:\\a.txt"}), DROPEFFECT_MOVE, m_owner), 1);
    EXPECT_EQ(m_clip.EmptyTransfer(m_owner), 1);
    CVyString files;
    DWORD effect = 0;
    EXPECT_EQ(m_clip.GetFileTransfer(files, &effect, m_owner), 0);
    EXPECT_EQ(effect, 0u);
}

TEST_F(ClipboardTest, ShortEffectBlockReadsAsNoEffect)
{
    UINT format = m_clip.RegisterFormat(L"Preferred DropEffect");
    // Two bytes are fewer than the DWORD an effect needs. Their value must not be taken for a
    // move.
    PutRaw(m_owner, format, std::string("\2\0", 2));
    CVyString files;
    DWORD effect = 9;
    EXPECT_EQ(m_clip.GetFileTransfer(files, &effect, m_owner), 0);
    EXPECT_EQ(effect, 0u);
}

TEST(VyClipboard, NoDropHandleHoldsNoNames)
{
    CVyClipboard clip;
    EXPECT_EQ(clip.GetDragFileCount(), 0);
    EXPECT_EQ(Str(clip.GetDragFile(0)), L"");
    CVyString all = L"stale";
    clip.GetAllDragFiles(all);
    EXPECT_TRUE(all.IsEmpty());
}

// The block's own size limits the reading. A list cut off before its closing zero gives no names
// at all: the 14 bytes of one row hold C:\a whole and the start of the second name, yet neither is
// returned.
TEST(VyClipboard, DropBlocksAreReadWithinTheirSize)
{
    const std::string kTwoWide = WideBytes(std::wstring(L"C:\\a\0C:\\bb\0\0", 13));
    // Only the ? of a long-path prefix names one file.
    const std::string kWildcards =
        WideBytes(std::wstring(L"C:\\a\\*.txt\0C:\\a\\b?.txt\0\\\\?\\C:\\a\\c.txt\0C:\\a\\d.txt\0\0", 50));
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> names;
    } cases[] = {
        {"wide list", DropBytes(20, TRUE, kTwoWide), {L"C:\\a", L"C:\\bb"}},
        {"narrow list", DropBytes(20, FALSE, std::string("C:\\n\0C:\\m\0\0", 11)), {L"C:\\n", L"C:\\m"}},
        {"empty list", DropBytes(20, TRUE, WideBytes(std::wstring(1, L'\0'))), {}},
        {"list past the block", DropBytes(20, TRUE, kTwoWide.substr(0, 14)), {}},
        {"offset past the block", DropBytes(4000, TRUE, kTwoWide), {}},
        {"offset inside the header", DropBytes(8, TRUE, kTwoWide), {}},
        {"block shorter than a header", std::string(12, '\0'), {}},
        {"wildcard names", DropBytes(20, TRUE, kWildcards), {L"\\\\?\\C:\\a\\c.txt", L"C:\\a\\d.txt"}},
        {"trailing blanks cut as a list string cuts them",
         DropBytes(20, TRUE, WideBytes(std::wstring(L"C:\\a \0C:\\b\t\0\0", 13))), {L"C:\\a", L"C:\\b"}},
        {"narrow wildcard name", DropBytes(20, FALSE, std::string("C:\\*\0C:\\m\0\0", 11)), {L"C:\\m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HGLOBAL h = RawBlock(c.bytes);
        CVyClipboard clip;
        clip.m_hDrop = static_cast<HDROP>(h);
        // The count has to leave out wildcard names just as the list does, or indexes and names
        // would drift apart.
        EXPECT_EQ(clip.GetDragFileCount(static_cast<HDROP>(h)), (int)c.names.size());
        CVyString all;
        clip.GetAllDragFiles(all);
        EXPECT_EQ(NamesOf(all), c.names);
        // Indexes start at 0, so the count itself is the first index past the end and must give an
        // empty name.
        EXPECT_EQ(Str(clip.GetDragFile((int)c.names.size())), L"");
        ::GlobalFree(h);
    }
}

TEST(VyClipboard, DroppedNameLongerThanAPathBufferComesBackWhole)
{
    // Cut at 259 characters this name would name the shorter file beside it.
    std::wstring longName = L"C:\\" + std::wstring(256, L'x') + L"yz.txt";
    // The two zeros are appended as single characters, since a literal holding them would be cut
    // at the first.
    HGLOBAL h = RawBlock(DropBytes(20, TRUE, WideBytes(longName + L'\0' + L'\0')));
    CVyClipboard clip;
    clip.m_hDrop = static_cast<HDROP>(h);
    EXPECT_EQ(Str(clip.GetDragFile(0)), longName);
    ::GlobalFree(h);
}
