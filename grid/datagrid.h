// The data grid: a self-drawn table of text cells driven by its own messages, and its wrapper.
#ifndef VYCLASS_GRID_DATAGRID_H
#define VYCLASS_GRID_DATAGRID_H

#include "../core/vydefs.h"
#include "../controls/wincontrol.h"

// Address of a cell: row 0 holds the column titles, column 0 the row titles.
struct DG_CELL {
    int nRow;  // row, 0 for the column titles
    int nCol;  // column, 0 for the row titles
};

// Longest text a cell holds, in UTF-16 code units; DGM_SETCELLTEXT refuses a longer one with -1.
#define DG_MAXCELLTEXT  986

// Caller's buffer for DGM_GETCELLTEXTBUF.
struct DG_TEXTBUF {
    wchar_t* pszText;   // receives the text, always terminated
    int cchText;        // characters pszText has room for, the terminator included
};

// A rectangle of data cells, its corners included: rows nTop to nBottom, columns nLeft to nRight.
struct DG_RANGE {
    int nTop;       // first row, 1 or more
    int nLeft;      // first column, 1 or more
    int nBottom;    // last row, nTop or more
    int nRight;     // last column, nLeft or more
};

// Messages, sent to the grid window. "Address" is a pointer to a DG_CELL; a row above 32000 or a
// column above 256 sends DGN_BADCELL and answers -1. A dash: not used.

