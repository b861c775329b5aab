// The grid engine's state table and the parts of the engine the window procedure calls on.
#ifndef VYCLASS_GRID_GRIDSTATE_H
#define VYCLASS_GRID_GRIDSTATE_H

#include "../../core/vydefs.h"
#include "../datagrid.h"
#include "gridstore.h"

const int kGridRecords = 20;
const int kGridMaxRows = 32000;
const int kGridMaxCols = 256;
const int kGridTextMax = DG_MAXCELLTEXT;
const int kGridRecordHead = 13;  // key, '|', mark, type letter, '|'
const int kGridTitleMax = 300;
const int kGridEditMax = 301;

// Cursor the grid last set over itself; none before the mouse first moves over it.
enum GridCursor {
    kGridCursorNone = 0,
    kGridCursorArrow = 1,
    kGridCursorSizing = 2,
};

// How a move of the current cell is told to the parent.
enum GridMove {
    kGridMoveQuiet,      // nothing is sent
    kGridMoveAnnounced,  // a changed row and a changed column are announced
    kGridMoveClicked,    // DGN_CLICK first, then as announced
};

// All state of one grid, bound to its windows by their control id; free while nID is 0.
struct GRID_STATE {
    UINT nID;
    CVyGridStore* pStore;  // the ordered cell records
    wchar_t szDefProtect[2];
    wchar_t szTitle[kGridTitleMax + 1];
    wchar_t szEdit[kGridTextMax + 1];  // typing fills kGridEditMax of it, F2 the whole cell
    wchar_t szEditShow[kGridTextMax + 1];
    int nRows;
    int nCols;
    int cxClient;
    int cyClient;
    int nTopRow;
    int nLeftCol;
    int cyRow;
    int nPaintFirstCol;
    int nPaintLastCol;
    int nPaintFirstRow;
    int nPaintLastRow;
    int cyHeader;
    int nCurRow;
    int nCurCol;
    int nDrawTag;
    int cyTitle;
    int cyCaret;
    COLORREF crFocus;
    COLORREF crProtectedBk;
    COLORREF crCellBk;
    COLORREF crHeaderText;
    COLORREF crCurRowBk;
    COLORREF crGrid;
    COLORREF crCurRowText;
    int bMarkRow;
    int bCurProtected;
    int bFocused;
    int bAutoRows;
    HFONT hCellFont;
    HFONT hHeaderFont;
    HFONT hTitleFont;
    int bRowNumbers;
    int bColLetters;
    int bEditable;
    int bEditing;
    int bFillLast;
    int bHScroll;
    int bVScroll;
    int bFitHeight;
    int bInSize;
    int bSingleLine;
    int bAutoSizeAll;
    int bDragging;
    int bColResize;
    int nDragCol;
    int cxDragStart;
    int xDragStart;
    GridCursor nCursorState;
    int cxCol[kGridMaxCols + 1];
    int bFitHeightSaved;
    int cySaved;
    int cxSaved;
    int nWindows;             // windows bound to the record; the last one frees it
    HWND hFrameWnd;           // window showing the focus frame, null while none does
    RECT rcFrame;             // where that frame was drawn
    wchar_t chHighSurrogate;  // first half of a typed pair, waiting for the second
    int nWheelDelta;          // wheel turns not yet worth a notch
    // The selected range runs from the anchor to the end; it stands while the current cell is the
    // one it was made at, so any move of the current cell collapses it.
    int bRange;
    int nAnchorRow;
    int nAnchorCol;
    int nEndRow;
    int nEndCol;
    int nRangeCurRow;
    int nRangeCurCol;
    COLORREF crSelBk;
    int bSelDragging;   // the button went down on a cell and drags the range's end
    DWORD dwLastClick;  // time and cell of the last click, to tell a double click
    int nLastClickRow;
    int nLastClickCol;
    int bEditInPlace;  // opened by F2 or a double click: the arrows move the caret
    int nEditCaret;    // caret and selection anchor within szEdit, in code units
    int nEditAnchor;
    struct GRID_UNDO* pUndo;  // steps to undo, owned; null while there are none
    UINT uDpi;                // DPI of the grid's own sizes and of the shared fonts it holds; 0 for none
    int bOwnSizing;           // the grid sizes itself: a size it sets keeps its owner
    // Sizes the host set through messages: they stay the host's at every DPI.
    int bHostRowHeight;
    int bHostHeaderHeight;
    int bHostTitleHeight;
    bool bHostColWidth[kGridMaxCols + 1];
};

