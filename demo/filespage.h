// The demo's file browser: the folder tree and the file list side by side, with a splitter between.
#ifndef VYCLASS_DEMO_FILESPAGE_H
#define VYCLASS_DEMO_FILESPAGE_H

#include "vyclass.h"

// Shows the browser in a main window of its own, opened on the system drive; with a file, saves
// the window as a BMP once the list is filled and exits.
int RunFilesDemo(CVyWinApp& app, int nCmdShow, const wchar_t* pszShotFile);

#endif
