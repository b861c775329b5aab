// The leak census of the system folder: registry keys, files, mappings, INI files, version
// resources and language files, each opened, used once and closed, in the sandbox of the first
// row that needs one.
#include "support/census.h"
#include "system/file.h"
#include "system/filever.h"
#include "system/inifile.h"
#include "system/lang.h"
#include "system/registry.h"
#include "resources/vyids.h"

namespace {

using vytest::CensusRow;

const int kCycles = 200;
const wchar_t kCensusKey[] = L"Software\\vyclass-tests\\census";

const std::wstring& Sandbox()
{
    static const std::wstring dir = vytest::SandboxDir();
    return dir;
}

std::shared_ptr<void> MakeRegistry(HWND)
{
    auto p = std::make_shared<CVyRegistry>();
    p->CreateKey(HKEY_CURRENT_USER, kCensusKey);
    p->SetValue(L"text", L"value");
    p->SetValue(L"number", 7u);
    p->GetValueCount();
    p->CloseKey();
    return p;
}

std::shared_ptr<void> MakeFile(HWND)
{
    auto p = std::make_shared<CVyFile>();
    p->Open((Sandbox() + L"file.bin").c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    p->Write("census", 6);
    p->GoBegin();
    char bytes[6] = {};
    p->Read(bytes, sizeof(bytes));
    p->Close();
    return p;
}

std::shared_ptr<void> MakeMappedFile(HWND)
{
    auto p = std::make_shared<CVyFile>();
    p->Open((Sandbox() + L"mapped.bin").c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    p->Write("census", 6);
    p->CreateMapping(PAGE_READWRITE, 4096);
    p->MapViewOfFile(FILE_MAP_WRITE);
    p->UnmapViewOfFile();
    p->Close();
    return p;
}

std::shared_ptr<void> MakeStdioFile(HWND)
{
    auto p = std::make_shared<CVyStdioFile>();
    p->Open((Sandbox() + L"stdio.txt").c_str(), L"w+");
    p->Write("line one\nline two\n");
    p->GoBegin();
    CVyStringA line;
    p->ReadLine(line);
    p->Close();
    return p;
}

std::shared_ptr<void> MakeIniFile(HWND)
{
    auto p = std::make_shared<CVyIniFile>((Sandbox() + L"census.ini").c_str());
    p->WriteKeyString(L"Census", L"text", L"value");
    p->GetKeyString(L"Census", L"text");
    p->GetKeyInt(L"Census", L"number");
    return p;
}

std::shared_ptr<void> MakeIniFileA(HWND)
{
    auto p = std::make_shared<CVyIniFileA>((Sandbox() + L"censusa.ini").c_str());
    p->WriteKeyString("Census", "text", "value");
    p->GetKeyString("Census", "text");
    return p;
}

std::shared_ptr<void> MakeFileVer(HWND)
{
    auto p = std::make_shared<CVyFileVer>();
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(::GetModuleHandleW(L"vyclass.dll"), path, MAX_PATH);
    p->SetFile(path);
    p->GetVerInfo();
    p->GetVer();
    return p;
}

// A language of its own, read from a file in the sandbox; the library's g_Lang stays as it was.
std::shared_ptr<void> MakeLang(HWND)
{
    static const std::wstring path = [] {
        std::wstring file = Sandbox() + L"de.lng";
        vytest::WriteAll(file, "[String]\r\n32015=Kopieren\r\n");
        return file;
    }();
    auto p = std::make_shared<CVyLang>();
    p->SetLangFile(path.c_str());
    p->SetLang(L"German");
    p->Load(VYID_COPY);
    p->Translate(L"Copy");
    return p;
}

const CensusRow kRows[] = {
    {"Registry", MakeRegistry, kCycles, nullptr},
    {"File", MakeFile, kCycles, nullptr},
    {"MappedFile", MakeMappedFile, kCycles, nullptr},
    {"StdioFile", MakeStdioFile, kCycles, nullptr},
    {"IniFile", MakeIniFile, kCycles, nullptr},
    {"IniFileA", MakeIniFileA, kCycles, nullptr},
    {"FileVer", MakeFileVer, kCycles, nullptr},
    {"Lang", MakeLang, kCycles, nullptr},
};

CENSUS_TABLE(kRows, vytest::HiddenParent);

}
