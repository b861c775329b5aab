// Inside the library only: what the list view's sources share about rows and their cells.
#ifndef VYCLASS_CONTROLS_LISTVIEWROWS_H
#define VYCLASS_CONTROLS_LISTVIEWROWS_H

#include "../../core/vydefs.h"

#include <string>
#include <vector>

namespace vylistview {

// Wine ignores the state mask when it reports a row's state: ask for every bit, mask here.
const UINT kAllStates = 0xFFFF;

// The whole text of a cell, however long: the buffer doubles until the text fits. The first form
// reads into buf, which grows as needed and may serve the next read, and returns its text.
const wchar_t* ReadCellText(HWND hWnd, int item, int column, std::vector<wchar_t>& buf);
std::wstring ReadCellText(HWND hWnd, int item, int column);

}

#endif
