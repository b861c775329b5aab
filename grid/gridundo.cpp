#include "internal/gridstate.h"

#include <cwchar>
#include <deque>
#include <new>
#include <string>
#include <vector>

namespace {

const size_t kMostSteps = 20;
const size_t kMostCells = 2000000;      // cells kept over all steps; the oldest steps go first

// A cell as it was before a step wrote it: its whole record, or none.
struct SavedCell {
    int nRow;
    int nCol;
    bool bHadRecord;
    std::wstring record;
};

typedef std::vector<SavedCell> Step;

}

struct GRID_UNDO {
    std::deque<Step> steps;
    size_t nCells = 0;
    bool bOpen = false;                 // the next kept cell joins the newest step
};

namespace {

GRID_UNDO* UndoOf(GRID_STATE* st)
{
    if (!st->pUndo)
        st->pUndo = new (std::nothrow) GRID_UNDO;
    return st->pUndo;
}

void DropOldest(GRID_UNDO* pUndo)
{
    while (pUndo->steps.size() > kMostSteps ||
           (pUndo->steps.size() > 1 && pUndo->nCells > kMostCells)) {
        pUndo->nCells -= pUndo->steps.front().size();
        pUndo->steps.pop_front();
    }
}

// The text goes back through the set-text message; the record then takes its old mark and type.
bool Restore(HWND hWnd, GRID_STATE* st, const SavedCell& cell)
{
    if (cell.nRow > st->nRows || cell.nCol > st->nCols)
        return true;
    if (!cell.bHadRecord) {
        GridRemoveCell(hWnd, st, cell.nRow, cell.nCol);
        return true;
    }
    const wchar_t* pszText = cell.record.c_str() + kGridRecordHead;
    GridSetCellText(hWnd, cell.nRow, cell.nCol, pszText);
    if (!GridAlive(hWnd, st))
        return false;
    wchar_t* pszRecord = st->pStore->Find(cell.nRow, cell.nCol);
    if (pszRecord && wcslen(pszRecord) == cell.record.size())
        wmemcpy(pszRecord, cell.record.c_str(), kGridRecordHead);
    return true;
}

}

// Steps open lazily, so an action that writes nothing leaves nothing to undo.
void GridUndoBegin(GRID_STATE* st)
{
    if (st->pUndo)
        st->pUndo->bOpen = false;
}

void GridUndoKeep(GRID_STATE* st, int nRow, int nCol)
{
    GRID_UNDO* pUndo = UndoOf(st);
    if (!pUndo)
        return;
    try {
        if (!pUndo->bOpen) {
            pUndo->steps.emplace_back();
            pUndo->bOpen = true;
        }
        const wchar_t* pszRecord = st->pStore->Find(nRow, nCol);
        pUndo->steps.back().push_back({ nRow, nCol, pszRecord != nullptr, pszRecord ? pszRecord : L"" });
        ++pUndo->nCells;
    } catch (const std::bad_alloc&) {
        pUndo->bOpen = false;
        return;
    }
    DropOldest(pUndo);
}

// Newest cell first, so a cell a step wrote twice gets its first state back.
bool GridUndo(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st) || !GridCanUndo(st))
        return false;
    GRID_UNDO* pUndo = st->pUndo;
    Step step;
    step.swap(pUndo->steps.back());
    pUndo->steps.pop_back();
    pUndo->nCells -= step.size();
    pUndo->bOpen = false;
    for (auto it = step.rbegin(); it != step.rend(); ++it) {
        if (!Restore(hWnd, st, *it))
            return true;
    }
    GridNotifyCur(hWnd, st, DGN_EDITEND);
    return true;
}

bool GridCanUndo(const GRID_STATE* st)
{
    return st->pUndo && !st->pUndo->steps.empty();
}

void GridUndoFree(GRID_STATE* st)
{
    delete st->pUndo;
    st->pUndo = nullptr;
}
