// A main form with a menu built from text ids; File > Settings opens a modal dialog with standard buttons.
#include "vyclass.h"

namespace {

const UINT kCmdSettings = 1001;
const UINT kCmdExit = 1002;

class CMainForm : public CVyForm {
public:
    void Build() override
    {
        m_file.CreatePopup();
        m_file.Append(kCmdSettings, 32107U, MF_STRING);   // "Settings", from the library's own table
        m_file.AppendSeparator();
        m_file.Append(kCmdExit, 32077U, MF_STRING);    // "Close"
        m_FormMenu.Create();
        m_FormMenu.AppendSub(&m_file, 32005U);        // "&File"
        m_FormMenu.BindWnd(m_hWnd);
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && LOWORD(wParam) == kCmdSettings)
            return OpenSettings();
        if (msg == WM_COMMAND && LOWORD(wParam) == kCmdExit)
            return ::DestroyWindow(m_hWnd), 0;
        return CVyForm::WndProc(msg, wParam, lParam);       // routing, reflection and defaults
    }

private:
    LRESULT OpenSettings()
    {
        DIALOG_CREATE dc;
        dc.hParent = m_hWnd;
        dc.cx = 300;
        dc.cy = 160;
        dc.lpszText = L"Settings";
        dc.nCmdShow = SW_SHOW;
        m_dialog.Create(&dc, TRUE);                         // modal: the form is disabled meanwhile
        m_dialog.CreateBtnOk(110, 90);
        m_dialog.CreateBtnCancel(200, 90);
        return 0;
    }

    CVyMenu m_file;
    CVyDialog m_dialog;
};

}

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    CVyWinApp app;
    app.InitInst(hInst);
    g_ModuleMan.Add(&g_App);

    CMainForm form;
    FORM_CREATE fc;
    fc.cx = 400;
    fc.cy = 260;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"Menu and dialog";
    fc.nCmdShow = nShow;
    form.Create(&fc);
    form.Build();                                           // the host fills the window after Create
    return app.MessageLoop();
}
