// The demo's controls page: a toolbar with tips, tabs over two pages (a trackbar driving a progress
// bar, and a header), a splitter between a month calendar and the text controls, and a status bar.
// Every library text follows the language chosen in the main window.
#ifndef VYCLASS_DEMO_CONTROLSPAGE_H
#define VYCLASS_DEMO_CONTROLSPAGE_H

#include "vyclass.h"

#include "textcontrols.h"

class CDemoControlsPage : public CVyForm {
public:
    HWND Open(HWND hOwner, const RECT* prcPane = nullptr);  // prcPane: inside hOwner, see PlaceInPane
    void ChangeLang() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    RECT GetTipTarget();            // the first toolbar button, on the screen

    // The text controls' area, right of the splitter: edits, a combo box, a link and a rich edit.
    CVyPanel m_paneText;
    CDemoTextControls m_text;

private:
    void BuildToolbar();
    void BuildTabs();
    void BuildSplit();
    void LayOut();
    void ShowQuality();
    void ShowCommand(UINT uId);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);

    CVyToolbar m_toolbar;
    CVyTabCtrl m_tabs;
    CVyMultiPanel m_pages;
    CVyPanel m_pageGeneral;
    CVyPanel m_pageColumns;
    CVyTrackbar m_track;
    CVyProgressbar m_progress;
    CVyHeader m_header;
    CVyPanel m_paneCalendar;
    CVyMonthCal m_calendar;
    CVySplitter m_splitter;
    CVyStatusbar m_status;
    UINT m_uLastCmd = 0;
    UINT m_uDpi = 96;  // the DPI the panes were last laid out at
};

#endif
