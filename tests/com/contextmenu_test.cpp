/*
 * Drives a CVyContextMenu directly, in the order a shell would: Initialize with a data object,
 * QueryContextMenu on a popup menu, then InvokeCommand with a command offset. Selections come
 * either from hand-made CF_HDROP blocks or from the shell's own data object for real files in a
 * sandbox. Where a command runs, a FolderDialogAnswer on the same thread answers the folder
 * dialog, and the tests then look at the files on disk or at the caught error. The stored list is
 * read straight from m_pszFiles.
 */
#include "vyclass.h"
#include "support/reportcatcher.h"
#include "support/vytest.h"
#include "com/comtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stored list as its entries; an empty vector for no list.
std::vector<std::wstring> Entries(const wchar_t* pszList)
{
    std::vector<std::wstring> entries;
    // Each step skips one entry and its terminator, and the empty entry ends the walk: a\0b\0\0
    // gives a, then b, then stops. A null list gives no entries.
    for (const wchar_t* p = pszList; p && *p; p += wcslen(p) + 1) entries.push_back(p);
    return entries;
}

std::wstring MenuText(HMENU hMenu, UINT pos)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(hMenu, pos, text, 128, MF_BYPOSITION);
    return text;
}

bool IsSeparator(HMENU hMenu, UINT pos)
{
    return (::GetMenuState(hMenu, pos, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// The command as the shell invokes it, for a menu of the given window.
HRESULT Invoke(CVyContextMenu& menu, LPCSTR lpVerb, HWND hOwner)
{
    CMINVOKECOMMANDINFO ici = {};
    ici.cbSize = sizeof(ici);
    ici.hwnd = hOwner;
    ici.lpVerb = lpVerb;
    ici.nShow = SW_SHOWNORMAL;
    return menu.InvokeCommand(&ici);
}

// A command offset travels in the verb pointer itself with the upper bits zero, which is how it is
// told apart from a pointer to a verb's name.
LPCSTR Verb(UINT uOffset)
{
    return MAKEINTRESOURCEA(uOffset);
}

std::wstring WithoutSlash(std::wstring path)
{
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ContextMenu : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so OLE is initialised before the
    // menu exists and stays so until the menu is gone.
    comtest::Apartment m_apartment;
    vytest::HiddenParent m_owner;
    CVyContextMenu m_menu;
};

// Two files and a folder with a file in src\ and an empty dest\ in the test's sandbox.
class ContextMenuFiles : public ContextMenu {
protected:
    void SetUp() override
    {
        m_dir = vytest::SandboxDir();
        m_src = m_dir + L"src\\";
        m_dest = m_dir + L"dest\\";
        ASSERT_TRUE(::CreateDirectoryW(m_src.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((m_src + L"sub").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(m_dest.c_str(), nullptr));
        vytest::WriteAll(m_src + L"a.txt", "alpha");
        vytest::WriteAll(m_src + L"b.txt", "beta");
        vytest::WriteAll(m_src + L"sub\\c.txt", "gamma");
    }

    // The shell's selection of these items of src\, given to the extension.
    void Select(const std::vector<std::wstring>& names)
    {
        // The helper returns null unless every name could be parsed, so a partial selection does
        // not get through.
        IDataObject* pData = comtest::ShellDataObject(WithoutSlash(m_src), names);
        ASSERT_NE(nullptr, pData);
        EXPECT_EQ(S_OK, m_menu.Initialize(nullptr, pData, nullptr));
        // The data object is let go before the list is read, so the menu must hold the paths by
        // itself.
        pData->Release();
        ASSERT_EQ(names.size(), Entries(m_menu.m_pszFiles).size());
    }

    std::wstring m_dir, m_src, m_dest;
};

}

TEST_F(ContextMenu, QueryInterfaceGivesEachInterfaceOfOneObject)
{
    CVyContextMenu* pMenu = new CVyContextMenu;
    IContextMenu* pCm = nullptr;
    IShellExtInit* pInit = nullptr;
    ASSERT_EQ(S_OK, pMenu->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&pCm)));
    ASSERT_EQ(S_OK, pCm->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&pInit)));
    EXPECT_EQ(static_cast<IShellExtInit*>(pMenu), pInit);
    // One reference from creation and one from each of the two successful QueryInterface calls.
    EXPECT_EQ(3u, pMenu->m_cRef);
    // Starts non-null, so the check below proves that the refusal cleared the pointer.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pInit->QueryInterface(IID_IDispatch, &pv));
    EXPECT_EQ(nullptr, pv);
    pInit->Release();
    pCm->Release();
    EXPECT_EQ(0u, pMenu->Release());
}

