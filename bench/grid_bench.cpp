// The data grid's cell writes, reads, repaint, memory and far jumps of the current cell, side by side
// with a report-mode list view holding the same texts or rows.
#include "grid/datagrid.h"

#include "benchclock.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the data grid and a report list view through comparable jobs and prints numbered sections:
// filling, random writes and reads, a repaint, memory per cell and long moves of the current cell.
// main first writes and reads grids of 10^6, 10^5 and 10^4 cells on a shown host, taking memory
// growth and repaint times from the largest, then lets the Compare and Peer functions add the list
// view's side. Both controls are driven by SendMessageW, which returns when the message has been
// handled, and UpdateWindow brings painting into the timed span. Grid cells are numbered from 1
// here, list view items and columns from 0.
const int kFillRows = 10000;
const int kFillCols = 10;
const int kStoreCols = 250;                 // sizes below are rows of this many columns
const int kSizes[] = { 10000, 100000, 1000000 };
const int kShownCols = 12;
const int kShownRows = 40;
const int kColWidth = 100;
const int kRowHeight = 21;
const int kRepaints = 20;
// 22 characters of 2 bytes, 44 bytes: the yardstick for the memory per cell in section 5.
const size_t kRecordBytes = (13 + 8 + 1) * sizeof(wchar_t);
const int kJumpRows = 32000;
const int kJumpCols = 5;
const int kJumps = 5;

// Committed private memory, summed over the address space: the process counters of the
// system under test do not report it.
SIZE_T PrivateBytes()
{
    SIZE_T cb = 0;
    MEMORY_BASIC_INFORMATION mbi;
    // Steps from region to region; VirtualQuery returns 0 past the end of the user address space,
    // which ends the loop.
    for (const char* p = nullptr; ::VirtualQuery(p, &mbi, sizeof(mbi)) == sizeof(mbi);
         p = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize) {
        // Reserved ranges take no memory yet, and mapped files and images are not private, so
        // neither is added.
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE)
            cb += mbi.RegionSize;
    }
    return cb;
}

// Eight-character texts, one per cell.
std::vector<std::wstring> MakeTexts(size_t n)
{
    std::vector<std::wstring> texts(n);
    wchar_t sz[16];
    for (size_t i = 0; i < n; ++i) {
        // One letter and seven digits: 42 becomes t0000042. The modulo keeps the number to seven
        // digits.
        swprintf(sz, 16, L"t%07u", static_cast<unsigned>(i % 10000000));
        texts[i] = sz;
    }
    return texts;
}

HWND MakeHost(int cx, int cy, bool bShow)
{
    // The class is registered again on a later call; that registration fails and the window uses
    // the first one.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"grid_bench_host";
    ::RegisterClassW(&wc);
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, cx, cy,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (bShow)
        ::ShowWindow(hWnd, SW_SHOW);
    return hWnd;
}

HWND MakeGrid(CVyDataGrid& grid, HWND hParent, int cx, int cy)
{
    HWND hGrid = grid.Create(hParent, 0, 0, cx, cy, 0);
    ::SendMessageW(hGrid, DGM_SETFITHEIGHT, 0, 0);
    return hGrid;
}

void SetCell(HWND hGrid, int nRow, int nCol, const wchar_t* pszText)
{
    // The cell lives on the stack, which is enough because SendMessageW returns after the grid has
    // dealt with it.
    DG_CELL cell = { nRow, nCol };
    ::SendMessageW(hGrid, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                   reinterpret_cast<LPARAM>(pszText));
}

HWND MakeListView(HWND hParent, int cx, int cy, int nCols)
{
    HWND hList = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, cx, cy,
                                   hParent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    for (int c = 0; c < nCols; ++c) {
        LVCOLUMNW col = {};
        col.mask = LVCF_WIDTH | LVCF_TEXT;
        col.cx = kColWidth;
        col.pszText = const_cast<wchar_t*>(L"col");
        ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    return hList;
}

double FillListView(HWND hList, const std::vector<std::wstring>& texts, int nRows, int nCols)
{
    double start = Now();
    for (int r = 0; r < nRows; ++r) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        // texts is row-major: row 3, column 4 of 10 columns is entry 34. It must hold at least
        // nRows * nCols entries.
        item.pszText = const_cast<wchar_t*>(texts[static_cast<size_t>(r) * nCols].c_str());
        ::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < nCols; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<wchar_t*>(texts[static_cast<size_t>(r) * nCols + c].c_str());
            ::SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
        }
    }
    return Now() - start;
}

double FillGridInOrder(HWND hGrid, const std::vector<std::wstring>& texts, int nRows, int nCols)
{
    double start = Now();
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nCols; ++c)
            SetCell(hGrid, r + 1, c + 1, texts[static_cast<size_t>(r) * nCols + c].c_str());
    }
    return Now() - start;
}

