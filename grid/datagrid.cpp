#include "datagrid.h"

#include "internal/gridstate.h"

namespace {

const wchar_t kGridClass[] = L"vy_wc_datagrid";
const UINT kFirstChosenId = 0xDA00;
const UINT kLastChosenId = 0xFFFF;  // notifications carry the low 16 bits of the id

#ifndef _WIN64
static_assert(sizeof(WNDCLASSEXW) == 48, "the class record of a 32-bit build is 48 bytes");
#endif

UINT ChooseId(HWND hParent)
{
    for (UINT nId = kFirstChosenId; nId <= kLastChosenId; ++nId) {
        if (!GridIdInUse(nId) && !(hParent && ::GetDlgItem(hParent, static_cast<int>(nId))))
            return nId;
    }
    return 0;
}

void RegisterGridClass(const WNDCLASSEXW& wcx)
{
    WNDCLASSW wc = {};
    wc.style = wcx.style;
    wc.lpfnWndProc = wcx.lpfnWndProc;
    wc.hInstance = wcx.hInstance;
    wc.hbrBackground = wcx.hbrBackground;
    wc.lpszClassName = wcx.lpszClassName;
    ::RegisterClassW(&wc);
}

}

DATAGRID_CREATE::DATAGRID_CREATE()
{
    Clear();
}

void DATAGRID_CREATE::Clear()
{
    WND_CREATE::Clear();
}

CVyDataGrid::CVyDataGrid()
{
}

CVyDataGrid::~CVyDataGrid()
{
}

HWND CVyDataGrid::Create(void* desc)
{
    if (!desc)
        return nullptr;
    DATAGRID_CREATE* pc = static_cast<DATAGRID_CREATE*>(desc);
    pc->cbSize = sizeof(WNDCLASSEXW);
    pc->style = CS_HREDRAW | CS_VREDRAW;
    pc->lpfnWndProc = GridWndProc;
    pc->cbClsExtra = pc->cbWndExtra = 0;
    pc->hInstance = ::GetModuleHandleW(nullptr);
    pc->hIcon = pc->hIconSm = nullptr;
    pc->hCursor = nullptr;
    pc->lpszMenuName = nullptr;
    pc->hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    pc->lpszClassName = kGridClass;
    GridInitFreeRecords();
    RegisterGridClass(*pc);
    if (!pc->hMenu)
        pc->hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ChooseId(pc->hParent)));
    HWND hWnd = CVyWinControl::Create(desc);
    // The grid holds no controls: as a control parent, Tab would look inside it and pass it by.
    if (hWnd)
        ::SetWindowLongW(hWnd, GWL_EXSTYLE, ::GetWindowLongW(hWnd, GWL_EXSTYLE) & ~WS_EX_CONTROLPARENT);
    return hWnd;
}

LRESULT CVyDataGrid::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyDataGrid::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwExStyle)
{
    DATAGRID_CREATE dc;
    dc.hParent = hParent;
    dc.x = x;
    dc.y = y;
    dc.cx = cx;
    dc.cy = cy;
    dc.dwExStyle |= dwExStyle;
    return Create(&dc);
}
