// vyclass demo host: a tour of the library in one window, tabs over its pages, with a menu and a modal
// dialog, whose texts follow the language chosen from the Language menu.
//   vydemo.exe [--lang NAME] [--dialog] [--controls] [--grid] [--tip] [--about] [--switch NAME]
//              [--textcontrols] [--list] [--files] [--screenshot FILE] [--tour PREFIX]
//     --lang NAME        starts in that language: English, German or Chinese(Simplified) (en, de, chs)
//     --dialog           opens the settings dialog once the form is shown
//     --controls         shows the controls page (File > Tools) once shown; --tip then points at its toolbar
//     --grid             shows the data grid page once the form is shown
//     --tip              with --screenshot: points at the icon button so that its tooltip shows
//     --about            with --screenshot: opens the About window (the embedded browser's page)
//     --switch NAME      with --screenshot: picks that language from the Language menu once shown
//     --textcontrols     shows the edit, link, combo and rich edit controls in a form of their own
//     --list             shows the list page with its popup menu once the form is shown
//     --files            shows the file browser: folder tree and file list, in a form of its own
//     --screenshot FILE  once shown, saves the main window (the dialog when open) as a BMP and exits
//     --tour PREFIX      once shown, saves PREFIX-NAME.bmp of every page and of the About window, then exits
#include "demoform.h"
#include "filespage.h"
#include "textcontrols.h"

#include <cwchar>

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    CVyWinApp app;
    if (!app.InitInst(hInst))
        return 1;
    g_ModuleMan.Add(&g_App);

    CDemoForm form;
    bool bTextControls = false;
    bool bFiles = false;
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        if (wcscmp(argv[i], L"--screenshot") == 0 && i + 1 < argc)
            form.m_pszShotFile = argv[++i];
        else if (wcscmp(argv[i], L"--tour") == 0 && i + 1 < argc)
            form.m_pszTourPrefix = argv[++i];
        else if (wcscmp(argv[i], L"--lang") == 0 && i + 1 < argc)
            form.SelectLanguage(FindDemoLanguage(argv[++i]));
        else if (wcscmp(argv[i], L"--switch") == 0 && i + 1 < argc)
            form.m_nShotSwitchLang = FindDemoLanguage(argv[++i]);
        else if (wcscmp(argv[i], L"--dialog") == 0)
            form.m_bShotDialog = true;
        else if (wcscmp(argv[i], L"--controls") == 0)
            form.m_bShotControls = true;
        else if (wcscmp(argv[i], L"--grid") == 0)
            form.m_bShotGrid = true;
        else if (wcscmp(argv[i], L"--tip") == 0)
            form.m_bShotTip = true;
        else if (wcscmp(argv[i], L"--about") == 0)
            form.m_bShotAbout = true;
        else if (wcscmp(argv[i], L"--textcontrols") == 0)
            bTextControls = true;
        else if (wcscmp(argv[i], L"--list") == 0)
            form.m_bShotList = true;
        else if (wcscmp(argv[i], L"--files") == 0)
            bFiles = true;
    }
    if (bFiles) {
        int rc = RunFilesDemo(app, nShow, form.m_pszShotFile);
        ::LocalFree(argv);
        return rc;
    }
    if (bTextControls) {
        int rc = RunTextControlsDemo(app, nShow, form.m_pszShotFile);
        ::LocalFree(argv);
        return rc;
    }

    if (!form.CreateMain(nShow))
        return 1;

    form.Build();
    form.Update();
    if (form.m_pszShotFile || form.m_pszTourPrefix)
        form.StartShot();
    else if (form.m_bShotDialog)
        form.OpenDialog();
    else if (form.m_bShotList)
        form.SendMessageW(WM_COMMAND, ID_DEMO_PLAYLIST, 0);
    else if (form.m_bShotGrid)
        form.SendMessageW(WM_COMMAND, ID_DEMO_GRID, 0);
    else if (form.m_bShotControls)
        form.SendMessageW(WM_COMMAND, ID_DEMO_TOOLS, 0);
    int rc = app.MessageLoop();
    ::LocalFree(argv);
    return rc;
}