struct RepaintResult {
    double msMean;
    double msMedian;    // less moved than the mean by what else runs on the machine
};

RepaintResult RepaintMs(HWND hWnd)
{
    ::UpdateWindow(hWnd);
    // Painting still pending was flushed above, so the first timed round does not pay for it.
    std::vector<double> ms;
    double start = Now();
    for (int i = 0; i < kRepaints; ++i) {
        // InvalidateRect just marks the window; UpdateWindow sends WM_PAINT at once instead of
        // leaving it to the queue, so the paint falls between the two clock readings. The window
        // must be visible, or nothing is painted.
        double one = Now();
        ::InvalidateRect(hWnd, nullptr, FALSE);
        ::UpdateWindow(hWnd);
        ms.push_back((Now() - one) * 1000.0);
    }
    double msMean = (Now() - start) * 1000.0 / kRepaints;
    std::sort(ms.begin(), ms.end());
    // With 20 sorted values the median is the mean of entries 9 and 10; the formula needs an even
    // kRepaints.
    return { msMean, (ms[kRepaints / 2 - 1] + ms[kRepaints / 2]) / 2 };
}

// Both are filled hidden, as a host fills a view before showing it: a shown list view repaints its
// scroll bars on every insertion.
void CompareFill()
{
    HWND hHost = MakeHost(600, 400, false);
    std::vector<std::wstring> texts = MakeTexts(static_cast<size_t>(kFillRows) * kFillCols);
    const double nCells = static_cast<double>(kFillRows) * kFillCols;
    HWND hList = MakeListView(hHost, 600, 400, kFillCols);
    SIZE_T cbBefore = PrivateBytes();
    double tList = FillListView(hList, texts, kFillRows, kFillCols);
    double cbListCell = static_cast<double>(PrivateBytes() - cbBefore) / nCells;
    ::DestroyWindow(hList);
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, hHost, 600, 400);
    cbBefore = PrivateBytes();
    double tGrid = FillGridInOrder(hGrid, texts, kFillRows, kFillCols);
    double cbGridCell = static_cast<double>(PrivateBytes() - cbBefore) / nCells;
    ::DestroyWindow(hGrid);
    ::DestroyWindow(hHost);
    std::printf("1. fill %d cells (%d rows x %d columns)\n", kFillRows * kFillCols, kFillRows, kFillCols);
    std::printf("   %-34s %10.1f ms\n   %-34s %10.1f ms\n   ratio grid / list view %.3f (target <= 0.2)\n",
                "list view LVM_INSERTITEM/SETITEMTEXT", tList * 1000, "grid DGM_SETCELLTEXT", tGrid * 1000,
                tGrid / tList);
    std::printf("   private bytes per cell: list view %.1f, grid %.1f (what the list view freed may serve the grid)\n\n",
                cbListCell, cbGridCell);
}

struct SizeResult {
    int nCells;
    double usWrite;
    double usRead;
};

// Writes every cell once in random order, then reads every cell back.
SizeResult WriteAndRead(HWND hGrid, int nCells, const std::vector<std::wstring>& texts, SIZE_T* pcbGrown)
{
    // nCells must be a multiple of kStoreCols, or the last cells would fall in a row beyond nRows:
    // 10,000 cells make 40 full rows of 250.
    int nRows = nCells / kStoreCols;
    std::vector<int> order(static_cast<size_t>(nCells));
    for (int i = 0; i < nCells; ++i)
        order[static_cast<size_t>(i)] = i;
    // A fixed seed gives the same order in each run of one build, so figures can be compared.
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    ::SendMessageW(hGrid, DGM_SETSIZE, static_cast<WPARAM>(nRows), kStoreCols);

    // The grid has its size already, so memory taken by DGM_SETSIZE is not part of the growth.
    SIZE_T cbBefore = PrivateBytes();
    double start = Now();
    // Entry 1234 goes to row 5, column 235: 1234 / 250 is 4 and the remainder 234, both then
    // counted from 1.
    for (int i : order)
        SetCell(hGrid, i / kStoreCols + 1, i % kStoreCols + 1, texts[static_cast<size_t>(i)].c_str());
    double tWrite = Now() - start;
    *pcbGrown = PrivateBytes() - cbBefore;

    // Cells are read back in row order, unlike the writes; the texts have 8 characters, far below
    // the buffer's 1000.
    wchar_t szBuffer[1000];
    start = Now();
    for (int i = 0; i < nCells; ++i) {
        DG_CELL cell = { i / kStoreCols + 1, i % kStoreCols + 1 };
        ::SendMessageW(hGrid, DGM_GETCELLTEXT, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(szBuffer));
    }
    double tRead = Now() - start;
    return { nCells, tWrite * 1e6 / nCells, tRead * 1e6 / nCells };
}