// wParam: address
// lParam: non-zero to protect the cell, 0 to unprotect it
// result: 0, -1 for a bad address
#define DGM_SETCELLPROTECT       (WM_USER + 1)
// wParam: non-zero to protect every cell written from now on, 0 not to
// lParam: -
// result: 0
#define DGM_SETDEFPROTECT        (WM_USER + 2)
// wParam: address
// lParam: the text, at most DG_MAXCELLTEXT characters
// result: 0; -1 for a bad address, a null or overlong text, or a text the store cannot take
#define DGM_SETCELLTEXT          (WM_USER + 3)
// wParam: address
// lParam: buffer of DG_MAXCELLTEXT + 1 characters, which any text fits; a smaller one takes
//         DGM_GETCELLTEXTBUF
// result: 0, -1 for a bad address or a null buffer
#define DGM_GETCELLTEXT          (WM_USER + 4)
// wParam: -
// lParam: -
// result: 0; every cell is removed and the grid has no rows
#define DGM_CLEAR                (WM_USER + 5)
// wParam: number of rows, 0 to 32000 (above, negative ones included: 32000)
// lParam: number of columns, 1 to 256
// result: 0; the current cell and the scroll positions stay within the new size
#define DGM_SETSIZE              (WM_USER + 6)
// wParam: address
// lParam: -
// result: 0, -1 for a bad address; DGN_EDITEND follows when the cell had a record
#define DGM_DELETECELL           (WM_USER + 7)
// wParam: row, 1 to the row count
// lParam: column, 1 to the column count
// result: 0; out of range changes nothing; no notification
#define DGM_SETCURCELL           (WM_USER + 8)
// wParam: non-zero: writing below the last row adds rows
// lParam: -
// result: 0
#define DGM_SETAUTOROWS          (WM_USER + 9)
// wParam: -
// lParam: -
// result: tag of the owner-drawn cell being painted (valid during DGN_DRAWCELL)
#define DGM_GETDRAWTAG           (WM_USER + 10)
// wParam: column, 0 to 256
// lParam: width in pixels, 0 (hidden) or more
// result: 0
#define DGM_SETCOLWIDTH          (WM_USER + 11)
// wParam: height of the header row in pixels (below 1: 1)
// lParam: -
// result: 0
#define DGM_SETHEADERHEIGHT      (WM_USER + 12)
// wParam: address
// lParam: -
// result: the cell's DGT_* type, 0 without a record, -1 for a bad address
#define DGM_GETCELLTYPE          (WM_USER + 13)
// wParam: address
// lParam: -
// result: 1 when the cell is protected, else 0; -1 for a bad address
#define DGM_ISCELLPROTECTED      (WM_USER + 14)
// wParam: index of the grid's state record
// lParam: -
// result: 0; shows the focus frame when it is off and the grid has the focus, else takes it off
#define DGM_DRAWFOCUS            (WM_USER + 15)
// wParam: height of every data row in pixels (below 1: 1)
// lParam: -
// result: 0
#define DGM_SETROWHEIGHT         (WM_USER + 16)
// wParam: COLORREF of the focus frame
// lParam: -
// result: 0
#define DGM_SETFOCUSCOLOR        (WM_USER + 17)
// wParam: COLORREF of the background of protected cells
// lParam: -
// result: 0
#define DGM_SETPROTECTEDBKCOLOR  (WM_USER + 18)
// wParam: COLORREF of the background of other cells
// lParam: -
// result: 0
#define DGM_SETCELLBKCOLOR       (WM_USER + 19)
// wParam: non-zero: column 0 shows row numbers, 0: the row titles
// lParam: -
// result: 0
#define DGM_SHOWROWNUMBERS       (WM_USER + 20)
// wParam: non-zero: the header shows column letters, 0: the column titles
// lParam: -
// result: 0
#define DGM_SHOWCOLLETTERS       (WM_USER + 21)
// wParam: non-zero: the current row is painted in the current-row colours
// lParam: -
// result: 0
#define DGM_MARKROW              (WM_USER + 22)
// wParam: -
// lParam: -
// result: number of data rows
#define DGM_GETROWCOUNT          (WM_USER + 23)
// wParam: -
// lParam: -
// result: number of data columns
#define DGM_GETCOLCOUNT          (WM_USER + 24)
// wParam: -
// lParam: -
// result: 0; sends DGN_ROWCHANGED, then DGN_CELLCHANGED
#define DGM_NOTIFYROW            (WM_USER + 25)
// wParam: -
// lParam: -
// result: 0; sends DGN_COLCHANGED, then DGN_CELLCHANGED
#define DGM_NOTIFYCOL            (WM_USER + 26)
// wParam: -
// lParam: -
// result: the current row
#define DGM_GETCURROW            (WM_USER + 27)
// wParam: -
// lParam: -
// result: the current column
#define DGM_GETCURCOL            (WM_USER + 28)
// wParam: -
// lParam: -
// result: 0; repaints at once and beeps
#define DGM_REDRAW               (WM_USER + 29)
// wParam: column, 0 to 256
// lParam: -
// result: the column's width in pixels, 0 for a column out of range
#define DGM_GETCOLWIDTH          (WM_USER + 30)
// wParam: -
// lParam: -
// result: height of the data rows
#define DGM_GETROWHEIGHT         (WM_USER + 31)
// wParam: -
// lParam: -
// result: height of the header row
#define DGM_GETHEADERHEIGHT      (WM_USER + 32)
// wParam: height of the title band in pixels, 0 for none
// lParam: -
// result: 0
#define DGM_SETTITLEHEIGHT       (WM_USER + 33)
// wParam: COLORREF of the current row's background while the grid has the focus
// lParam: -
// result: 0
#define DGM_SETCURROWBKCOLOR     (WM_USER + 34)
// wParam: COLORREF of the current row's text while the grid has the focus
// lParam: -
// result: 0
#define DGM_SETCURROWTEXTCOLOR   (WM_USER + 35)
// wParam: non-zero: typing edits the current cell
// lParam: -
// result: 0
#define DGM_SETEDITABLE          (WM_USER + 36)
// wParam: COLORREF of the cell borders
// lParam: -
// result: 0
#define DGM_SETGRIDCOLOR         (WM_USER + 37)
// wParam: non-zero: the last shown column reaches the right edge
// lParam: -
// result: 0
#define DGM_SETFILLLAST          (WM_USER + 38)
// wParam: non-zero: the height is fitted to whole rows; the width stays as the host set it
// lParam: -
// result: 0
#define DGM_SETFITHEIGHT         (WM_USER + 39)
// wParam: non-zero: text cells are drawn and fitted on one line
// lParam: -
// result: 0
#define DGM_SETSINGLELINE        (WM_USER + 40)
// wParam: non-zero: every written cell widens its column and heightens the rows
// lParam: -
// result: 0
#define DGM_SETAUTOSIZEALL       (WM_USER + 41)
// wParam: non-zero: column widths may be dragged in the header
// lParam: -
// result: 0
#define DGM_SETCOLRESIZE         (WM_USER + 42)
// wParam: font of the title (the host keeps it alive)
// lParam: -
// result: 0
#define DGM_SETTITLEFONT         (WM_USER + 43)
// wParam: font of the header row (the host keeps it alive)
// lParam: -
// result: 0
#define DGM_SETHEADERFONT        (WM_USER + 44)
// wParam: address
// lParam: -
// result: length of the cell's text in characters (0 without a record), -1 for a bad address
#define DGM_GETCELLTEXTLENGTH    (WM_USER + 45)
// wParam: address
// lParam: pointer to a DG_TEXTBUF; at most cchText - 1 characters are copied
// result: characters copied, -1 for a bad address, a null buffer or cchText below 1
#define DGM_GETCELLTEXTBUF       (WM_USER + 46)
// wParam: -
// lParam: pointer to a DG_RANGE, receiving the selected range (the current cell while none is)
// result: 0, -1 for a null pointer
#define DGM_GETSELRANGE          (WM_USER + 47)
// wParam: -
// lParam: pointer to a DG_RANGE to select, cut to the grid; the current cell stays; no notification
// result: 0, -1 for a null pointer or a grid without rows
#define DGM_SETSELRANGE          (WM_USER + 48)
// wParam: COLORREF of the background of selected cells other than the current one
// lParam: -
// result: 0
#define DGM_SETSELBKCOLOR        (WM_USER + 49)
// wParam: -
// lParam: -
// result: 1 when the selected range was put on the clipboard as tab-separated text, else 0
#define DGM_COPY                 (WM_USER + 50)
// wParam: -
// lParam: -
// result: cells cleared after the range was copied, -1 when the clipboard did not take it
#define DGM_CUT                  (WM_USER + 51)
// wParam: -
// lParam: -
// result: cells written from the clipboard's tab-separated text at the range, as DGM_PASTETEXT
#define DGM_PASTE                (WM_USER + 52)
// wParam: -
// lParam: -
// result: cells of the selected range cleared; protected ones are kept and reported
#define DGM_CLEARRANGE           (WM_USER + 53)
// wParam: -
// lParam: -
// result: 1 when the last edit, paste, cut or clear not yet undone was undone, else 0
#define DGM_UNDO                 (WM_USER + 54)
// wParam: -
// lParam: -
// result: 1 when DGM_UNDO has something to undo, else 0
#define DGM_CANUNDO              (WM_USER + 55)
// wParam: -
// lParam: pointer to a DG_TEXTBUF receiving the range as tab-separated text, or null
// result: length of the whole text in characters; at most cchText - 1 are copied
#define DGM_GETRANGETEXT         (WM_USER + 56)
// wParam: -
// lParam: tab-separated text, rows ending in a line break, quoted cells as spreadsheets quote them
// result: cells written, from the range's top left; one cell fills the whole range; cells past
//         the grid's size are dropped, protected ones kept and reported; -1 for a null text
#define DGM_PASTETEXT            (WM_USER + 57)

