#include "controls/wincontrol.h"

CVyWinControl::CVyWinControl()
{
}

CVyWinControl::~CVyWinControl()
{
}

HWND CVyWinControl::Create(void* desc)
{
    if (!desc)
        return NULL;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->dwStyle |= WS_CHILD | WS_VISIBLE;
    HWND hWnd = CVyWnd::Create(desc);
    // Only the common part: a derived descriptor's own fields keep their values.
    pc->WND_CREATE::Clear();
    return hWnd;
}

LRESULT CVyWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyWnd::WndProc(msg, wParam, lParam);
}
