// The demo's text controls: amount and date edits, a link, a combo box and a rich edit with its
// popup menu, each with a label; and a form of their own for a screenshot.
#ifndef VYCLASS_DEMO_TEXTCONTROLS_H
#define VYCLASS_DEMO_TEXTCONTROLS_H

#include "vyclass.h"

// The controls and their labels. The parent hands its WM_COMMAND messages to OnCommand, which
// runs the edits' checks and the rich edit's menu commands, and calls ChangeLang after a
// language switch.
class CDemoTextControls {
public:
    // Creates every control inside hParent, from (x, y) down; returns the height used.
    int Create(HWND hParent, int x, int y);
    // Lays them out again from (x, y) down, at the parent's DPI and for the labels' texts; the height used.
    int Place(int x, int y);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void ChangeLang();

    CVyStatic m_lblAmount;
    CVyCurEdit m_edtAmount;
    CVyStatic m_lblDate;
    CVyDateEdit m_edtDate;
    CVyStatic m_lblDateState;   // whether the date edit holds a valid date
    CVyStatic m_lblLink;
    CVyLinkStatic m_lnkHome;
    CVyStatic m_lblCombo;
    CVyComboBox m_cboMode;
    CVyStatic m_lblRich;
    CVyRichEdit m_redNotes;

private:
    void FillComboTexts();
    void BuildRichMenu();
    void ShowDateState();

    HWND m_hParent = nullptr;
    int m_x = 0;  // where Place last put them
    int m_y = 0;
};

// Shows the controls in a main window of their own; with a file, saves it as a BMP and exits.
int RunTextControlsDemo(CVyWinApp& app, int nCmdShow, const wchar_t* pszShotFile);

#endif
