// vyclass demo host: a form with a menu, a group of buttons and a modal dialog, whose texts follow
// the language chosen from the Language menu.
//   vydemo.exe [--lang NAME] [--dialog] [--grid] [--tip] [--about] [--switch NAME] [--textcontrols] [--list]
//              [--screenshot FILE]
//     --lang NAME        starts in that language: English, German or Chinese(Simplified) (en, de, chs)
//     --dialog           opens the settings dialog once the form is shown
//     --grid             opens the data grid window once the form is shown
//     --tip              with --screenshot: points at the icon button so that its tooltip shows
//     --about            with --screenshot: opens the About window (the embedded browser's page)
//     --switch NAME      with --screenshot: picks that language from the Language menu once shown
//     --textcontrols     shows the edit, link, combo and rich edit controls in a form of their own
//     --list             opens the list page with its popup menu once the form is shown
//     --screenshot FILE  once shown, saves the main window (the dialog when open) as a BMP and exits
#include "demoform.h"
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
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        if (wcscmp(argv[i], L"--screenshot") == 0 && i + 1 < argc)
            form.m_pszShotFile = argv[++i];
        else if (wcscmp(argv[i], L"--lang") == 0 && i + 1 < argc)
            form.SelectLanguage(FindDemoLanguage(argv[++i]));
        else if (wcscmp(argv[i], L"--switch") == 0 && i + 1 < argc)
            form.m_nShotSwitchLang = FindDemoLanguage(argv[++i]);
        else if (wcscmp(argv[i], L"--dialog") == 0)
            form.m_bShotDialog = true;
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
    if (form.m_pszShotFile)
        form.StartShot();
    else if (form.m_bShotDialog)
        form.OpenDialog();
    else if (form.m_bShotList)
        form.SendMessageW(WM_COMMAND, ID_DEMO_PLAYLIST, 0);
    else if (form.m_bShotGrid)
        form.SendMessageW(WM_COMMAND, ID_DEMO_GRID, 0);
    int rc = app.MessageLoop();
    ::LocalFree(argv);
    return rc;
}