// Notification codes, in the high word of the WM_COMMAND the grid sends its parent; the low word
// holds the grid's id. lParam, unless told: the current row (low word) and column (high word).
// The parent's result is not read; it may destroy the grid from any of them.

// an address was refused; lParam 0
#define DGN_BADCELL      3
// an owner-drawn cell is being painted; lParam: the cell's RECT in grid client coordinates
#define DGN_DRAWCELL     4
// follows every DGN_ROWCHANGED and DGN_COLCHANGED
#define DGN_CELLCHANGED  5
// a key or a click changed the current row, or DGM_NOTIFYROW
#define DGN_ROWCHANGED   6
// a key or a click changed the current column, or DGM_NOTIFYCOL
#define DGN_COLCHANGED   7
// typing began an edit of the current cell
#define DGN_EDITSTART    8
// the Delete key was pressed; the grid changes nothing unless a range is selected, whose
// unprotected cells an editable grid then clears
#define DGN_DELETEKEY    9
// an edit was stored or cancelled, DGM_DELETECELL removed a cell, or a paste, cut, clear or undo
// wrote cells
#define DGN_EDITEND      10
// F1 was pressed; F2 to F11 give the codes between
#define DGN_F1           11
// F12 was pressed
#define DGN_F12          22
// the grid got the keyboard focus; lParam 0
#define DGN_SETFOCUS     23
// the grid lost the keyboard focus, after an open edit was stored; lParam 0
#define DGN_KILLFOCUS    24
// a click made a data cell current; sent before the row and column notifications
#define DGN_CLICK        25
// a key or the mouse on the cells changed the selected range; a click on a title selects its
// column or row, or every cell, and announces nothing, as such clicks never did
#define DGN_RANGECHANGED 26
// a paste, cut or clear left protected cells as they were; lParam: how many
#define DGN_PROTECTEDSKIPPED 27

// Value types of a cell, as DGM_GETCELLTYPE answers them (0: the cell has no record).
#define DGT_TEXT       1  // plain text
#define DGT_NUMBER     2  // a number, drawn right-aligned
#define DGT_TRUE       3  // TRUE, drawn as a checked box
#define DGT_FALSE      4  // FALSE, drawn as an empty box
#define DGT_OWNERDRAW  5  // a text starting with ~, drawn by the parent (DGN_DRAWCELL)

// Screen readers: the grid answers WM_GETOBJECT for OBJID_CLIENT with an accessible table of rows and
// cells and raises focus, selection and value events; answering starts COM (single-threaded) on a
// thread that has not started it, since the object is handed over marshalled.

// Creation descriptor of a grid: the plain window descriptor with its defaults. hMenu carries the
// grid's control id.
struct VYCLASS_API DATAGRID_CREATE : public WND_CREATE {
    DATAGRID_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// Wrapper of a "vy_wc_datagrid" window; the grid's data lives in its window, reached by messages.
class VYCLASS_API CVyDataGrid : public CVyWinControl {
public:
    CVyDataGrid();
    virtual ~CVyDataGrid();

    // Overridable, in slot order.
    // A descriptor whose hMenu is 0 gets the first id from 0xDA00 up that no live grid and no
    // child of the parent holds, since id 0 cannot bind a grid to its state.
    virtual HWND Create(void* desc);  // a DATAGRID_CREATE; the grid, null on failure
    // the base's routing: the grid's own messages go to its window procedure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height, extended style bits; the id is chosen as
    // for a descriptor without one.
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwExStyle);
};

#endif
