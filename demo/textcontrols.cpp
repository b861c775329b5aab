#include "textcontrols.h"
#include "pagehost.h"
#include "shotform.h"

#include <algorithm>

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
// The layout's figures, for 96 DPI.
const int kLabelWidth = 110;  // at least: a longer label moves the fields right
const int kLabelGap = 8;
const int kLabelDrop = 3;  // a label's top below its field's
const int kFieldWidth = 200;
const int kStateGap = 10;  // between the date edit and its state
const int kRowStep = 30;
const int kComboHeight = 150;  // with the list dropped
const int kRichWidth = 320;    // at most: the rich edit ends inside its parent
const int kRichHeight = 90;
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
    m_hParent = hParent;
    const int cxField = Px(hParent, kFieldWidth);
    m_lblAmount.Create(hParent, 0, 0, static_cast<UINT>(ID_TEXT_SIZE), 0);
    m_edtAmount.Create(hParent, 0, 0, cxField, 0, WS_BORDER, 0);
    ::SetWindowTextW(m_edtAmount, L"1250.75");

    m_lblDate.Create(hParent, 0, 0, static_cast<UINT>(ID_TEXT_DATE), 0);
    m_edtDate.Create(hParent, 0, 0, cxField, 0, WS_BORDER, 0);
    m_edtDate.SetFormat(const_cast<wchar_t*>(L"mm/dd/yyyy"));
    ::SetWindowTextW(m_edtDate, L"12/24/2026");
    m_lblDateState.Create(hParent, 0, 0, static_cast<UINT>(ID_TEXT_DONE), 0);

    m_lblLink.Create(hParent, 0, 0, static_cast<UINT>(ID_TEXT_HOME), 0);
    m_lnkHome.Create(hParent, 0, 0, 0, kHomeUrl, nullptr, 1);

    m_lblCombo.Create(hParent, 0, 0, static_cast<UINT>(ID_TEXT_FORMAT), 0);
    m_cboMode.Create(hParent, 0, 0, cxField, Px(hParent, kComboHeight));
    // Each item keeps its text id, so that its text follows the language.
    for (UINT uTextId : kModeTextIds)
        m_cboMode.SetItemParam(m_cboMode.AddString(const_cast<wchar_t*>(L"")), static_cast<LONG_PTR>(uTextId));
    FillComboTexts();
    m_cboMode.SetCurSel(1);

    m_lblRich.Create(hParent, 0, 0, static_cast<UINT>(ID_TEXT_COMMENT), 0);
    RICHEDIT_CREATE rc;
    rc.hParent = hParent;
    rc.cx = Px(hParent, kRichWidth);
    rc.cy = Px(hParent, kRichHeight);
    rc.dwStyle = ES_MULTILINE | WS_BORDER | ES_AUTOVSCROLL;
    m_redNotes.Create(&rc);
    m_redNotes.Build();
    BuildRichMenu();
    ::SetWindowTextW(m_redNotes, L"Right-click for the menu.\rAmounts take at most two decimals.");
    return Place(x, y);
}

int CDemoTextControls::Place(int x, int y)
{
    HWND hParent = m_hParent;
    if (!hParent)
        return 0;
    m_x = x;
    m_y = y;
    CVyStatic* const labels[] = {&m_lblAmount, &m_lblDate, &m_lblLink, &m_lblCombo, &m_lblRich};
    int xField = x + Px(hParent, kLabelWidth);
    for (CVyStatic* pLabel : labels)
        xField = std::max(xField, x + pLabel->OW() + Px(hParent, kLabelGap));
    const int cxField = Px(hParent, kFieldWidth);
    const int step = Px(hParent, kRowStep);
    const int drop = Px(hParent, kLabelDrop);

    int yRow = y;
    m_lblAmount.SetRectOut(x, yRow + drop, m_lblAmount.OW(), m_lblAmount.OH(), TRUE);
    m_edtAmount.SetRectOut(xField, yRow, cxField, m_edtAmount.OH(), TRUE);

    yRow += step;
    m_lblDate.SetRectOut(x, yRow + drop, m_lblDate.OW(), m_lblDate.OH(), TRUE);
    m_edtDate.SetRectOut(xField, yRow, cxField, m_edtDate.OH(), TRUE);
    m_lblDateState.SetRectOut(xField + cxField + Px(hParent, kStateGap), yRow + drop, m_lblDateState.OW(),
                              m_lblDateState.OH(), TRUE);

    yRow += step;
    m_lblLink.SetRectOut(x, yRow, m_lblLink.OW(), m_lblLink.OH(), TRUE);
    m_lnkHome.SetRectOut(xField, yRow, m_lnkHome.OW(), m_lnkHome.OH(), TRUE);

    yRow += step;
    m_lblCombo.SetRectOut(x, yRow + drop, m_lblCombo.OW(), m_lblCombo.OH(), TRUE);
    m_cboMode.SetRectOut(xField, yRow, cxField, Px(hParent, kComboHeight), TRUE);

    yRow += step;
    m_lblRich.SetRectOut(x, yRow, m_lblRich.OW(), m_lblRich.OH(), TRUE);
    RECT rcParent = {};
    ::GetClientRect(hParent, &rcParent);
    const int cxRich = std::min(Px(hParent, kRichWidth), static_cast<int>(rcParent.right) - x - xField);
    const int cyRich = std::min(Px(hParent, kRichHeight), static_cast<int>(rcParent.bottom) - y - yRow);
    m_redNotes.SetRectOut(xField, yRow, cxRich, cyRich, TRUE);
    return yRow + cyRich - y;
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
    Place(m_x, m_y);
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
    fc.x = Px(nullptr, 60);
    fc.y = Px(nullptr, 60);
    fc.cx = Px(nullptr, 520);
    fc.cy = Px(nullptr, 260);
    KeepOnWorkArea(fc);
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"vyclass text controls";
    fc.nCmdShow = nCmdShow;
    if (!form.Create(&fc))
        return 1;
    form.m_controls.Create(form, Px(form, 16), Px(form, 16));
    form.Update();
    form.ShootAfter(pszShotFile, kShotDelayMs);
    return app.MessageLoop();
}