void RepaintPeer(HWND hHost, int cx, int cy, const std::vector<std::wstring>& texts, const RepaintResult& grid)
{
    HWND hList = MakeListView(hHost, cx, cy, kShownCols);
    // 1000 rows fill the view many times over, and a repaint draws just the visible ones; cx and
    // cy have to be those the grid was measured with.
    FillListView(hList, texts, 1000, kShownCols);
    RepaintResult list = RepaintMs(hList);
    ::DestroyWindow(hList);
    std::printf("4. one full repaint, %d rows x %d columns shown, grid holding 10^6 cells (mean and median of %d)\n",
                kShownRows, kShownCols, kRepaints);
    std::printf("   %-34s %10.2f ms %10.2f ms\n   %-34s %10.2f ms %10.2f ms (target <= 10 ms)\n",
                "list view (1000 rows)", list.msMean, list.msMedian, "grid", grid.msMean, grid.msMedian);
    std::printf("   ratio grid / list view %.2f, of the medians %.2f\n\n", grid.msMean / list.msMean,
                grid.msMedian / list.msMedian);
}

struct JumpResult {
    double msMove;      // the message alone
    double msPainted;   // the message and the repaint it causes
};

// Means over runs that each start from their own state.
JumpResult JumpMs(HWND hWnd, const std::function<void()>& prepare, const std::function<void()>& jump)
{
    JumpResult r = { 0, 0 };
    for (int i = 0; i < kJumps; ++i) {
        // prepare puts the control back to its starting state, and the UpdateWindow after it
        // flushes that paint, so both stay out of the times.
        prepare();
        ::UpdateWindow(hWnd);
        double start = Now();
        jump();
        double moved = Now();
        ::UpdateWindow(hWnd);
        r.msMove += moved - start;
        r.msPainted += Now() - start;
    }
    r.msMove *= 1000.0 / kJumps;
    r.msPainted *= 1000.0 / kJumps;
    return r;
}

void PrintJump(const char* pszWhat, const JumpResult& r, const char* pszTarget)
{
    std::printf("   %-42s %10.2f %12.2f   %s\n", pszWhat, r.msMove, r.msPainted, pszTarget);
}

void SendKey(HWND hWnd, WPARAM vk, bool bCtrl)
{
    BYTE state[256];
    ::GetKeyboardState(state);
    // WM_KEYDOWN does not carry the state of Ctrl, which a handler asks from the thread's keyboard
    // state, so that state is set around the message and put back afterwards. SendMessageW returns
    // after the key is handled, so the restored value comes too late to disturb it.
    BYTE saved = state[VK_CONTROL];
    state[VK_CONTROL] = bCtrl ? 0x80 : 0;
    ::SetKeyboardState(state);
    ::SendMessageW(hWnd, WM_KEYDOWN, vk, 1);
    state[VK_CONTROL] = saved;
    ::SetKeyboardState(state);
}

