// Data list view: a report list for tabular data with full-row selection and optional grid lines
// at a fixed row height.
#ifndef VYCLASS_CONTROLS_DATALISTVIEW_H
#define VYCLASS_CONTROLS_DATALISTVIEW_H

#include "../core/vydefs.h"
#include "listview.h"

// Descriptor of a data list view: the list view's, and whether grid lines are drawn.
struct VYCLASS_API DATALISTVIEW_CREATE : public LISTVIEW_CREATE {
    DATALISTVIEW_CREATE();
    void Clear();               // back to the defaults of the constructor, grid lines on

    int bGridLines;             // non-zero (the default): grid lines, rows 14 pixels high
};

// A "SysListView32" superclass of its own class name. Build adds nothing; rows, columns, sorting
// and the move commands are CVyListView's. A single click is quiet. Its descriptor is a
// DATALISTVIEW_CREATE, so the list view's positional Create is not offered.
class VYCLASS_API CVyDataListView : public CVyListView {
public:
    CVyDataListView();
    virtual ~CVyDataListView();

    // Overridable, in slot order (hosts derive: never reorder).
    virtual HWND Create(void* desc);  // a DATALISTVIEW_CREATE; the view, null on failure
    virtual void Build();                                        // adds nothing
    // a single click is quiet; the rest as CVyListView
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnItemFocused(WPARAM wParam, LPARAM nmhdr);  // -1 from another sender

    // Positional creation: parent, x, y, width, height, extra styles, extra extended styles, grid lines
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle, DWORD dwExStyle,
                int bGridLines);

    // Notification handlers
    LRESULT OnClick(WPARAM wParam, LPARAM nmhdr);   // 0; -1 from another sender
};

#endif
