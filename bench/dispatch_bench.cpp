// Round-trip cost of SendMessageW to a window bound to a CVyWnd, against a plain window procedure
// doing the same work, with growing numbers of bound windows in the window map.
#include "window/wnd.h"

#include "benchclock.h"

#include <cstdio>
#include <vector>

namespace {

const UINT kBenchMsg = WM_APP + 1;
const int kCounts[] = {1, 100, 1000, 10000};
const double kTargetSeconds = 0.2;

LONG g_nPlainHits;

LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kBenchMsg)
        return ++g_nPlainHits;
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

class BenchWnd : public CVyWnd {
public:
    BenchWnd() : m_nHits(0) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kBenchMsg)
            return ++m_nHits;
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    LONG m_nHits;
};

// Nanoseconds per message, repeating until the run lasts long enough to be measured.
double NsPerMessage(HWND hWnd)
{
    for (int n = 1000;; n *= 4) {
        double start = Now();
        for (int i = 0; i < n; ++i)
            ::SendMessageW(hWnd, kBenchMsg, 0, 0);
        double elapsed = Now() - start;
        if (elapsed >= kTargetSeconds || n >= (1 << 24))
            return elapsed * 1e9 / n;
    }
}

HWND CreatePlainWindow()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"vy_bench_plain";
    ::RegisterClassExW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
}

bool Bind(std::vector<BenchWnd*>& bound)
{
    BenchWnd* pWnd = new BenchWnd;
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_bench";
    wc.hParent = HWND_MESSAGE;
    wc.nCmdShow = SW_HIDE;
    if (!pWnd->Create(&wc)) {
        delete pWnd;
        return false;
    }
    bound.push_back(pWnd);
    return true;
}

}

int main()
{
    HWND hPlain = CreatePlainWindow();
    if (!hPlain) {
        std::printf("cannot create the plain window\n");
        return 1;
    }
    double nsPlain = NsPerMessage(hPlain);
    std::printf("plain window procedure: %.0f ns per message\n\n", nsPlain);
    std::printf("%8s  %14s  %8s  %14s  %8s\n", "bound", "last bound ns", "ratio", "first bound ns", "ratio");

    std::vector<BenchWnd*> bound;
    for (int nCount : kCounts) {
        while (static_cast<int>(bound.size()) < nCount) {
            if (!Bind(bound)) {
                std::printf("cannot create window %u\n", static_cast<unsigned>(bound.size()) + 1);
                return 1;
            }
        }
        double nsLast = NsPerMessage(*bound.back());
        double nsFirst = NsPerMessage(*bound.front());
        std::printf("%8d  %14.0f  %8.2f  %14.0f  %8.2f\n", nCount, nsLast, nsLast / nsPlain, nsFirst,
                    nsFirst / nsPlain);
    }

    for (BenchWnd* pWnd : bound) {
        ::DestroyWindow(*pWnd);
        delete pWnd;
    }
    ::DestroyWindow(hPlain);
    return 0;
}
