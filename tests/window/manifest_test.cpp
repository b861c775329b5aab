/*
 * Checks the application manifest embedded in this program and in the programs lying in its
 * folder, by searching the raw resource text for the settings the project relies on. For the
 * running process it also asks the activation context and the loaded comctl32.dll whether the
 * manifest took effect. The other programs are only opened as data files, so their check covers
 * the text alone.
 */
#include "core/vydefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The manifest text a module carries as resource 1 of RT_MANIFEST; empty when it has none.
std::string ManifestOf(HMODULE hModule)
{
    HRSRC hRes = FindResourceW(hModule, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!hRes)
        return std::string();
    HGLOBAL hData = LoadResource(hModule, hRes);
    const char* text = hData ? static_cast<const char*>(LockResource(hData)) : nullptr;
    // Resource data carries no terminating null, so the length comes from SizeofResource. The
    // returned string is a copy and stays valid after FreeLibrary.
    return text ? std::string(text, SizeofResource(hModule, hRes)) : std::string();
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {0};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Every program the build put beside this one.
std::vector<std::wstring> ProgramsBeside()
{
    std::vector<std::wstring> programs;
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW((ProgramFolder() + L"*.exe").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return programs;
    // FindFirstFileW has already delivered the first match, so it is stored before the next one is
    // asked for.
    do {
        programs.push_back(fd.cFileName);
    } while (FindNextFileW(hFind, &fd));
    FindClose(hFind);
    return programs;
}

void ExpectProjectManifest(const std::string& manifest, const std::wstring& program)
{
    SCOPED_TRACE(std::string(program.begin(), program.end()));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("true/pm"), std::string::npos);
}

} // namespace

TEST(Manifest, ThisProgramRunsWithCommonControls6)
{
    ExpectProjectManifest(ManifestOf(GetModuleHandleW(nullptr)), L"this program");

    // The process's activation context sends comctl32.dll to the common-controls 6 assembly, and that is
    // the copy loaded (its version resource is not telling under every system, its folder is).
    ACTCTX_SECTION_KEYED_DATA data;
    ZeroMemory(&data, sizeof(data));
    data.cbSize = sizeof(data);
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &data));
    HMODULE hComCtl = GetModuleHandleW(L"comctl32.dll");
    // Must stop here on null: GetModuleFileNameW would then return the path of the program itself.
    ASSERT_NE(hComCtl, nullptr);
    wchar_t path[MAX_PATH] = {0};
    GetModuleFileNameW(hComCtl, path, MAX_PATH);
    std::wstring lower(path);
    CharLowerW(&lower[0]);
    EXPECT_NE(lower.find(L"common-controls"), std::wstring::npos);
    EXPECT_NE(lower.find(L"_6.0."), std::wstring::npos);
}

TEST(Manifest, EveryProgramOfTheBuildCarriesIt)
{
    std::vector<std::wstring> programs = ProgramsBeside();
    ASSERT_FALSE(programs.empty());
    for (const std::wstring& name : programs) {
        if (name == L"vy_heapprobe.exe")
            continue;
        // Mapped for its resources only; no code of the other program runs.
        HMODULE hModule = LoadLibraryExW((ProgramFolder() + name).c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(hModule, nullptr) << std::string(name.begin(), name.end());
        ExpectProjectManifest(ManifestOf(hModule), name);
        FreeLibrary(hModule);
    }
}
