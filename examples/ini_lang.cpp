// Settings kept in an INI file beside the program, and the language switched at run time from them.
#include "vyclass.h"

namespace {

// The folder of this program, with a trailing backslash.
CVyString ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = wcsrchr(path, L'\\');
    if (slash)
        slash[1] = 0;
    return CVyString(path);
}

}

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    CVyWinApp app;
    app.InitInst(hInst);
    g_ModuleMan.Add(&g_App);

    CVyString folder = ProgramFolder();
    CVyIniFile settings((folder + L"ini_lang.ini").GetBuffer());
    CVyString language = settings.GetKeyString(L"View", L"Language");
    if (!language.GetLength()) {
        language = L"German";
        settings.WriteKeyString(L"View", L"Language", language.GetBuffer());
    }
    g_Lang.SetLangFile((folder + L"lang\\de.ini").GetBuffer());  // the file of the chosen language
    g_Lang.SetLang(language.GetBuffer());

    CVyForm form;
    FORM_CREATE fc;
    fc.cx = 320;
    fc.cy = 160;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"INI and language";
    fc.nCmdShow = nShow;
    form.Create(&fc);
    CVyPushButton cancel;
    cancel.Create(form, 20, 20, 120, 32001U);       // "Cancel", shown as "Abbrechen"
    return app.MessageLoop();
}