extern GRID_STATE g_GridState[kGridRecords];

// Window procedure and table
LRESULT CALLBACK GridWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void GridInitFreeRecords();
bool GridIdInUse(UINT nId);
int GridIndexOf(const GRID_STATE* st);
// The record of a live grid window, or null.
GRID_STATE* GridStateOf(HWND hWnd);
// False once the window or its state is gone, as a host may destroy the grid from a notification.
bool GridAlive(HWND hWnd, const GRID_STATE* st);

// Cells
LRESULT GridCellMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam);
wchar_t GridClassify(const wchar_t* pszText);
int GridCellType(const GRID_STATE* st, int nRow, int nCol);
bool GridCellProtected(const GRID_STATE* st, int nRow, int nCol);
const wchar_t* GridCellText(const GRID_STATE* st, int nRow, int nCol);
LRESULT GridSetCellText(HWND hWnd, int nRow, int nCol, const wchar_t* pszText);

// Geometry, scrolling and painting
int GridRowHeight(const GRID_STATE* st);
int GridRowAt(const GRID_STATE* st, int y);
int GridColAt(const GRID_STATE* st, int x);
int GridNextCol(const GRID_STATE* st, int nCol);
int GridPrevCol(const GRID_STATE* st, int nCol);
int GridPageRows(const GRID_STATE* st);
RECT GridCellRect(const GRID_STATE* st, int nRow, int nCol);
bool GridCellShown(const GRID_STATE* st, int nRow, int nCol);
void GridUpdateHScroll(HWND hWnd, GRID_STATE* st);
void GridUpdateVScroll(HWND hWnd, GRID_STATE* st);
void GridScrollIntoViewV(HWND hWnd, GRID_STATE* st, int nRow, int nCol);
void GridScrollIntoViewH(HWND hWnd, GRID_STATE* st, int nRow, int nCol);
void GridScrollCurIntoView(HWND hWnd, GRID_STATE* st);
void GridClampPlaces(GRID_STATE* st);
void GridFrameOn(HWND hWnd, GRID_STATE* st);
void GridFrameOff(HWND hWnd, GRID_STATE* st);
void GridInvalidate(HWND hWnd, BOOL bErase);
void GridRefresh(HWND hWnd, GRID_STATE* st);
void GridRefit(HWND hWnd, GRID_STATE* st);
void GridSetTitle(HWND hWnd, GRID_STATE* st, const wchar_t* pszText);
void GridMeasureTitle(HWND hWnd, GRID_STATE* st);
LRESULT GridPaint(HWND hWnd, GRID_STATE* st);
void GridReleasePaintBuffer();
LRESULT GridOnSize(HWND hWnd, GRID_STATE* st, LPARAM lParam);
LRESULT GridOnVScroll(HWND hWnd, GRID_STATE* st, WPARAM wParam);
LRESULT GridOnHScroll(HWND hWnd, GRID_STATE* st, WPARAM wParam);
LRESULT GridOnMouseWheel(HWND hWnd, GRID_STATE* st, WPARAM wParam);
void GridForgetSize(HWND hWnd);
LRESULT GridLookMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam);

