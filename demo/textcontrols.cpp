#include "textcontrols.h"
#include "shotform.h"

namespace {

// Library texts the controls show; each is also the id of its command where one exists.
enum : UINT {
    ID_TEXT_SELECT_ALL = 32004,
    ID_TEXT_COPY = 32015,
    ID_TEXT_CUT = 32016,
    ID_TEXT_PASTE = 32017,
    ID_TEXT_COMMENT = 32023,
    ID_TEXT_SIZE = 32028,
    ID_TEXT_DATE = 32029,
    ID_TEXT_FORMAT = 32035,
    ID_TEXT_DONE = 32054,
    ID_TEXT_FAILED = 32055,
    ID_TEXT_HOME = 32111,
};

const UINT kModeTextIds[] = {32057, 32058, 32059, 32060};   // Single, Repeat, Sequence, Loop
const int kLabelWidth = 110;
const int kFieldWidth = 200;
const int kRowStep = 30;
const wchar_t kHomeUrl[] = L"https://example.com/vyclass";

const UINT kShotDelayMs = 800;

// A main window holding the controls, taking its picture once shown when asked to.
class CTextControlsForm : public CShotForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND)
            m_controls.OnCommand(wParam, lParam);
        return CShotForm::WndProc(msg, wParam, lParam);
    }

    CDemoTextControls m_controls;
};

}

int CDemoTextControls::Create(HWND hParent, int x, int y)
{
    const int xField = x + kLabelWidth;
    int yRow = y;
    m_lblAmount.Create(hParent, x, yRow + 3, static_cast<UINT>(ID_TEXT_SIZE), 0);
    m_edtAmount.Create(hParent, xField, yRow, kFieldWidth, 0, WS_BORDER, 0);
    ::SetWindowTextW(m_edtAmount, L"1250.75");

    yRow += kRowStep;
    m_lblDate.Create(hParent, x, yRow + 3, static_cast<UINT>(ID_TEXT_DATE), 0);
    m_edtDate.Create(hParent, xField, yRow, kFieldWidth, 0, WS_BORDER, 0);
    m_edtDate.SetFormat(const_cast<wchar_t*>(L"mm/dd/yyyy"));
    ::SetWindowTextW(m_edtDate, L"12/24/2026");
    m_lblDateState.Create(hParent, xField + kFieldWidth + 10, yRow + 3, static_cast<UINT>(ID_TEXT_DONE), 0);

    yRow += kRowStep;
    m_lblLink.Create(hParent, x, yRow, static_cast<UINT>(ID_TEXT_HOME), 0);
    m_lnkHome.Create(hParent, xField, yRow, 0, kHomeUrl, nullptr, 1);

    yRow += kRowStep;
    m_lblCombo.Create(hParent, x, yRow + 3, static_cast<UINT>(ID_TEXT_FORMAT), 0);
    m_cboMode.Create(hParent, xField, yRow, kFieldWidth, 150);
    // Each item keeps its text id, so that its text follows the language.
    for (UINT uTextId : kModeTextIds)
        m_cboMode.SetItemParam(m_cboMode.AddString(const_cast<wchar_t*>(L"")), static_cast<LONG_PTR>(uTextId));
    FillComboTexts();
    m_cboMode.SetCurSel(1);

    yRow += kRowStep;
    m_lblRich.Create(hParent, x, yRow, static_cast<UINT>(ID_TEXT_COMMENT), 0);
    RICHEDIT_CREATE rc;
    rc.hParent = hParent;
    rc.x = xField;
    rc.y = yRow;
    rc.cx = kFieldWidth + 120;
    rc.cy = 90;
    rc.dwStyle = ES_MULTILINE | WS_BORDER | ES_AUTOVSCROLL;
    m_redNotes.Create(&rc);
    m_redNotes.Build();
    BuildRichMenu();
    ::SetWindowTextW(m_redNotes, L"Right-click for the menu.\rAmounts take at most two decimals.");
    return yRow + rc.cy - y;
}

void CDemoTextControls::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hFrom = reinterpret_cast<HWND>(lParam);
    if (HIWORD(wParam) == EN_CHANGE) {
        m_edtAmount.OnChange(static_cast<UINT>(wParam), lParam);
        m_edtDate.OnChange(static_cast<UINT>(wParam), lParam);
        if (hFrom == m_edtDate.m_hWnd)
            ShowDateState();
        return;
    }
    if (!hFrom || hFrom != m_redNotes.m_hWnd)
        return;
    switch (LOWORD(wParam)) {
    case ID_TEXT_CUT: m_redNotes.Cut(); break;
    case ID_TEXT_COPY: m_redNotes.Copy(); break;
    case ID_TEXT_PASTE: m_redNotes.Paste(); break;
    case ID_TEXT_SELECT_ALL: m_redNotes.SetSel(0, -1); break;
    }
}

void CDemoTextControls::ChangeLang()
{
    m_lblAmount.SetText(static_cast<UINT>(ID_TEXT_SIZE));
    m_lblDate.SetText(static_cast<UINT>(ID_TEXT_DATE));
    m_lblLink.SetText(static_cast<UINT>(ID_TEXT_HOME));
    m_lblCombo.SetText(static_cast<UINT>(ID_TEXT_FORMAT));
    m_lblRich.SetText(static_cast<UINT>(ID_TEXT_COMMENT));
    ShowDateState();
    FillComboTexts();
    BuildRichMenu();
}

void CDemoTextControls::FillComboTexts()
{
    for (int i = 0; i < m_cboMode.GetCount(); ++i)
        m_cboMode.SetString(i, static_cast<UINT>(m_cboMode.GetItemParam(i)));
}

void CDemoTextControls::BuildRichMenu()
{
    CVyMenu& menu = m_redNotes.m_Menu;
    menu.DeleteAllItems();
    const UINT editIds[] = {ID_TEXT_CUT, ID_TEXT_COPY, ID_TEXT_PASTE};
    for (UINT id : editIds)
        menu.Append(id, id, MF_STRING);
    menu.AppendSeparator();
    menu.Append(ID_TEXT_SELECT_ALL, ID_TEXT_SELECT_ALL, MF_STRING);
}

void CDemoTextControls::ShowDateState()
{
    m_lblDateState.SetText(static_cast<UINT>(m_edtDate.IsValid(nullptr) ? ID_TEXT_DONE : ID_TEXT_FAILED));
}

int RunTextControlsDemo(CVyWinApp& app, int nCmdShow, const wchar_t* pszShotFile)
{
    CTextControlsForm form;
    FORM_CREATE fc;
    fc.x = 60;
    fc.y = 60;
    fc.cx = 520;
    fc.cy = 260;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"vyclass text controls";
    fc.nCmdShow = nCmdShow;
    if (!form.Create(&fc))
        return 1;
    form.m_controls.Create(form, 16, 16);
    form.Update();
    form.ShootAfter(pszShotFile, kShotDelayMs);
    return app.MessageLoop();
}
