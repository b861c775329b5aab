// Error reports: a host's reporter receives every report of the library instead of a box, with
// GetLastError as the failing call left it; the library's own box is owned by the active window and
// speaks the current language.
#include "system/report.h"

#include "vyclass.h"

#include "support/reportcatcher.h"
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ReportTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_Lang.SetLang(L"English");
        g_Lang.SetLangFile(L"");
    }
};

struct FailingCall {
    const char* name;
    std::function<void()> run;
    const wchar_t* text;        // the last report's whole text, or its first line
    size_t count;               // reports the call makes
    bool bLast;                 // the report is the call's last step, so GetLastError stays its error
};

// A toolbar whose buttons' images cannot have the size asked for: the image list fails first, and
// Build goes on with its tooltip.
void ToolbarWithoutImages()
{
    vytest::HiddenParent parent;
    TOOLBAR_CREATE tc;
    tc.hParent = parent;
    tc.cxImage = -5;
    tc.cyImage = -5;
    CVyToolbar bar;
    if (bar.Create(&tc))
        bar.Build();
    bar.Destroy();
}

HWND GoneWindow()
{
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(hWnd);
    return hWnd;
}

const FailingCall kFailingCalls[] = {
    {"SetID",
     [] {
         CVyWnd unbound;
         unbound.SetID(5);
     },
     L"cannot set WndID", 1, true},
    {"GetTextFace",
     [] {
         CVyDC none;
         wchar_t face[LF_FACESIZE];
         none.GetTextFaceW(face);
     },
     L"unable to GetTextFace", 1, true},
    {"ImageList",
     [] {
         CVyImageList il;
         il.Create(g_vyClass.hInst, -5, -5, ILC_COLOR32, 0, 0);
     },
     L"cannot create image list", 1, true},
    {"Toolbar", ToolbarWithoutImages, L"unable to create imagelist for toolbar", 2, false},
    {"StatusBar",
     [] {
         STATUSBAR_CREATE sc;
         sc.hParent = GoneWindow();
         CVyStatusbar bar;
         bar.Create(&sc);
     },
     L"cannot create status bar", 1, true},
    {"CreateFolder",
     [] {
         CVyFileSys fs;
         fs.CreateFolder(L"relative\\folder");
     },
     L"create folder error: ERROR_BAD_PATHNAME", 1, true},
    {"EnumValue",
     [] {
         CVyRegistry reg;
         wchar_t name[CVyRegistry::ENUM_NAME_CHARS];
         reg.EnumValue(name, REG_SZ, nullptr, 0);
     },
     L"error: key is closed", 1, true},
};

std::wstring FirstLine(const std::wstring& text)
{
    return text.substr(0, text.find(L'\r'));
}

TEST_F(ReportTest, HostReporterReceivesEachReportAndNoBoxAppears)
{
    for (const FailingCall& call : kFailingCalls) {
        vytest::MsgBoxCatcher boxes;
        vytest::ReportCatcher reporter;
        call.run();
        DWORD dwAfter = ::GetLastError();
        EXPECT_EQ(0u, boxes.Count()) << call.name;
        ASSERT_EQ(call.count, reporter.Count()) << call.name;
        const vytest::Report& r = reporter.Last();
        EXPECT_EQ(call.text, FirstLine(r.text)) << call.name;
        EXPECT_EQ(r.dwError, r.dwErrorSeen) << call.name;
        if (call.bLast) {
            EXPECT_EQ(r.dwError, dwAfter) << call.name << ": GetLastError after the report";
        }
    }
}

TEST_F(ReportTest, SetIdKeepsTheFailingCallsErrorThroughTheReport)
{
    vytest::ReportCatcher reporter;
    CVyWnd unbound;
    EXPECT_FALSE(unbound.SetID(5));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), ::GetLastError());
    ASSERT_EQ(1u, reporter.Count());
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), reporter.All()[0].dwError);
    EXPECT_EQ(L"cannot set WndID\r\r ErrCode=1400\r IDPrev=0\r ID=5", reporter.All()[0].text);
}

