// The list view against a plain "SysListView32" driven by raw messages: filling rows of texts
// (through the record insert, which takes no text, and through the text form), sorting by a text
// column, selecting every row, and moving a row from one end to the other (the raw side reads the
// row, deletes it and inserts it again at the other end).
#include "vyclass.h"

#include <algorithm>
#include "benchclock.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kRows = 10000;
const int kColumns = 10;
const int kRepeats = 3;         // the best of these runs counts
const int kSorts = 12;          // sorts of each side per run, the quickest counts
const int kChunk = 500;         // rows per turn of each fill
const int kSortColumn = 3;

const DWORD kViewStyles = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
const DWORD kViewExStyles = LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP;

// Cell texts, the same for both sides; the sort column's are shuffled so that sorting has work.
struct Table {
    std::vector<std::vector<std::wstring>> cells;

    Table()
    {
        unsigned seed = 12345;
        cells.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                seed = seed * 1103515245u + 12345u;
                wchar_t text[32];
                swprintf(text, 32, L"cell %05u r%d c%d", (seed >> 8) % 100000u, r, c);
                cells[r].push_back(text);
            }
        }
    }
};

const Table& Cells()
{
    static Table table;
    return table;
}

// Sorts by the table's texts of the sort column, the rows found through their item data.
class TableListView : public CVyListView {
public:
    int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam) override
    {
        const LV_SORT_PARAM* pSort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
        const auto& cells = Cells().cells;
        int order = wcscmp(cells[static_cast<size_t>(data1)][pSort->nColumn].c_str(),
                           cells[static_cast<size_t>(data2)][pSort->nColumn].c_str());
        return pSort->bDescending ? -order : order;
    }
};

int CALLBACK PlainCompareData(LPARAM data1, LPARAM data2, LPARAM column)
{
    const auto& cells = Cells().cells;
    return wcscmp(cells[static_cast<size_t>(data1)][column].c_str(), cells[static_cast<size_t>(data2)][column].c_str());
}

HWND MakeParent(CVyForm& form)
{
    FORM_CREATE fc;
    fc.cx = 800;
    fc.cy = 600;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.nCmdShow = SW_HIDE;
    return form.Create(&fc);
}

bool MakeView(CVyForm& parent, TableListView& view)
{
    LISTVIEW_CREATE lc;
    lc.hParent = parent;
    lc.cx = 780;
    lc.cy = 560;
    if (!view.Create(&lc))
        return false;
    view.Build();
    for (int c = 0; c < kColumns; ++c)
        view.InsertColumn(CVyString(L"Column"), 70, LVCFMT_LEFT);
    return true;
}

HWND MakePlain(CVyForm& parent)
{
    HWND hList = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | kViewStyles,
                                   0, 0, 780, 560, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!hList)
        return nullptr;
    ::SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kViewExStyles);
    wchar_t title[] = L"Column";
    for (int c = 0; c < kColumns; ++c) {
        LVCOLUMNW col = {};
        col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.cx = 70;
        col.pszText = title;
        col.iSubItem = c;
        ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    return hList;
}

// Rows [first, last): the insert at the row's index carries the item data (the view's insert takes
// no text), then every column's text.
void FillView(TableListView& view, int first, int last)
{
    const auto& cells = Cells().cells;
    for (int r = first; r < last; ++r) {
        LVITEMW lvi = {};
        lvi.mask = LVIF_PARAM;
        lvi.iItem = r;
        lvi.lParam = r;
        int row = view.InsertItem(&lvi);
        for (int c = 0; c < kColumns; ++c)
            view.SetItemText(row, c, cells[r][c].c_str());
    }
}

// The same rows as a host writes them by text: the text form inserts the row with column 0's text
// and the item data, then the other columns' texts.
void FillViewByText(TableListView& view, int first, int last)
{
    const auto& cells = Cells().cells;
    for (int r = first; r < last; ++r) {
        int row = view.InsertItem(cells[r][0].c_str(), r);
        for (int c = 1; c < kColumns; ++c)
            view.SetItemText(row, c, cells[r][c].c_str());
    }
}

// The same rows as raw messages: the insert at the row's index carries column 0's text and the item
// data, then the other columns' texts.
void FillPlain(HWND hList, int first, int last)
{
    const auto& cells = Cells().cells;
    for (int r = first; r < last; ++r) {
        LVITEMW lvi = {};
        lvi.mask = LVIF_TEXT | LVIF_PARAM;
        lvi.iItem = r;
        lvi.pszText = const_cast<wchar_t*>(cells[r][0].c_str());
        lvi.lParam = r;
        int row = static_cast<int>(::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
        for (int c = 1; c < kColumns; ++c) {
            LVITEMW sub = {};
            sub.iSubItem = c;
            sub.pszText = const_cast<wchar_t*>(cells[r][c].c_str());
            ::SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
        }
    }
}

// One measured run: fresh windows, the fills, the sorts, the selection and the moves, in seconds.
struct Run {
    double fillView, fillPlain, fillByText;
    double sortView, sortPlainData;
    double selectView, selectPlain;
    double upView, upPlain;
    double downView, downPlain;
    bool filledAlike;
    bool sortedAlikeData;
    bool selectedAll;
    bool moved;
};

bool SameColumn(TableListView& view, HWND hList, int column)
{
    for (int r = 0; r < kRows; r += 97) {
        wchar_t text[64] = L"";
        LVITEMW lvi = {};
        lvi.iSubItem = column;
        lvi.pszText = text;
        lvi.cchTextMax = 64;
        ::SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&lvi));
        if (::lstrcmpW(view.GetItemText(r, column), text) != 0)
            return false;
    }
    return true;
}