TEST_F(ContextMenu, InsertsSeparatorCommandsSeparatorAtThePosition)
{
    HMENU hMenu = ::CreatePopupMenu();
    // The host items get ids 10 to 15. Position 5 is where id 15 stands, and four insertions push
    // it to 5 + 4 = 9.
    for (UINT i = 0; i < 6; ++i) ::AppendMenuW(hMenu, MF_STRING, 10 + i, L"host item");
    HRESULT hr = m_menu.QueryContextMenu(hMenu, 5, 100, 200, CMF_NORMAL);
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_NULL, 3), hr);
    ASSERT_EQ(10, ::GetMenuItemCount(hMenu));
    EXPECT_TRUE(IsSeparator(hMenu, 5));
    // An id is the first id plus the command's offset. Copy is offset 1 and Move is offset 2, so
    // no item gets id 100 itself.
    EXPECT_EQ(101u, ::GetMenuItemID(hMenu, 6));
    EXPECT_EQ(L"Veltar's Copy To...", MenuText(hMenu, 6));
    EXPECT_EQ(102u, ::GetMenuItemID(hMenu, 7));
    EXPECT_EQ(L"Veltar's Move To...", MenuText(hMenu, 7));
    EXPECT_TRUE(IsSeparator(hMenu, 8));
    EXPECT_EQ(15u, ::GetMenuItemID(hMenu, 9));
    ::DestroyMenu(hMenu);
}

// Position -1 appends; the items after the first must not wrap around to the top.
TEST_F(ContextMenu, AppendPositionPutsEverythingAtTheEnd)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuW(hMenu, MF_STRING, 10, L"host item");
    m_menu.QueryContextMenu(hMenu, static_cast<UINT>(-1), 100, 200, CMF_NORMAL);
    ASSERT_EQ(5, ::GetMenuItemCount(hMenu));
    EXPECT_EQ(10u, ::GetMenuItemID(hMenu, 0));
    EXPECT_TRUE(IsSeparator(hMenu, 1));
    EXPECT_EQ(101u, ::GetMenuItemID(hMenu, 2));
    EXPECT_EQ(102u, ::GetMenuItemID(hMenu, 3));
    EXPECT_TRUE(IsSeparator(hMenu, 4));
    ::DestroyMenu(hMenu);
}

// Nothing beyond idCmdLast, nothing for a default-only menu.
TEST_F(ContextMenu, AddsOnlyWhatTheRangeAndFlagsAllow)
{
    // The field used is the expected code of the HRESULT, added the number of new items with their
    // separators, and lastId the id of the last command.
    struct Case { UINT idFirst, idLast, uFlags; UINT used; int added; UINT lastId; };
    // With 100 to 101 only offset 1 fits: Copy goes in with two separators, and the code is 1 + 1
    // = 2. With 100 to 100 no command fits, so no separators may appear either. The row near the
    // top of the UINT range expects Move at 0xFFFFFFF0 + 2.
    const Case cases[] = {
        {100, 200, CMF_NORMAL, 3, 4, 102},
        {100, 102, CMF_NORMAL, 3, 4, 102},
        {100, 101, CMF_NORMAL, 2, 3, 101},
        {100, 100, CMF_NORMAL, 0, 0, 0},
        {100, 50, CMF_NORMAL, 0, 0, 0},
        {0xFFFFFFF0u, 0xFFFFFFFFu, CMF_NORMAL, 3, 4, 0xFFFFFFF2u},
        {100, 200, CMF_DEFAULTONLY, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HMENU hMenu = ::CreatePopupMenu();
        HRESULT hr = m_menu.QueryContextMenu(hMenu, 0, c.idFirst, c.idLast, c.uFlags);
        EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_NULL, c.used), hr) << c.idFirst << ".." << c.idLast;
        EXPECT_EQ(c.added, ::GetMenuItemCount(hMenu)) << c.idFirst << ".." << c.idLast;
        if (c.added) {
            // The trailing separator is at added - 1, so the last command is at added - 2:
            // position 2 of four items is Move, position 1 of three is Copy.
            EXPECT_EQ(c.lastId, ::GetMenuItemID(hMenu, c.added - 2));
        }
        ::DestroyMenu(hMenu);
    }
    EXPECT_EQ(E_INVALIDARG, m_menu.QueryContextMenu(nullptr, 0, 100, 200, CMF_NORMAL));
}

