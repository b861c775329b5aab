// The data grid: a self-drawn table of text cells driven by its own messages, and its wrapper.
#ifndef VYCLASS_GRID_DATAGRID_H
#define VYCLASS_GRID_DATAGRID_H

#include "core/vydefs.h"
#include "controls/wincontrol.h"

// Address of a cell: row 0 holds the column titles, column 0 the row titles.
struct DG_CELL {
    int nRow;
    int nCol;
};

// Messages, sent to the grid window.
#define DGM_SETCELLPROTECT       (WM_USER + 1)
#define DGM_SETDEFPROTECT        (WM_USER + 2)
#define DGM_SETCELLTEXT          (WM_USER + 3)
#define DGM_GETCELLTEXT          (WM_USER + 4)
#define DGM_CLEAR                (WM_USER + 5)
#define DGM_SETSIZE              (WM_USER + 6)
#define DGM_DELETECELL           (WM_USER + 7)
#define DGM_SETCURCELL           (WM_USER + 8)
#define DGM_SETAUTOROWS          (WM_USER + 9)
#define DGM_GETDRAWTAG           (WM_USER + 10)
#define DGM_SETCOLWIDTH          (WM_USER + 11)
#define DGM_SETHEADERHEIGHT      (WM_USER + 12)
#define DGM_GETCELLTYPE          (WM_USER + 13)
#define DGM_ISCELLPROTECTED      (WM_USER + 14)
#define DGM_DRAWFOCUS            (WM_USER + 15)
#define DGM_SETROWHEIGHT         (WM_USER + 16)
#define DGM_SETFOCUSCOLOR        (WM_USER + 17)
#define DGM_SETPROTECTEDBKCOLOR  (WM_USER + 18)
#define DGM_SETCELLBKCOLOR       (WM_USER + 19)
#define DGM_SHOWROWNUMBERS       (WM_USER + 20)
#define DGM_SHOWCOLLETTERS       (WM_USER + 21)
#define DGM_MARKROW              (WM_USER + 22)
#define DGM_GETROWCOUNT          (WM_USER + 23)
#define DGM_GETCOLCOUNT          (WM_USER + 24)
#define DGM_NOTIFYROW            (WM_USER + 25)
#define DGM_NOTIFYCOL            (WM_USER + 26)
#define DGM_GETCURROW            (WM_USER + 27)
#define DGM_GETCURCOL            (WM_USER + 28)
#define DGM_REDRAW               (WM_USER + 29)
#define DGM_GETCOLWIDTH          (WM_USER + 30)
#define DGM_GETROWHEIGHT         (WM_USER + 31)
#define DGM_GETHEADERHEIGHT      (WM_USER + 32)
#define DGM_SETTITLEHEIGHT       (WM_USER + 33)
#define DGM_SETCURROWBKCOLOR     (WM_USER + 34)
#define DGM_SETCURROWTEXTCOLOR   (WM_USER + 35)
#define DGM_SETEDITABLE          (WM_USER + 36)
#define DGM_SETGRIDCOLOR         (WM_USER + 37)
#define DGM_SETFILLLAST          (WM_USER + 38)
#define DGM_SETFITHEIGHT         (WM_USER + 39)
#define DGM_SETSINGLELINE        (WM_USER + 40)
#define DGM_SETAUTOSIZEALL       (WM_USER + 41)
#define DGM_SETCOLRESIZE         (WM_USER + 42)
#define DGM_SETTITLEFONT         (WM_USER + 43)
#define DGM_SETHEADERFONT        (WM_USER + 44)

// Notification codes, in the high word of the WM_COMMAND the grid sends its parent.
#define DGN_BADCELL      3
#define DGN_DRAWCELL     4
#define DGN_CELLCHANGED  5
#define DGN_ROWCHANGED   6
#define DGN_COLCHANGED   7
#define DGN_EDITSTART    8
#define DGN_DELETEKEY    9
#define DGN_EDITEND      10
#define DGN_F1           11
#define DGN_F12          22
#define DGN_SETFOCUS     23
#define DGN_KILLFOCUS    24
#define DGN_CLICK        25

// Value types of a cell, as DGM_GETCELLTYPE answers them (0: the cell has no record).
#define DGT_TEXT       1
#define DGT_NUMBER     2
#define DGT_TRUE       3
#define DGT_FALSE      4
#define DGT_OWNERDRAW  5

// Creation descriptor of a grid: the plain window descriptor with its defaults. hMenu carries the
// grid's control id.
struct VYCLASS_API DATAGRID_CREATE : public WND_CREATE {
    DATAGRID_CREATE();
    void Clear();
};

// Wrapper of a "vy_wc_datagrid" window; the grid's data lives in its window, reached by messages.
class VYCLASS_API CVyDataGrid : public CVyWinControl {
public:
    CVyDataGrid();
    virtual ~CVyDataGrid();

    // Overridable, in slot order.
    // A descriptor whose hMenu is 0 gets the first id from 0xDA00 up that no live grid and no
    // child of the parent holds, since id 0 cannot bind a grid to its state.
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height, extended style bits; the id is chosen as
    // for a descriptor without one.
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwExStyle);
};

#endif
