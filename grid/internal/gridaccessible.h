// The grid as screen readers see it: an accessible table of rows and cells, and the events that tell
// them what changed.
#ifndef VYCLASS_GRID_GRIDACCESSIBLE_H
#define VYCLASS_GRID_GRIDACCESSIBLE_H

#include "gridstate.h"

// A rectangle of cells, both corners included; empty while nTop > nBottom.
struct GRID_CELLSPAN {
    int nTop;
    int nLeft;
    int nBottom;
    int nRight;
};

// Child ids of the table object: 1 + row for a row object (row 0 is the header row), and
// kGridAccCellBase + row * (kGridMaxCols + 1) + column for a cell, as the events name it.
const LONG kGridAccCellBase = 0x01000000;
LONG GridAccCellId(int nRow, int nCol);

// The cells an accessibility client is told are selected: the selected range, empty in a grid
// without cells.
GRID_CELLSPAN GridAccSelection(const GRID_STATE* st);

// Answers WM_GETOBJECT: the table object for OBJID_CLIENT, the default answer for any other.
LRESULT GridOnGetObject(HWND hWnd, WPARAM wParam, LPARAM lParam);
// Cuts the window's table object off from the grid; clients holding it get CO_E_OBJNOTCONNECTED.
void GridAccDetach(HWND hWnd);
// Takes what clients were last told from the state as it is, so a fresh grid announces nothing.
void GridAccReset(const GRID_STATE* st);
// Tells clients of a change of the current cell, the selection or the focus since they were last told.
void GridAccTrack(HWND hWnd, const GRID_STATE* st);
void GridAccValueChanged(HWND hWnd, int nRow, int nCol);
// The rows or columns changed in number, or every cell went.
void GridAccReordered(HWND hWnd);

#endif
