// Copying a 1000 x 50 range of the data grid to the clipboard and pasting it back, side by side with
// reading and writing the same cells one message at a time.
#include "grid/datagrid.h"

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kRows = 1000;
const int kCols = 50;
const int kRounds = 5;

HWND MakeHost()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"gridclip_bench_host";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

// Texts of eight to twelve characters, a few of them numbers, made before anything is timed.
std::vector<std::wstring> MakeTexts(int nSalt)
{
    std::vector<std::wstring> texts;
    wchar_t sz[32];
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            if (c % 5 == 0)
                swprintf(sz, 32, L"%d.%02d", r * nSalt, c);
            else
                swprintf(sz, 32, L"cell %d/%d", r + nSalt, c);
            texts.push_back(sz);
        }
    }
    return texts;
}

void Fill(HWND hGrid, const std::vector<std::wstring>& texts)
{
    size_t i = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            DG_CELL cell = { r, c };
            ::SendMessageW(hGrid, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                           reinterpret_cast<LPARAM>(texts[i++].c_str()));
        }
    }
}

void ReadAll(HWND hGrid)
{
    wchar_t sz[DG_MAXCELLTEXT + 1];
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            DG_CELL cell = { r, c };
            ::SendMessageW(hGrid, DGM_GETCELLTEXT, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(sz));
        }
    }
}

// The fastest of the rounds; prepare runs before each, untimed.
double Best(const std::function<void()>& prepare, const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        prepare();
        double t0 = Now();
        run();
        best = std::min(best, Now() - t0);
    }
    return best * 1000.0;
}

void Row(const char* what, double msGrid, const char* peer, double msPeer)
{
    std::printf("   %-44s %9.1f ms\n   %-44s %9.1f ms\n   ratio %.2f (target <= 2)\n\n", what, msGrid, peer,
                msPeer, msGrid / msPeer);
}

}

int main()
{
    HWND hHost = MakeHost();
    CVyDataGrid grid;
    HWND hGrid = grid.Create(hHost, 0, 0, 780, 580, 0);
    ::SendMessageW(hGrid, DGM_SETFITHEIGHT, 0, 0);
    ::SendMessageW(hGrid, DGM_SETSIZE, kRows, kCols);
    ::SendMessageW(hGrid, DGM_SETEDITABLE, 1, 0);
    std::vector<std::wstring> first = MakeTexts(1);
    std::vector<std::wstring> copied = MakeTexts(3);
    std::vector<std::wstring> other = MakeTexts(7);
    Fill(hGrid, first);
    DG_RANGE all = { 1, 1, kRows, kCols };
    ::SendMessageW(hGrid, DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&all));
    std::printf("Range of %d cells (%d rows x %d columns), best of %d rounds\n\n", kRows * kCols, kRows, kCols,
                kRounds);

    auto none = [] {};
    double msCopy = Best(none, [&] { ::SendMessageW(hGrid, DGM_COPY, 0, 0); });
    double msRead = Best(none, [&] { ReadAll(hGrid); });
    std::printf("1. copy\n");
    Row("DGM_COPY (text, CF_UNICODETEXT and CF_TEXT)", msCopy, "DGM_GETCELLTEXT of every cell", msRead);

    // Pasting writes what was copied from another filling, so that every cell changes.
    auto refill = [&] {
        Fill(hGrid, other);
        ::SendMessageW(hGrid, DGM_SETCURCELL, 1, 1);
        ::SendMessageW(hGrid, DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&all));
    };
    Fill(hGrid, copied);
    ::SendMessageW(hGrid, DGM_COPY, 0, 0);
    double msPaste = Best(refill, [&] { ::SendMessageW(hGrid, DGM_PASTE, 0, 0); });
    double msWrite = Best([&] { Fill(hGrid, other); }, [&] { Fill(hGrid, copied); });
    std::printf("2. paste\n");
    Row("DGM_PASTE (parse, protection, undo, write)", msPaste, "DGM_SETCELLTEXT of every cell", msWrite);

    ::DestroyWindow(hGrid);
    ::DestroyWindow(hHost);
    return 0;
}