TEST_F(ContextMenu, CommandStringsGiveHelpTextsOnly)
{
    wchar_t wide[10];
    // The filler leaves no terminator in the buffer, so the comparison holds only if the call
    // writes one. Ten characters leave room for nine of the text, which cuts it to "Move to t".
    wmemset(wide, L'#', 10);
    EXPECT_EQ(S_OK, m_menu.GetCommandString(2, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(wide), 10));
    EXPECT_STREQ(L"Move to t", wide);
    char narrow[64] = {};
    EXPECT_EQ(S_OK, m_menu.GetCommandString(1, GCS_HELPTEXTA, nullptr, narrow, 64));
    EXPECT_STREQ("Copy to the Selected Destination", narrow);

    struct Case { UINT_PTR idCmd; UINT uFlags; HRESULT hr; };
    // Offsets 0 and 3 lie just outside the two commands. Validation answers S_OK or S_FALSE by
    // offset, while a request for a verb name is refused even for a valid command.
    const Case cases[] = {
        {0, GCS_HELPTEXTW, E_NOTIMPL}, {3, GCS_HELPTEXTA, E_NOTIMPL},
        {1, GCS_VERBA, E_NOTIMPL},     {2, GCS_VERBW, E_NOTIMPL},
        {1, GCS_VALIDATEW, S_OK},      {3, GCS_VALIDATEA, S_FALSE},
        {1, 0x100, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // Preset text shows that a call which supplies no help text leaves the caller's buffer
        // alone.
        char buffer[16] = "untouched";
        EXPECT_EQ(c.hr, m_menu.GetCommandString(c.idCmd, c.uFlags, nullptr, buffer, 16))
            << c.idCmd << "/" << c.uFlags;
        EXPECT_STREQ("untouched", buffer);
    }
    EXPECT_EQ(E_INVALIDARG, m_menu.GetCommandString(1, GCS_HELPTEXTW, nullptr, nullptr, 16));
    EXPECT_EQ(E_INVALIDARG, m_menu.GetCommandString(1, GCS_HELPTEXTA, nullptr, narrow, 0));
}

TEST_F(ContextMenu, ReadsWideAndNarrowSelections)
{
    const std::vector<std::wstring> paths = {L"C:\\one\\first file.txt", L"C:\\two.dat"};
    // The narrow round runs on the same menu, so its list must replace the wide one and come out
    // as the same wide paths.
    for (bool bWide : {true, false}) {
        comtest::HDropData data(comtest::DropBlock(paths, bWide));
        EXPECT_EQ(S_OK, m_menu.Initialize(nullptr, &data, nullptr));
        EXPECT_EQ(paths, Entries(m_menu.m_pszFiles)) << bWide;
        // The entries take 21 + 1 and 10 + 1 characters, so the closing empty entry is expected at
        // index 33.
        const wchar_t* pEnd = m_menu.m_pszFiles + paths[0].size() + 1 + paths[1].size() + 1;
        EXPECT_EQ(L'\0', *pEnd);
    }
}

TEST_F(ContextMenu, MalformedDropBlocksAreRefused)
{
    DROPFILES df = {};
    df.fWide = TRUE;
    const std::string header(reinterpret_cast<const char*>(&df), sizeof(df));
    auto withOffset = [](std::string block, DWORD offset) {
        // The offset of the path list, pFiles, is the first member of DROPFILES, so overwriting
        // the first bytes of the block changes just that.
        memcpy(&block[0], &offset, sizeof(offset));
        return block;
    };
    std::string wideOk = comtest::DropBlock({L"C:\\x.txt"}, true);
    // The 8-bit block ends in two zero bytes, one closing the path and one closing the list.
    // Cutting one leaves a list without its end, and cutting both leaves the path itself open.
    std::string narrowOk = comtest::DropBlock({L"C:\\x.txt"}, false);
    struct Case { const char* name; std::string block; };
    const Case cases[] = {
        {"shorter than the header", header.substr(0, 8)},
        {"offset beyond the block", withOffset(wideOk, 4096)},
        {"offset at the end", withOffset(wideOk, static_cast<DWORD>(wideOk.size()))},
        {"offset inside the header", withOffset(wideOk, 4)},
        {"wide list without terminators", wideOk.substr(0, wideOk.size() - 4) + "x\0y\0"},
        {"wide list without the closing empty entry", wideOk.substr(0, wideOk.size() - 2)},
        {"wide list of an odd byte", header + std::string(1, '\0')},
        {"narrow list without terminators", narrowOk.substr(0, narrowOk.size() - 2) + "xyz"},
        {"narrow list without the closing empty entry", narrowOk.substr(0, narrowOk.size() - 1)},
        {"empty list", header + std::string(2, '\0')},
    };
    for (const Case& c : cases) {
        // A good list is loaded before each bad block, so a null list afterwards shows that the
        // old selection was dropped and not kept.
        comtest::HDropData good(wideOk);
        m_menu.Initialize(nullptr, &good, nullptr);
        ASSERT_NE(nullptr, m_menu.m_pszFiles);
        comtest::HDropData bad(c.block);
        // The refusal does not show in the result, which is still S_OK. Only the missing list
        // tells.
        EXPECT_EQ(S_OK, m_menu.Initialize(nullptr, &bad, nullptr)) << c.name;
        EXPECT_EQ(nullptr, m_menu.m_pszFiles) << c.name;
    }
}

TEST_F(ContextMenu, CopiesOwnTheirOwnList)
{
    comtest::HDropData data(comtest::DropBlock({L"C:\\a", L"C:\\b"}, true));
    m_menu.Initialize(nullptr, &data, nullptr);
    {
        CVyContextMenu copy(m_menu);
        EXPECT_NE(m_menu.m_pszFiles, copy.m_pszFiles);
        EXPECT_EQ(Entries(m_menu.m_pszFiles), Entries(copy.m_pszFiles));
        EXPECT_EQ(1u, copy.m_cRef);
        CVyContextMenu assigned;
        // Raises the count to 2 before the assignment. If the source's count were copied along
        // with the list, the check below would see 1.
        assigned.AddRef();
        assigned = m_menu;
        EXPECT_NE(m_menu.m_pszFiles, assigned.m_pszFiles);
        EXPECT_EQ(Entries(m_menu.m_pszFiles), Entries(assigned.m_pszFiles));
        EXPECT_EQ(2u, assigned.m_cRef);
    }
    // Both copies are destroyed by now, so a list shared with either of them would no longer be
    // valid here.
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\a", L"C:\\b"}), Entries(m_menu.m_pszFiles));
}

// None of these may reach the folder dialog.
TEST_F(ContextMenu, InvokeRefusesOtherVerbsAndAnEmptySelection)
{
    // No dialog is expected, but if one came up this would cancel it instead of leaving the test
    // waiting, and m_nShown would count it.
    comtest::FolderDialogAnswer cancel(L"");
    // The verb is valid here, so the failure comes from having no selection yet.
    EXPECT_EQ(E_FAIL, Invoke(m_menu, Verb(1), m_owner));
    comtest::HDropData data(comtest::DropBlock({L"C:\\a"}, true));
    m_menu.Initialize(nullptr, &data, nullptr);
    // A verb passed by name is a real address, unlike the small offsets from Verb().
    static const char kNamedVerb[] = "copy";
    for (LPCSTR lpVerb : {Verb(0), Verb(3), kNamedVerb})
        EXPECT_EQ(E_FAIL, Invoke(m_menu, lpVerb, m_owner));
    EXPECT_EQ(E_INVALIDARG, m_menu.InvokeCommand(nullptr));
    EXPECT_EQ(0, cancel.m_nShown);
}

TEST_F(ContextMenuFiles, CopyPutsTheFilesIntoTheChosenFolder)
{
    Select({L"a.txt", L"b.txt"});
    // The answer hooks this thread's messages, so it has to be alive while InvokeCommand runs the
    // dialog.
    comtest::FolderDialogAnswer answer(WithoutSlash(m_dest));
    EXPECT_EQ(S_OK, Invoke(m_menu, Verb(1), m_owner));
    EXPECT_EQ(1, answer.m_nShown);
    // m_title joins the text of all the dialog's statics, so the prompt is searched for and not
    // compared whole.
    EXPECT_NE(std::wstring::npos, answer.m_title.find(L"Please select the Destination"));
    EXPECT_EQ("alpha", vytest::ReadAll(m_dest + L"a.txt"));
    EXPECT_EQ("beta", vytest::ReadAll(m_dest + L"b.txt"));
    EXPECT_TRUE(Exists(m_src + L"a.txt"));
    EXPECT_TRUE(Exists(m_src + L"b.txt"));
}

// Wine's shell refuses to move several plain files into one folder (it cancels unless a folder is
// among them), which Windows does: the selection holds a folder.
TEST_F(ContextMenuFiles, MoveTakesTheItemsAway)
{
    Select({L"a.txt", L"sub"});
    comtest::FolderDialogAnswer answer(WithoutSlash(m_dest));
    EXPECT_EQ(S_OK, Invoke(m_menu, Verb(2), m_owner));
    EXPECT_EQ(1, answer.m_nShown);
    EXPECT_EQ("alpha", vytest::ReadAll(m_dest + L"a.txt"));
    EXPECT_EQ("gamma", vytest::ReadAll(m_dest + L"sub\\c.txt"));
    EXPECT_FALSE(Exists(m_src + L"a.txt"));
    EXPECT_FALSE(Exists(m_src + L"sub"));
    // Not selected, so it must stay behind.
    EXPECT_TRUE(Exists(m_src + L"b.txt"));
}

TEST_F(ContextMenuFiles, CancelledChoiceRunsNoOperation)
{
    Select({L"a.txt"});
    comtest::FolderDialogAnswer cancel(L"");
    // Cancelling is no failure: the command still returns S_OK, and only the untouched files show
    // that nothing ran.
    EXPECT_EQ(S_OK, Invoke(m_menu, Verb(2), m_owner));
    EXPECT_EQ(1, cancel.m_nShown);
    EXPECT_TRUE(Exists(m_src + L"a.txt"));
    EXPECT_FALSE(Exists(m_dest + L"a.txt"));
}

TEST_F(ContextMenuFiles, FailedOperationShowsTheSystemText)
{
    // A hand-made block can name a file that does not exist, so the selection is accepted and the
    // failure comes when the copy runs.
    comtest::HDropData missing(comtest::DropBlock({m_src + L"missing.txt"}, true));
    m_menu.Initialize(nullptr, &missing, nullptr);
    vytest::MsgBoxCatcher boxes;
    comtest::FolderDialogAnswer answer(WithoutSlash(m_dest));
    EXPECT_EQ(S_OK, Invoke(m_menu, Verb(1), m_owner));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(L"Oops! Error", boxes.Last().caption);
    EXPECT_EQ(m_owner.hwnd(), boxes.Last().hOwner);
    // The wording belongs to the system and can differ by language, so only its presence is
    // checked.
    EXPECT_FALSE(boxes.Last().text.empty());
}

TEST_F(ContextMenuFiles, FailedOperationGoesToTheHostsReporterWithItsOwner)
{
    comtest::HDropData missing(comtest::DropBlock({m_src + L"missing.txt"}, true));
    m_menu.Initialize(nullptr, &missing, nullptr);
    vytest::MsgBoxCatcher boxes;
    // With this catcher alive the same failure must arrive as one report and no message box, with
    // the caption and owner unchanged.
    vytest::ReportCatcher reports;
    comtest::FolderDialogAnswer answer(WithoutSlash(m_dest));
    EXPECT_EQ(S_OK, Invoke(m_menu, Verb(1), m_owner));
    EXPECT_EQ(0u, boxes.Count());
    ASSERT_EQ(1u, reports.Count());
    EXPECT_EQ(L"Oops! Error", reports.Last().caption);
    EXPECT_EQ(m_owner.hwnd(), reports.Last().hOwner);
    EXPECT_FALSE(reports.Last().text.empty());
}