TEST_F(ReportTest, DefaultBoxIsOwnedByTheActiveWindowAndKeepsTheError)
{
    CVyForm form;
    FORM_CREATE fc;
    fc.cx = 200;
    fc.cy = 100;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.nCmdShow = SW_SHOW;
    HWND hForm = form.Create(&fc);
    ASSERT_TRUE(hForm);
    ::SetActiveWindow(hForm);
    ASSERT_EQ(hForm, ::GetActiveWindow());

    vytest::MsgBoxCatcher boxes;
    ::SetLastError(ERROR_ACCESS_DENIED);
    vy_ReportError(L"cannot create status bar");
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), ::GetLastError());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(hForm, boxes.Last().hOwner);
    EXPECT_EQ(L"cannot create status bar", boxes.Last().text);
    ::DestroyWindow(hForm);
}

// A box ends with an error code of its own: the failing call's is given back after it.
TEST_F(ReportTest, DefaultBoxLeavesTheFailingCallsError)
{
    vytest::MsgBoxCatcher boxes;
    CVyWnd unbound;
    EXPECT_FALSE(unbound.SetID(5));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), ::GetLastError());
    EXPECT_EQ(1u, boxes.Count());
}

TEST_F(ReportTest, RestoringTheLibrarysOwnReporterShowsTheBoxAgain)
{
    {
        vytest::ReportCatcher reporter;
    }
    vytest::MsgBoxCatcher boxes;
    vy_ReportError(L"error: key is closed");
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_EQ(nullptr, vy_SetErrorReporter(nullptr, nullptr));
}

// The shipped language files translate the reports; a translation that would take other arguments
// than the English is not used.
TEST_F(ReportTest, ReportsSpeakTheCurrentLanguage)
{
    std::wstring dir = vytest::SandboxDir();
    vytest::WriteAll(dir + L"de.ini",
                     "[String]\ncannot create status bar=Statusleiste kann nicht erstellt werden\n"
                     "cannot set WndID=Fenster-ID kann nicht gesetzt werden\n"
                     "create folder error: %s=Ordnerfehler %d\n"
                     "Oops! Error=Hoppla! Fehler\n");
    g_Lang.SetLangFile((dir + L"de.ini").c_str());
    ASSERT_TRUE(g_Lang.SetLang(L"German"));

    vytest::ReportCatcher reporter;
    vy_ReportError(L"cannot create status bar");
    CVyWnd unbound;
    unbound.SetID(5);
    vy_ReportError(L"create folder error: %s", L"X");
    vy_ReportErrorTo(nullptr, L"Oops! Error", MB_ICONERROR, L"system text");
    ASSERT_EQ(4u, reporter.Count());
    EXPECT_EQ(L"Statusleiste kann nicht erstellt werden", reporter.All()[0].text);
    EXPECT_EQ(L"Fenster-ID kann nicht gesetzt werden\r\r ErrCode=1400\r IDPrev=0\r ID=5",
              reporter.All()[1].text);
    EXPECT_EQ(L"create folder error: X", reporter.All()[2].text);
    EXPECT_EQ(L"Hoppla! Fehler", reporter.All()[3].caption);
    EXPECT_EQ(L"system text", reporter.All()[3].text);
}

TEST_F(ReportTest, ShippedFilesTranslateEveryReport)
{
    const wchar_t* const kReports[] = {
        L"cannot set WndID", L"Shell_TrayWnd doesn't exist", L"could not find riched20.dll.",
        L"unable to GetTextFace", L"cannot create image list", L"can't get small system icons.",
        L"can't get big system icons.", L"unable to create imagelist for toolbar", L"cannot create status bar",
        L"create folder error: %s", L"error: key is closed", L"Oops! Error",
    };
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir = dir.substr(0, dir.rfind(L'\\') + 1) + L"lang\\";
    struct Language { const wchar_t* file; const wchar_t* name; } languages[] = {
        {L"de.ini", L"German"}, {L"chs.ini", L"Chinese(Simplified)"},
    };
    for (const Language& lang : languages) {
        g_Lang.SetLangFile((dir + lang.file).c_str());
        ASSERT_TRUE(g_Lang.SetLang(lang.name));
        for (const wchar_t* english : kReports)
            EXPECT_NE(std::wstring(english), g_Lang.Translate(english)) << lang.file;
    }
}

}
