// Helpers of the grid tests: a parent that records what its grids tell it, grids made in it, cell
// access in one call, pixels read back from the screen, and a fixture of a focused grid.
#ifndef VYCLASS_TESTS_GRID_GRIDTEST_H
#define VYCLASS_TESTS_GRID_GRIDTEST_H

#include "support/keyinput.h"
#include "support/vytest.h"
#include "grid/datagrid.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gridtest {

// A size the grid chooses itself, given for 96 DPI, at the run's DPI.
inline int AtDpi(int nPixels96)
{
    return vy_ScaleForWindow(nullptr, nPixels96);
}

struct Note {
    UINT nId;
    int nCode;
    LPARAM lParam;
};

// A top-level window (shown or hidden) that records every WM_COMMAND as a note and hands it to
// m_onNote; owner-drawn cells are handed to m_onDrawCell.
class GridHost {
public:
    explicit GridHost(bool bShow = false, int cx = 640, int cy = 480)
    {
        static bool s_bRegistered = false;
        if (!s_bRegistered) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = ProcBus;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = L"gridtest_host";
            ::RegisterClassW(&wc);
            s_bRegistered = true;
        }
        m_hWnd = ::CreateWindowExW(0, L"gridtest_host", L"grid host", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                                   cx, cy, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (bShow) {
            ::ShowWindow(m_hWnd, SW_SHOW);
            ::SetForegroundWindow(m_hWnd);
            vytest::Pump(30);
        }
    }
    ~GridHost()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    GridHost(const GridHost&) = delete;
    GridHost& operator=(const GridHost&) = delete;

    operator HWND() const { return m_hWnd; }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Note& n : m_notes)
            codes.push_back(n.nCode);
        return codes;
    }
    void Forget() { m_notes.clear(); }

    HWND m_hWnd;
    std::vector<Note> m_notes;
    std::function<void(const RECT& rc)> m_onDrawCell;
    std::function<void(const Note& note)> m_onNote;

private:
    static LRESULT CALLBACK ProcBus(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        GridHost* self = reinterpret_cast<GridHost*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (self && msg == WM_COMMAND) {
            Note note = { LOWORD(wParam), HIWORD(wParam), lParam };
            self->m_notes.push_back(note);
            if (self->m_onNote)
                self->m_onNote(note);
            if (HIWORD(wParam) == DGN_DRAWCELL && self->m_onDrawCell)
                self->m_onDrawCell(*reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    }
};

// A grid of the given size at the host's origin; id 0 lets the wrapper choose one.
inline HWND MakeGrid(CVyDataGrid& grid, HWND hParent, int cx, int cy, UINT nId = 0)
{
    DATAGRID_CREATE dc;
    dc.hParent = hParent;
    dc.cx = cx;
    dc.cy = cy;
    dc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId));
    return grid.Create(&dc);
}

inline LRESULT SetCell(HWND hGrid, int nRow, int nCol, const wchar_t* pszText)
{
    DG_CELL cell = { nRow, nCol };
    return ::SendMessageW(hGrid, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                          reinterpret_cast<LPARAM>(pszText));
}

inline std::wstring CellText(HWND hGrid, int nRow, int nCol)
{
    wchar_t text[1000] = L"unset";
    DG_CELL cell = { nRow, nCol };
    ::SendMessageW(hGrid, DGM_GETCELLTEXT, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(text));
    return text;
}

inline LRESULT CellMsg(HWND hGrid, UINT msg, int nRow, int nCol, LPARAM lParam = 0)
{
    DG_CELL cell = { nRow, nCol };
    return ::SendMessageW(hGrid, msg, reinterpret_cast<WPARAM>(&cell), lParam);
}

