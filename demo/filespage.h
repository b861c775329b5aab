// The demo's file browser: the folder tree and the file list side by side, with a splitter between.
#ifndef VYCLASS_DEMO_FILESPAGE_H
#define VYCLASS_DEMO_FILESPAGE_H

#include "vyclass.h"
#include "shotform.h"

const UINT ID_DEMO_FILES = 32039;   // "File Browser"

// The tree, the bar and the list filling the client area; the bar keeps its place on resizing.
class CDemoFilesPage : public CShotForm {
public:
    // A window of its own, or with prcPane a child of hOwner lying there; opened on the system drive.
    HWND Open(HWND hOwner, const RECT* prcPane = nullptr);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CVyFileTreeView m_tree;
    CVyFileListView m_list;
    CVySplitter m_splitter;
    CVyFileSys m_fileSys;

private:
    bool Fill();
    void LayOut(int cx, int cy);
    void FollowDpi();

    UINT m_uDpi = 96;  // the DPI the bar and columns were last placed for
};

// Shows the browser in a main window of its own; with a file, saves the window as a BMP once the
// list is filled and exits.
int RunFilesDemo(CVyWinApp& app, int nCmdShow, const wchar_t* pszShotFile);

#endif
