// A form with one translated button: the smallest whole host.
#include "vyclass.h"

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    CVyWinApp app;
    app.InitInst(hInst);                      // common controls, rich edit, g_App
    g_ModuleMan.Add(&g_App);                  // the host's resources, after the library's

    CVyForm form;                             // no parent: the program's main window
    FORM_CREATE fc;
    fc.cx = 320; fc.cy = 200;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"Hello";
    fc.nCmdShow = nShow;
    form.Create(&fc);

    CVyPushButton ok;
    ok.Create(form, 20, 20, 120, 32002U);     // text id 32002: "OK" in the current language
    return app.MessageLoop();                 // ends when the form is destroyed
}
