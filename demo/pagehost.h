// Pages of the demo open as windows of their own or as children filling a pane of the tour.
#ifndef VYCLASS_DEMO_PAGEHOST_H
#define VYCLASS_DEMO_PAGEHOST_H

#include "vyclass.h"

// With a pane rectangle the page becomes a child of hOwner lying there, without caption or frame.
inline void PlaceInPane(FORM_CREATE& fc, HWND hOwner, const RECT* prcPane)
{
    if (!prcPane)
        return;
    fc.hParent = hOwner;
    fc.hMain = nullptr;
    fc.x = prcPane->left;
    fc.y = prcPane->top;
    fc.cx = prcPane->right - prcPane->left;
    fc.cy = prcPane->bottom - prcPane->top;
    fc.dwStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    fc.dwExStyle = WS_EX_CONTROLPARENT;
}

#endif
