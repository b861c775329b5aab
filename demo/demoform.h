// The demo's windows: the main form with its menu and buttons, and its settings dialog.
#ifndef VYCLASS_DEMO_DEMOFORM_H
#define VYCLASS_DEMO_DEMOFORM_H

#include "vyclass.h"
#include "controlspage.h"

#include "aboutpage.h"
#include "filespage.h"
#include "gridpage.h"
#include "listpage.h"

// Commands of the demo. Those of the library's range are also the ids of their texts.
enum : UINT {
    ID_DEMO_FILE = 32005,       // "&File"
    ID_DEMO_EXIT = 32006,       // "E&xit"
    ID_DEMO_LANGUAGE = 32007,   // "&Language"
    ID_DEMO_PLAY = 32010,       // "Play"
    ID_DEMO_REFRESH = 32037,    // "Refresh": the icon button and its tooltip
    ID_DEMO_PLAYLIST = 32040,   // "Play List": opens the list page
    ID_DEMO_TOOLS = 32044,      // "&Tools": opens the controls page
    ID_DEMO_SINGLE = 32057,     // "Single"
    ID_DEMO_REPEAT = 32058,     // "Repeat"
    ID_DEMO_SEQUENCE = 32059,   // "Sequence"
    ID_DEMO_LOOP = 32060,       // "Loop"
    ID_DEMO_GENERAL = 32082,    // "General"
    ID_DEMO_TRAY = 32083,       // "Minimize to System Tray"
    ID_DEMO_SETTINGS = 32107,   // "Settings"
    ID_DEMO_ABOUT = 32109,      // "About": the About window
    ID_DEMO_CLOSE_ABOUT = 32077, // "Close": closes the About window
    ID_DEMO_LANG_FIRST = 40001, // one command per language of the menu
};

// The index of a language the demo offers, by English name or abbreviation ("German", "de"); -1 if none.
int FindDemoLanguage(const wchar_t* pszName);

// A modal dialog with a check box and the five standard buttons; its OK applies the check box.
class CDemoDialog : public CVyDialog {
public:
    HWND Open(HWND hParent);
    void ChangeLang() override;
    LRESULT OnClose(WPARAM wParam, LPARAM lParam) override;

    CVyCheckBox m_chkTray;
    bool m_bTray = false;       // the check box's state at the last OK
};

// The main window, a tour of the library: tabs over its pages (buttons, controls, the play list, the
// data grid, the file browser), a menu built from text ids, and a status line naming the last
// command. Every text follows the language chosen from the menu.
class CDemoForm : public CVyForm {
public:
    HWND CreateMain(int nCmdShow);
    void Build() override;
    void ChangeLang() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SelectLanguage(int nIndex);
    void OpenDialog();
    void ShowTrayIcon(bool bShow);
    void HideToTray();
    void RestoreFromTray();
    void StartShot();
    void SelectPage(int nPage);     // one of the tabs, from 0; others change nothing

    // Headless runs: what to show before the picture is taken, and where it goes.
    const wchar_t* m_pszShotFile = nullptr;
    bool m_bShotDialog = false;
    bool m_bShotTip = false;
    bool m_bShotControls = false;   // opens the controls page once shown
    bool m_bShotAbout = false;      // opens the About window once shown
    bool m_bShotGrid = false;       // opens the data grid window once shown
    int m_nShotSwitchLang = -1;     // chosen from the Language menu once shown
    bool m_bShotList = false;       // the list page with its popup menu open
    const wchar_t* m_pszTourPrefix = nullptr;   // saves PREFIX-NAME.bmp of every page, then exits
    CDemoControlsPage m_controls;

private:
    void BuildMenu();
    void BuildTabs();
    void BuildGeneralPage();
    void PlaceGeneralPage();
    void LayOut();
    RECT TabsRect();
    RECT PaneRect();
    HWND PageWindow(int nPage);
    HWND OpenPage(int nPage);
    void PutTabTexts(UINT msg);
    void TourStep();
    void RunCommand(UINT uId);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    HWND ShotWindow() const;
    void PaintStatus();

    CVyGroupBox m_group;
    CVyPushButton m_btnPlay;
    CVyIconButton m_btnRefresh;
    CVyCheckBox m_chkRepeat;
    CVyPushButton m_btnSettings;
    CVyRadioButton m_radSingle;
    CVyRadioButton m_radLoop;
    CVyRadioButton m_radSequence;
    CVyMenu m_menuFile;
    CVyMenu m_menuLang;
    CDemoDialog m_dialog;
    CDemoAbout m_about;
    CListPage m_listPage;
    CDemoGridPage m_gridPage;
    CDemoFilesPage m_filesPage;
    CVyTabCtrl m_tabs;
    CVyPanel m_pageGeneral;
    int m_nPage = -1;
    int m_nTourStep = 0;
    int m_nLang = 0;
    UINT m_uLastCmd = 0;
    int m_nShotStep = 0;
    bool m_bTrayShown = false;
};

#endif
