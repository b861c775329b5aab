#include "gridpage.h"
#include "pagehost.h"

#include <cwchar>

namespace {

const int kRows = 1000;
const UINT kGridId = 1;
const COLORREF kShaded = RGB(228, 228, 228);
const COLORREF kBar = RGB(46, 139, 87);
const COLORREF kBarFrame = RGB(120, 120, 120);

// Columns: title, artist (protected), length, done (check box), quality (a bar drawn here).
struct Column {
    UINT uTextId;
    int cx;
};
const Column kColumns[] = {
    {32018, 150},   // "Title"
    {32019, 110},   // "Artist"
    {32027, 70},    // "Length"
    {32054, 56},    // "Done"
    {32026, 130},   // "Quality"
};
const int kColumnCount = ARRAYSIZE(kColumns);
const int kRowTitleWidth = 44;  // the column of row numbers

const wchar_t* const kArtists[] = {L"Aurora Vale", L"The Lanterns", L"Mika Stone", L"North Shore", L"Okko"};

LRESULT SetCell(HWND hGrid, int nRow, int nCol, const wchar_t* pszText)
{
    DG_CELL cell = {nRow, nCol};
    return ::SendMessageW(hGrid, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                          reinterpret_cast<LPARAM>(pszText));
}

}

HWND CDemoGridPage::Open(HWND hMain, const RECT* prcPane)
{
    if (m_hWnd) {
        SetForeground();
        return m_hWnd;
    }
    FORM_CREATE fc;
    fc.hMain = hMain;
    fc.x = Px(hMain, 90);
    fc.y = Px(hMain, 70);
    fc.cx = Px(hMain, 640);
    fc.cy = Px(hMain, 460);
    fc.dwStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    CVyString title(g_Lang.Load(ID_DEMO_GRID, L"String"));
    fc.lpszText = title;
    PlaceInPane(fc, hMain, prcPane);
    if (!Create(&fc))
        return nullptr;
    DATAGRID_CREATE dc;
    dc.hParent = m_hWnd;
    dc.cx = IW();
    dc.cy = IH();
    dc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kGridId));
    if (!m_grid.Create(&dc))
        return m_hWnd;
    Fill();
    m_grid.SetFocus();
    return m_hWnd;
}

void CDemoGridPage::Fill()
{
    HWND hGrid = m_grid;
    ::SendMessageW(hGrid, DGM_SETSIZE, kRows, kColumnCount);
    SizeColumns();
    ::SendMessageW(hGrid, DGM_SETPROTECTEDBKCOLOR, kShaded, 0);
    ::SendMessageW(hGrid, DGM_SETEDITABLE, 1, 0);
    ::SendMessageW(hGrid, DGM_SETCOLRESIZE, 1, 0);
    ::SendMessageW(hGrid, DGM_SETFILLLAST, 0, 0);
    wchar_t sz[32];
    for (int r = 1; r <= kRows; ++r) {
        swprintf(sz, ARRAYSIZE(sz), L"Track %d", r);
        SetCell(hGrid, r, 1, sz);
        ::SendMessageW(hGrid, DGM_SETDEFPROTECT, 1, 0);
        SetCell(hGrid, r, 2, kArtists[(r * 7) % ARRAYSIZE(kArtists)]);
        ::SendMessageW(hGrid, DGM_SETDEFPROTECT, 0, 0);
        swprintf(sz, ARRAYSIZE(sz), L"%d:%02d", 2 + (r * 13) % 4, (r * 37) % 60);
        SetCell(hGrid, r, 3, sz);
        SetCell(hGrid, r, 4, r % 3 ? L"TRUE" : L"false");
        swprintf(sz, ARRAYSIZE(sz), L"~%d", (r * 29) % 101);
        SetCell(hGrid, r, 5, sz);
    }
    SetTexts();
    ::SendMessageW(hGrid, DGM_SETCURCELL, 3, 1);
    DG_RANGE selected = { 3, 1, 6, 3 };
    ::SendMessageW(hGrid, DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&selected));
}

// The demo's widths, at the page's DPI.
void CDemoGridPage::SizeColumns()
{
    ::SendMessageW(m_grid, DGM_SETCOLWIDTH, 0, Px(m_hWnd, kRowTitleWidth));
    for (int c = 0; c < kColumnCount; ++c)
        ::SendMessageW(m_grid, DGM_SETCOLWIDTH, static_cast<WPARAM>(c + 1), Px(m_hWnd, kColumns[c].cx));
}

// The title and the column titles kept in the header row follow the current language.
void CDemoGridPage::SetTexts()
{
    ::SetWindowTextW(m_grid, g_Lang.Load(ID_DEMO_GRID, L"String"));
    for (int c = 0; c < kColumnCount; ++c)
        SetCell(m_grid, 0, c + 1, g_Lang.Load(kColumns[c].uTextId, L"String"));
}

void CDemoGridPage::ChangeLang()
{
    SetText(ID_DEMO_GRID);
    if (m_grid.m_hWnd)
        SetTexts();
}

// The tag of a quality cell is its percentage.
void CDemoGridPage::DrawBar(const RECT& rc)
{
    int nPercent = static_cast<int>(::SendMessageW(m_grid, DGM_GETDRAWTAG, 0, 0));
    nPercent = nPercent < 0 ? 0 : nPercent > 100 ? 100 : nPercent;
    RECT frame = rc;
    // A quarter of the row's height above and below, whatever height the grid gives its rows.
    ::InflateRect(&frame, -Px(m_grid, 2), -(rc.bottom - rc.top) / 4);
    RECT bar = frame;
    bar.right = bar.left + (frame.right - frame.left) * nPercent / 100;
    HDC hdc = ::GetDC(m_grid);
    HBRUSH hBar = ::CreateSolidBrush(kBar);
    HBRUSH hFrame = ::CreateSolidBrush(kBarFrame);
    ::FillRect(hdc, &bar, hBar);
    ::FrameRect(hdc, &frame, hFrame);
    ::DeleteObject(hFrame);
    ::DeleteObject(hBar);
    ::ReleaseDC(m_grid, hdc);
}

LRESULT CDemoGridPage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == kGridId && HIWORD(wParam) == DGN_DRAWCELL && lParam) {
        DrawBar(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    if (msg == WM_SIZE && m_grid.m_hWnd)
        ::MoveWindow(m_grid, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    if (msg == kDemoDpiChanged && m_grid.m_hWnd)
        SizeColumns();
    return CVyForm::WndProc(msg, wParam, lParam);
}