// DPI. The shared fonts are kept per DPI and held by each record that shows them; GridTakeFonts
// moves the record's shared fonts (not the host's) to uDpi. GridScaled gives a 96-DPI figure at the
// grid's DPI; GridSizeItself sends the grid a size message of its own, which keeps the size's owner.
void GridTakeFonts(GRID_STATE* st, UINT uDpi);
void GridDropFonts(GRID_STATE* st);
HFONT GridSharedCellFont(const GRID_STATE* st);
int GridScaled(const GRID_STATE* st, int nPixels96);
void GridRescaleOwnSizes(GRID_STATE* st, UINT uFrom, UINT uTo);
void GridSizeItself(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT GridOnDpiChanged(HWND hWnd, GRID_STATE* st, WPARAM wParam);

// Ranges. GridCellInSelection: whether the cell lies in the selected range, which is the current
// cell alone while no range is selected.
bool GridKeyHeld(int vk);
void GridInitRange(GRID_STATE* st);
bool GridHasRange(const GRID_STATE* st);
DG_RANGE GridSelection(const GRID_STATE* st);
bool GridCellInSelection(const GRID_STATE* st, int nRow, int nCol);
bool GridCollapseRange(HWND hWnd, GRID_STATE* st, bool bAnnounce);
bool GridRangeKey(HWND hWnd, GRID_STATE* st, WPARAM wParam);
bool GridRangeClick(HWND hWnd, GRID_STATE* st, int nRow, int nCol, bool bExtend);
void GridRangeDrag(HWND hWnd, GRID_STATE* st, int x, int y);
void GridRangeDragEnd(HWND hWnd, GRID_STATE* st);
LRESULT GridRangeMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam);

// Clipboard and the range's writes; each answers whether the grid is still alive.
bool GridClipKey(HWND hWnd, GRID_STATE* st, WPARAM wParam);
LRESULT GridClipMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam);
bool GridRemoveCell(HWND hWnd, GRID_STATE* st, int nRow, int nCol);

// Undo of the user's edits, pastes, cuts and clears
void GridUndoBegin(GRID_STATE* st);
void GridUndoKeep(GRID_STATE* st, int nRow, int nCol);
bool GridUndo(HWND hWnd, GRID_STATE* st);
bool GridCanUndo(const GRID_STATE* st);
void GridUndoFree(GRID_STATE* st);

// Edit in place: F2, the caret keys and the edit's text with its caret.
bool GridEditKey(HWND hWnd, GRID_STATE* st, WPARAM wParam);
bool GridOpenEdit(HWND hWnd, GRID_STATE* st);
void GridEditInsert(GRID_STATE* st, const wchar_t* pUnits, size_t nUnits, size_t nMax);
void GridEditBackspace(GRID_STATE* st);
void GridEditReset(GRID_STATE* st);
void GridDrawEditText(HDC hdc, GRID_STATE* st, const RECT& rcBox);
bool GridEditOnClick(HWND hWnd, GRID_STATE* st, int nRow, int nCol);

// Input, editing and notifications; each that notifies answers whether the grid is still alive.
bool GridNotify(HWND hWnd, GRID_STATE* st, int nCode, LPARAM lParam);
bool GridNotifyCur(HWND hWnd, GRID_STATE* st, int nCode);
bool GridNotifyRowChange(HWND hWnd, GRID_STATE* st);
bool GridNotifyColChange(HWND hWnd, GRID_STATE* st);
bool GridCommit(HWND hWnd, GRID_STATE* st);
bool GridCommitIfEditing(HWND hWnd, GRID_STATE* st);
bool GridCancel(HWND hWnd, GRID_STATE* st);
void GridDrawEditBox(HWND hWnd, GRID_STATE* st, HDC hdc);
// Makes (nRow, nCol) current: the frame moves, the cell comes into view; false once the grid is gone.
bool GridMoveCur(HWND hWnd, GRID_STATE* st, int nRow, int nCol, GridMove move);
LRESULT GridSetCurCell(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam);
LRESULT GridOnKeyDown(HWND hWnd, GRID_STATE* st, WPARAM wParam);
LRESULT GridOnChar(HWND hWnd, GRID_STATE* st, WPARAM wParam);
LRESULT GridOnImeComposition(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam);
LRESULT GridOnGetDlgCode(GRID_STATE* st, WPARAM wParam);
LRESULT GridOnLButtonDown(HWND hWnd, GRID_STATE* st, LPARAM lParam);
LRESULT GridOnMouseMove(HWND hWnd, GRID_STATE* st, LPARAM lParam);
LRESULT GridOnLButtonUp(HWND hWnd, GRID_STATE* st);
LRESULT GridOnCaptureChanged(HWND hWnd, GRID_STATE* st);
LRESULT GridOnSetFocus(HWND hWnd, GRID_STATE* st);
LRESULT GridOnKillFocus(HWND hWnd, GRID_STATE* st);

#endif