// Paints what is pending and reads the window's client pixels back.
class Pixels {
public:
    explicit Pixels(HWND hWnd)
    {
        ::UpdateWindow(hWnd);
        vytest::Pump(20);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        m_cx = rc.right;
        m_cy = rc.bottom;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = m_cx;
        bi.bmiHeader.biHeight = -m_cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hdcWnd = ::GetDC(hWnd);
        HBITMAP hbm = ::CreateDIBSection(hdcWnd, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HDC hdcMem = ::CreateCompatibleDC(hdcWnd);
        HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
        ::BitBlt(hdcMem, 0, 0, m_cx, m_cy, hdcWnd, 0, 0, SRCCOPY);
        ::GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(pBits);
        m_bits.assign(p, p + static_cast<size_t>(m_cx) * m_cy);
        ::SelectObject(hdcMem, hOld);
        ::DeleteDC(hdcMem);
        ::DeleteObject(hbm);
        ::ReleaseDC(hWnd, hdcWnd);
    }

    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_cx || y >= m_cy)
            return CLR_INVALID;
        DWORD px = m_bits[static_cast<size_t>(y) * m_cx + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }

    int Count(const RECT& rc, const std::function<bool(COLORREF)>& pred) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x)
                n += pred(At(x, y));
        }
        return n;
    }

    int Count(const RECT& rc, COLORREF cr) const
    {
        return Count(rc, [cr](COLORREF c) { return c == cr; });
    }

private:
    int m_cx;
    int m_cy;
    std::vector<DWORD> m_bits;
};

inline bool IsDark(COLORREF cr)
{
    return cr != CLR_INVALID && GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 3 * 96;
}

inline void SendInputs(INPUT* inputs, UINT n)
{
    vytest::SendAndWait(std::vector<INPUT>(inputs, inputs + n));
}

inline void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInputs(in, 2);
}

inline void MoveMouse(HWND hWnd, int x, int y)
{
    POINT pt = { x, y };
    ::ClientToScreen(hWnd, &pt);
    ::SetCursorPos(pt.x, pt.y);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInputs(&in, 1);
}

inline void MouseButton(bool bDown)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInputs(&in, 1);
}

inline void ClickAt(HWND hWnd, int x, int y)
{
    MoveMouse(hWnd, x, y);
    MouseButton(true);
    MouseButton(false);
}

// A grid's default geometry: the fixed column's width, a column's width and a row's height.
const int kCol0 = AtDpi(50);
const int kCx = AtDpi(50);
const int kCy = AtDpi(21);

inline POINT CellCentre(int nRow, int nCol)
{
    return {kCol0 + (nCol - 1) * kCx + kCx / 2, kCy * nRow + kCy / 2};
}

// An editable grid in a shown host, typed to and clicked through the input queue.
class FocusedGridTest : public ::testing::Test {
public:
    // The host lays out for the DPI, so that its grid shows as many rows and columns at every DPI.
    FocusedGridTest() : m_host(true, AtDpi(640), AtDpi(480)) {}

    void SetUp() override { ASSERT_TRUE(MakeFocusedGrid()); }
    void TearDown() override
    {
        if (::IsWindow(m_grid.m_hWnd))
            ::DestroyWindow(m_grid.m_hWnd);
    }

    // False when the grid was not made or did not take the focus; the host's notes start empty.
    bool MakeFocusedGrid()
    {
        if (!MakeGrid(m_grid, m_host, AtDpi(400), AtDpi(300)))
            return false;
        Send(DGM_SETEDITABLE, 1);
        ::SetFocus(m_grid);
        vytest::Pump(20);
        m_host.Forget();
        return ::GetFocus() == m_grid.m_hWnd;
    }

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_grid.m_hWnd, msg, wParam, lParam);
    }

    void Type(const char* keys)
    {
        for (const char* p = keys; *p; ++p)
            PressKey(static_cast<WORD>(::VkKeyScanA(*p) & 0xFF));
    }

    void Click(int nRow, int nCol)
    {
        POINT pt = CellCentre(nRow, nCol);
        ClickAt(m_grid, pt.x, pt.y);
    }

    LRESULT CurRow() { return Send(DGM_GETCURROW); }
    LRESULT CurCol() { return Send(DGM_GETCURCOL); }

    GridHost m_host;
    CVyDataGrid m_grid;
};
}

#endif
