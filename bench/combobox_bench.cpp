// The combo box's AddString against a plain "ComboBoxEx32" filled with raw CBEM_INSERTITEMW
// messages, both children of a library form, which reflects the notifications of its own.
#include "vyclass.h"

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times how long 10,000 entries take to go into the library's combo box and into a bare
// ComboBoxEx32 window, and prints the ratio. main prepares the texts and calls MeasureRun three
// times; a run creates two fresh hidden forms with one control apiece, fills them in alternating
// chunks and adds up the seconds per control. The fastest total of either side goes into the
// table, and the final line tells whether both controls held the full count after the runs.
const int kItems = 10000;
const int kChunk = 500;         // items per turn of each fill
const int kRepeats = 3;         // the best of these runs counts

HWND MakeParent(CVyForm& form)
{
    FORM_CREATE fc;
    fc.cx = 400;
    fc.cy = 300;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.nCmdShow = SW_HIDE;
    return form.Create(&fc);
}

void FillView(CVyComboBox& combo, const std::vector<std::wstring>& texts, int first, int last)
{
    for (int i = first; i < last; ++i)
        combo.AddString(const_cast<wchar_t*>(texts[static_cast<size_t>(i)].c_str()));
}

void FillPlain(HWND hCombo, const std::vector<std::wstring>& texts, int first, int last)
{
    for (int i = first; i < last; ++i) {
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT;
        // An index of -1 appends, so the entries keep the order of texts.
        item.iItem = -1;
        item.pszText = const_cast<wchar_t*>(texts[static_cast<size_t>(i)].c_str());
        ::SendMessageW(hCombo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The two fills take turns by chunks, so that the load of a shared machine weighs on both alike.
bool MeasureRun(const std::vector<std::wstring>& texts, double& view, double& plain, bool& same)
{
    CVyForm viewParent, plainParent;
    CVyComboBox combo;
    if (!MakeParent(viewParent) || !MakeParent(plainParent) || !combo.Create(viewParent, 0, 0, 200, 200))
        return false;
    HWND hPlain = ::CreateWindowExW(0, WC_COMBOBOXEXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 200,
                                    200, plainParent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!hPlain)
        return false;
    view = plain = 0;
    // With 10,000 items and chunks of 500 this makes 20 turns, the last covering 9500 to 9999; the
    // min keeps last inside texts when kItems is no multiple of kChunk.
    for (int first = 0; first < kItems; first += kChunk) {
        const int last = std::min(kItems, first + kChunk);
        double t = Now();
        FillView(combo, texts, first, last);
        view += Now() - t;
        t = Now();
        FillPlain(hPlain, texts, first, last);
        plain += Now() - t;
    }
    // Counted while the windows still exist, since destroying the parents takes the child controls
    // with them.
    same = combo.GetCount() == kItems && ::SendMessageW(hPlain, CB_GETCOUNT, 0, 0) == kItems;
    viewParent.Destroy();
    plainParent.Destroy();
    return true;
}

}

int main()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);
    std::vector<std::wstring> texts;
    for (int i = 0; i < kItems; ++i)
        texts.push_back(L"item " + std::to_wstring(i));
    double bestView = 1e9, bestPlain = 1e9;
    bool bSame = true;
    for (int i = 0; i < kRepeats; ++i) {
        double view = 0, plain = 0;
        bool same = false;
        if (!MeasureRun(texts, view, plain, same)) {
            std::printf("cannot create the windows\n");
            return 1;
        }
        // The two minima are taken apart, so the ratio may pair the view's time from one run with
        // the plain time from another.
        bestView = std::min(bestView, view);
        bestPlain = std::min(bestPlain, plain);
        bSame = bSame && same;
    }
    std::printf("%d items, best of %d runs each\n\n", kItems, kRepeats);
    std::printf("| measure | CVyComboBox ms | raw messages ms | ratio | target |\n");
    std::printf("|---|---|---|---|---|\n");
    std::printf("| AddString vs CBEM_INSERTITEMW | %.1f | %.1f | %.2f | <= 1.20 |\n", bestView * 1e3, bestPlain * 1e3,
                bestView / bestPlain);
    std::printf("\nboth hold every item: %s\n", bSame ? "yes" : "NO");
    return 0;
}
