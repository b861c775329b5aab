// Round-trip cost of SendMessageW to a window bound to a CVyWnd, against a plain window procedure
// doing the same work, with growing numbers of bound windows in the window map: a message handled
// by the window's own object, a WM_NOTIFY its parent reflects to it, and a WM_COMMAND it lifts to
// its parent (that pair is bound on top of each count). The peers of the last two are plain
// procedures that pass the message on by SendMessageW, as a program without the library does.
// Last, the lookup alone: the handle index, a window property and the walk the index replaced.
#include "window/wnd.h"

#include "benchclock.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

namespace {

const UINT kBenchMsg = WM_APP + 1;
const int kCounts[] = {1, 100, 1000, 10000};
const double kTargetSeconds = 0.2;
const wchar_t kBenchProp[] = L"vy_bench_object";

LONG g_nPlainHits;

LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kBenchMsg || ((msg == WM_NOTIFY || msg == WM_COMMAND) && ::GetParent(hWnd)))
        return ++g_nPlainHits;
    if (msg == WM_NOTIFY)
        return ::SendMessageW(reinterpret_cast<NMHDR*>(lParam)->hwndFrom, msg, wParam, lParam);
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// The plain child passes commands to its parent before its default handling.
LRESULT CALLBACK PlainChildProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        ::SendMessageW(::GetParent(hWnd), msg, wParam, lParam);
    if (msg == WM_NOTIFY)
        return ++g_nPlainHits;
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

class BenchWnd : public CVyWnd {
public:
    BenchWnd() : m_nHits(0) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kBenchMsg || (msg == WM_NOTIFY && m_hParent) || (msg == WM_COMMAND && !m_hParent))
            return ++m_nHits;
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    LONG m_nHits;
};

// Nanoseconds per call of job, repeating until the run lasts long enough to be measured.
template <class TJob>
double NsPer(TJob job)
{
    for (int n = 1000;; n *= 4) {
        double start = Now();
        for (int i = 0; i < n; ++i)
            job();
        double elapsed = Now() - start;
        if (elapsed >= kTargetSeconds || n >= (1 << 24))
            return elapsed * 1e9 / n;
    }
}

double NsPerMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return NsPer([=] { ::SendMessageW(hWnd, msg, wParam, lParam); });
}

HWND CreatePlainWindow(const wchar_t* cls, WNDPROC proc, HWND hParent, DWORD dwStyle)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    ::RegisterClassExW(&wc);
    return ::CreateWindowExW(0, cls, nullptr, dwStyle, 0, 0, 0, 0, hParent, nullptr, wc.hInstance,
                             nullptr);
}

BenchWnd* Bind(std::vector<BenchWnd*>& bound, HWND hParent)
{
    BenchWnd* pWnd = new BenchWnd;
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_bench";
    wc.hParent = hParent;
    wc.dwStyle = hParent == HWND_MESSAGE ? 0 : WS_CHILD;
    wc.nCmdShow = SW_HIDE;
    if (!pWnd->Create(&wc)) {
        delete pWnd;
        return nullptr;
    }
    bound.push_back(pWnd);
    return pWnd;
}

// Children before their parents: the last bound first.
void DestroyAll(std::vector<BenchWnd*>& wnds)
{
    for (auto it = wnds.rbegin(); it != wnds.rend(); ++it) {
        ::DestroyWindow(**it);
        delete *it;
    }
    wnds.clear();
}

CVyWnd* WalkMap(HWND hWnd)
{
    for (LINKLIST_NODE* pNode = CVyWnd::m_OHMap.m_pHead; pNode; pNode = pNode->pNext) {
        const WND_OH* pRec = static_cast<const WND_OH*>(pNode->pData);
        if (pRec->hWnd == hWnd)
            return pRec->pWnd;
    }
    return nullptr;
}

struct Routed {
    double nsNotify;
    double nsCommand;
};