// The fills take turns by chunks, so that the load of a shared machine weighs on all alike.
void MeasureFill(TableListView& view, TableListView& byText, HWND hPlain, Run& run)
{
    run.fillView = run.fillPlain = run.fillByText = 0;
    for (int first = 0; first < kRows; first += kChunk) {
        const int last = std::min(kRows, first + kChunk);
        double t = Now();
        FillView(view, first, last);
        run.fillView += Now() - t;
        t = Now();
        FillPlain(hPlain, first, last);
        run.fillPlain += Now() - t;
        t = Now();
        FillViewByText(byText, first, last);
        run.fillByText += Now() - t;
    }
}

void SortView(TableListView& view, Run& run)
{
    double t = Now();
    view.SortItems(kSortColumn, 0);
    run.sortView = std::min(run.sortView, Now() - t);
}

void SortPlain(HWND hPlain, Run& run)
{
    double t = Now();
    ::SendMessageW(hPlain, LVM_SORTITEMS, kSortColumn, reinterpret_cast<LPARAM>(PlainCompareData));
    run.sortPlainData = std::min(run.sortPlainData, Now() - t);
}

// Both sides sort the same records from the same order, kSorts times, taking turns at going first;
// the quickest of each counts.
void MeasureSort(TableListView& view, HWND hPlain, Run& run)
{
    run.sortView = run.sortPlainData = 1e9;
    run.sortedAlikeData = true;
    for (int i = 0; i < kSorts; ++i) {
        view.SortItems(0, 0);
        ::SendMessageW(hPlain, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(PlainCompareData));
        view.SortItems(kSortColumn + 1, 0);
        ::SendMessageW(hPlain, LVM_SORTITEMS, kSortColumn + 1, reinterpret_cast<LPARAM>(PlainCompareData));
        if (i % 2) {
            SortPlain(hPlain, run);
            SortView(view, run);
        } else {
            SortView(view, run);
            SortPlain(hPlain, run);
        }
        run.sortedAlikeData = run.sortedAlikeData && SameColumn(view, hPlain, kSortColumn);
    }
}

void MeasureSelectAll(TableListView& view, HWND hPlain, Run& run)
{
    double t = Now();
    view.SelectAllItems();
    run.selectView = Now() - t;
    LVITEMW lvi = {};
    lvi.state = LVIS_SELECTED;
    lvi.stateMask = LVIS_SELECTED;
    t = Now();
    ::SendMessageW(hPlain, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lvi));
    run.selectPlain = Now() - t;
    run.selectedAll = view.GetSelectedCount() == kRows;
    view.UnselectItem(-1);
    lvi.state = 0;
    ::SendMessageW(hPlain, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lvi));
}