// The peer: a virtual report list view of as many rows, its focus taken from the first to the
// last item by the End key and by LVM_ENSUREVISIBLE.
void JumpPeer(HWND hHost, int cx, int cy, JumpResult* pKey, JumpResult* pSet)
{
    // With LVS_OWNERDATA the control stores a count instead of items, so 32,000 rows need no
    // filling.
    HWND hList = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                                   cx, cy, hHost, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    LVCOLUMNW col = {};
    col.mask = LVCF_WIDTH;
    col.cx = kColWidth;
    for (int c = 0; c < kJumpCols; ++c)
        ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    ::SendMessageW(hList, LVM_SETITEMCOUNT, kJumpRows, 0);
    // End moves on from the focused item, so focus and selection return to item 0, and the view is
    // scrolled back for the next run.
    auto toFirst = [hList] {
        LVITEMW item = {};
        item.stateMask = item.state = LVIS_FOCUSED | LVIS_SELECTED;
        ::SendMessageW(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        ::SendMessageW(hList, LVM_ENSUREVISIBLE, 0, FALSE);
    };
    *pKey = JumpMs(hList, toFirst, [hList] { SendKey(hList, VK_END, false); });
    *pSet = JumpMs(hList, toFirst, [hList] { ::SendMessageW(hList, LVM_ENSUREVISIBLE, kJumpRows - 1, FALSE); });
    ::DestroyWindow(hList);
}

void CompareJumps(HWND hHost, int cx, int cy)
{
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, hHost, cx, cy);
    ::SendMessageW(hGrid, DGM_SETSIZE, kJumpRows, kJumpCols);
    auto toFirst = [hGrid] { ::SendMessageW(hGrid, DGM_SETCURCELL, 1, 1); };
    JumpResult key = JumpMs(hGrid, toFirst, [hGrid] { SendKey(hGrid, VK_END, true); });
    JumpResult set = JumpMs(hGrid, toFirst, [hGrid] { ::SendMessageW(hGrid, DGM_SETCURCELL, kJumpRows, 1); });
    // Asked after DGM_SETSIZE, so the range is that of the sized grid. MAKEWPARAM holds 16 bits of
    // position, so nMax must stay below 65,536.
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hGrid, SB_VERT, &nMin, &nMax);
    // Selecting row 1 comes first and the scroll second, so that Down starts with its cell far
    // outside the view.
    auto viewAtEnd = [hGrid, nMax] {
        ::SendMessageW(hGrid, DGM_SETCURCELL, 1, 1);
        ::SendMessageW(hGrid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nMax), 0);
    };
    JumpResult down = JumpMs(hGrid, viewAtEnd, [hGrid] { SendKey(hGrid, VK_DOWN, false); });
    ::DestroyWindow(hGrid);
    JumpResult listKey, listSet;
    JumpPeer(hHost, cx, cy, &listKey, &listSet);

    std::printf("6. current cell from row 1 to row %d of %d (mean of %d)\n", kJumpRows, kJumpRows, kJumps);
    std::printf("   %-42s %10s %12s\n", "", "ms moving", "ms + repaint");
    PrintJump("list view End key", listKey, "");
    PrintJump("grid Ctrl+End", key, "(target <= 20 ms)");
    PrintJump("grid Down on row 1, view at the last row", down, "(target <= 20 ms)");
    PrintJump("list view LVM_ENSUREVISIBLE", listSet, "");
    PrintJump("grid DGM_SETCURCELL", set, "(target <= 20 ms)");
    std::printf("   ratio grid / list view with repaint: key %.2f, message %.2f\n",
                key.msPainted / listKey.msPainted, set.msPainted / listSet.msPainted);
}

}

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_LISTVIEW_CLASSES };
    ::InitCommonControlsEx(&icc);
    // 12 columns of 100 plus 50 make 1250 pixels of width, 41 rows of 21 make 861 of height; the
    // scroll bars come on top.
    int cx = kColWidth * kShownCols + 50 + ::GetSystemMetrics(SM_CXVSCROLL);
    int cy = kRowHeight * (kShownRows + 1) + ::GetSystemMetrics(SM_CYHSCROLL);
    HWND hHost = MakeHost(cx, cy, true);
    if (!hHost) {
        std::printf("cannot create the host window\n");
        return 1;
    }
    // Enough for the largest size; made before the first memory reading, so the texts are not
    // counted.
    std::vector<std::wstring> texts = MakeTexts(1000000);

    // The largest size first, so that its memory is not served from what smaller runs freed.
    std::vector<SizeResult> results;
    SIZE_T cbGrown = 0;
    RepaintResult repaint = {};
    for (int i = 2; i >= 0; --i) {
        CVyDataGrid grid;
        HWND hGrid = MakeGrid(grid, hHost, cx, cy);
        for (int c = 1; c <= kStoreCols; ++c)
            ::SendMessageW(hGrid, DGM_SETCOLWIDTH, static_cast<WPARAM>(c), kColWidth);
        SIZE_T cb = 0;
        // Inserting at the front turns the falling sizes into rising ones, so results[0] is 10^4
        // cells and results[2] 10^6, as the ratio below expects.
        results.insert(results.begin(), WriteAndRead(hGrid, kSizes[i], texts, &cb));
        if (i == 2) {
            cbGrown = cb;
            repaint = RepaintMs(hGrid);
        }
        ::DestroyWindow(hGrid);
    }

    CompareFill();
    std::printf("2./3. every cell written once in random order, then read back (%d columns)\n", kStoreCols);
    std::printf("   %10s %14s %14s\n", "cells", "us per write", "us per read");
    for (const SizeResult& r : results)
        std::printf("   %10d %14.3f %14.3f\n", r.nCells, r.usWrite, r.usRead);
    std::printf("   write cost 10^6 / 10^4: %.2f (target <= 2)\n\n", results[2].usWrite / results[0].usWrite);
    RepaintPeer(hHost, cx, cy, texts, repaint);
    // Divides by the 10^6 cells of the largest run; 88 bytes per cell would print a ratio of 2.00.
    double perCell = static_cast<double>(cbGrown) / 1e6;
    std::printf("5. private bytes per cell at 10^6 cells of 8 characters: %.1f, record %u bytes, ratio %.2f (target <= 2)\n\n",
                perCell, static_cast<unsigned>(kRecordBytes), perCell / static_cast<double>(kRecordBytes));
    CompareJumps(hHost, cx, cy);
    ::DestroyWindow(hHost);
    return 0;
}