// A WM_NOTIFY sent to the parent and reflected to the child; a WM_COMMAND sent to the child and
// lifted to the parent.
Routed MeasureRouting(HWND hParent, HWND hChild)
{
    NMHDR hdr = {hChild, 1, NM_CLICK};
    Routed r;
    r.nsNotify = NsPerMessage(hParent, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&hdr));
    r.nsCommand = NsPerMessage(hChild, WM_COMMAND, 1, reinterpret_cast<LPARAM>(hChild));
    return r;
}

void PrintLookups(HWND hWnd)
{
    CVyWnd* volatile pSink = nullptr;
    double nsIndex = NsPer([&] { pSink = CVyWnd::FromHandle(hWnd); });
    double nsProp = NsPer([&] { pSink = static_cast<CVyWnd*>(::GetPropW(hWnd, kBenchProp)); });
    double nsWalk = NsPer([&] { pSink = WalkMap(hWnd); });
    (void)pSink;
    std::printf("\nlookup of the last-bound window among %d: handle index %.1f ns, window property "
                "%.1f ns (%.0fx), walk of the map %.0f ns (%.0fx)\n",
                CVyWnd::m_OHMap.Count(), nsIndex, nsProp, nsProp / nsIndex, nsWalk, nsWalk / nsIndex);
}

}

int main()
{
    HWND hPlain = CreatePlainWindow(L"vy_bench_plain", PlainProc, HWND_MESSAGE, 0);
    HWND hPlainChild = CreatePlainWindow(L"vy_bench_plain_child", PlainChildProc, hPlain, WS_CHILD);
    if (!hPlain || !hPlainChild) {
        std::printf("cannot create the plain windows\n");
        return 1;
    }
    double nsPlain = NsPerMessage(hPlain, kBenchMsg, 0, 0);
    Routed plain = MeasureRouting(hPlain, hPlainChild);
    std::printf("plain window procedure: %.0f ns per message; plain reflection %.0f ns, plain lift "
                "%.0f ns\n\n", nsPlain, plain.nsNotify, plain.nsCommand);
    std::printf("%6s  %8s %6s  %8s %6s  %9s %6s  %10s %6s\n", "bound", "last ns", "ratio", "first ns",
                "ratio", "notify ns", "ratio", "command ns", "ratio");

    std::vector<BenchWnd*> bound;
    for (int nCount : kCounts) {
        while (static_cast<int>(bound.size()) < nCount) {
            if (!Bind(bound, HWND_MESSAGE)) {
                std::printf("cannot create window %u\n", static_cast<unsigned>(bound.size()) + 1);
                return 1;
            }
        }
        double nsLast = NsPerMessage(*bound.back(), kBenchMsg, 0, 0);
        double nsFirst = NsPerMessage(*bound.front(), kBenchMsg, 0, 0);
        // The routing pair is bound last, on top of the count, and goes again after its rows.
        std::vector<BenchWnd*> pair;
        BenchWnd* pParent = Bind(pair, HWND_MESSAGE);
        BenchWnd* pChild = pParent ? Bind(pair, *pParent) : nullptr;
        if (!pChild) {
            std::printf("cannot create the routing pair at %d\n", nCount);
            return 1;
        }
        Routed r = MeasureRouting(*pParent, *pChild);
        DestroyAll(pair);
        std::printf("%6d  %8.0f %6.2f  %8.0f %6.2f  %9.0f %6.2f  %10.0f %6.2f\n", nCount, nsLast,
                    nsLast / nsPlain, nsFirst, nsFirst / nsPlain, r.nsNotify,
                    r.nsNotify / plain.nsNotify, r.nsCommand, r.nsCommand / plain.nsCommand);
    }

    HWND hLast = *bound.back();
    ::SetPropW(hLast, kBenchProp, bound.back());
    PrintLookups(hLast);
    ::RemovePropW(hLast, kBenchProp);

    DestroyAll(bound);
    ::DestroyWindow(hPlain);
    return 0;
}