// A host's own move with raw messages: the row's data and texts read, the row deleted and inserted
// again at the other end, focused.
void MovePlain(HWND hList, int from, int to)
{
    wchar_t texts[kColumns][64] = {};
    LVITEMW lvi = {};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = from;
    ::SendMessageW(hList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvi));
    for (int c = 0; c < kColumns; ++c) {
        LVITEMW sub = {};
        sub.iSubItem = c;
        sub.pszText = texts[c];
        sub.cchTextMax = 64;
        ::SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&sub));
    }
    ::SendMessageW(hList, LVM_DELETEITEM, static_cast<WPARAM>(from), 0);
    lvi.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    lvi.iItem = to;
    lvi.pszText = texts[0];
    lvi.state = LVIS_FOCUSED;
    lvi.stateMask = LVIS_FOCUSED;
    int row = static_cast<int>(::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
    for (int c = 1; c < kColumns; ++c) {
        LVITEMW sub = {};
        sub.iSubItem = c;
        sub.pszText = texts[c];
        ::SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
}

bool MovedTo(TableListView& view, int row, const CVyString& text)
{
    return ::lstrcmpW(view.GetItemText(row, 0), text) == 0 && view.GetFocusedItem() == row;
}

void MeasureMoves(TableListView& view, HWND hPlain, Run& run)
{
    const int last = kRows - 1;
    CVyString bottom = view.GetItemText(last, 0);
    view.SetItemFocused(last);
    double t = Now();
    view.MoveItemToTop(last);
    run.upView = Now() - t;
    t = Now();
    MovePlain(hPlain, last, 0);
    run.upPlain = Now() - t;
    run.moved = MovedTo(view, 0, bottom);

    CVyString top = view.GetItemText(0, 0);
    t = Now();
    view.MoveItemToBottom(0);
    run.downView = Now() - t;
    t = Now();
    MovePlain(hPlain, 0, last);
    run.downPlain = Now() - t;
    run.moved = run.moved && MovedTo(view, last, top);
}

// With bQuiet the host has turned the lists' redrawing off, as it would around a large change.
bool MeasureRun(Run& run, bool bQuiet)
{
    CVyForm viewParent, plainParent, byTextParent;
    TableListView view, byText;
    if (!MakeParent(viewParent) || !MakeParent(plainParent) || !MakeParent(byTextParent) ||
        !MakeView(viewParent, view) || !MakeView(byTextParent, byText))
        return false;
    HWND hPlain = MakePlain(plainParent);
    if (!hPlain)
        return false;
    if (bQuiet) {
        view.SendMessageW(WM_SETREDRAW, FALSE, 0);
        byText.SendMessageW(WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(hPlain, WM_SETREDRAW, FALSE, 0);
    }
    MeasureFill(view, byText, hPlain, run);
    run.filledAlike = SameColumn(byText, hPlain, 0) && SameColumn(byText, hPlain, kColumns - 1) &&
                      byText.GetItemParam(kRows - 1) == kRows - 1;
    byTextParent.Destroy();
    MeasureSort(view, hPlain, run);
    MeasureSelectAll(view, hPlain, run);
    MeasureMoves(view, hPlain, run);
    viewParent.Destroy();
    plainParent.Destroy();
    return true;
}

void Keep(Run& best, const Run& run)
{
    double* pBest[] = {&best.fillView, &best.fillPlain, &best.fillByText, &best.sortView, &best.sortPlainData,
                       &best.selectView, &best.selectPlain, &best.upView, &best.upPlain, &best.downView,
                       &best.downPlain};
    const double* pRun[] = {&run.fillView, &run.fillPlain, &run.fillByText, &run.sortView, &run.sortPlainData,
                            &run.selectView, &run.selectPlain, &run.upView, &run.upPlain, &run.downView,
                            &run.downPlain};
    for (size_t i = 0; i < sizeof(pBest) / sizeof(pBest[0]); ++i)
        *pBest[i] = std::min(*pBest[i], *pRun[i]);
    best.filledAlike = best.filledAlike && run.filledAlike;
    best.sortedAlikeData = best.sortedAlikeData && run.sortedAlikeData;
    best.selectedAll = best.selectedAll && run.selectedAll;
    best.moved = best.moved && run.moved;
}

void Row(const char* what, double view, double plain, const char* target)
{
    std::printf("| %s | %.1f | %.1f | %.2f | %s |\n", what, view * 1e3, plain * 1e3, view / plain, target);
}

void Print(const char* what, const Run& best)
{
    std::printf("%s\n\n", what);
    std::printf("| measure | CVyListView ms | raw messages ms | ratio | target |\n");
    std::printf("|---|---|---|---|---|\n");
    Row("fill", best.fillView, best.fillPlain, "ratio <= 1.10");
    Row("fill by text rows (InsertItem(text, data))", best.fillByText, best.fillPlain, "ratio <= 1.10");
    Row("sort by text, vs LVM_SORTITEMS (same records)", best.sortView, best.sortPlainData, "ratio <= 1.20");
    Row("select all, vs LVM_SETITEMSTATE -1", best.selectView, best.selectPlain, "view <= 50 ms");
    Row("move bottom -> top, vs delete and insert", best.upView, best.upPlain, "view <= 100 ms");
    Row("move top -> bottom, vs delete and insert", best.downView, best.downPlain, "view <= 100 ms");
    std::printf("\nfilled alike by text: %s; same order as the view: %s; all selected: %s; moved rows at the "
                "other end and focused: %s\n\n", best.filledAlike ? "yes" : "NO", best.sortedAlikeData ? "yes" : "NO", best.selectedAll ? "yes" : "NO", best.moved ? "yes" : "NO");
}

}

int main()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    Cells();
    std::printf("%d rows x %d columns, best of %d runs each\n\n", kRows, kColumns, kRepeats);
    for (bool bQuiet : {false, true}) {
        Run best = {1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, true, true, true, true};
        for (int i = 0; i < kRepeats; ++i) {
            Run run;
            if (!MeasureRun(run, bQuiet)) {
                std::printf("cannot create the windows\n");
                return 1;
            }
            Keep(best, run);
        }
        Print(bQuiet ? "Redrawing turned off by the host (WM_SETREDRAW)" : "Redrawing on", best);
    }
    return 0;
}
