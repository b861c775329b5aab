/*
 * Keeps each cell as one text record in the grid's store, made of key, protection mark, type mark
 * and text, and serves the messages that read and change those records. GridCellMessage deals with
 * messages for the whole grid first, then checks the cell address and passes the rest to
 * AddressedMessage. A written text is classified, stored, repainted and announced to accessibility
 * clients, after which rows and cell sizes may grow to hold it. Readers pick marks and text out of
 * a record by fixed positions, so these and the layout in BuildRecord must change together.
 */
#include "internal/gridstate.h"

#include "internal/gridaccessible.h"

#include <cwchar>
#include <cwctype>

namespace {

const int kKeyChars = 9;
// The two marks follow the key, which fills indexes 0 to 8, and the bar at index 9.
const int kMarkAt = 10;
const int kTypeAt = 11;
const int kFitMargin = 5;

// Negative rows or columns would make keys longer than the record's nine key characters.
bool AddressOk(HWND hWnd, GRID_STATE* st, const DG_CELL* pCell)
{
    // The limits are those of the largest grid, not of its present size, so a cell below the last
    // row is accepted. GrowRows depends on that to have rows to add.
    if (pCell->nRow >= 0 && pCell->nRow <= kGridMaxRows && pCell->nCol >= 0 &&
        pCell->nCol <= kGridMaxCols)
        return true;
    GridNotify(hWnd, st, DGN_BADCELL, 0);
    return false;
}

void BuildRecord(wchar_t* pszRecord, const DG_CELL& cell, wchar_t chMark, wchar_t chType,
                 const wchar_t* pszText, size_t nLen)
{
    // Row 12, column 3 gives 00012-003. The terminator that swprintf puts at index 9 is then
    // overwritten by the bar, which joins the key to what follows.
    swprintf(pszRecord, kKeyChars + 1, L"%05d-%03d", cell.nRow, cell.nCol);
    pszRecord[kKeyChars] = L'|';
    pszRecord[kMarkAt] = chMark;
    pszRecord[kTypeAt] = chType;
    pszRecord[kGridRecordHead - 1] = L'|';
    wmemcpy(pszRecord + kGridRecordHead, pszText, nLen);
    pszRecord[kGridRecordHead + nLen] = L'\0';
}

// pszUpper must be in capitals already, and only a to z are folded in pszText. Both have to end
// together, so neither TRU nor TRUEX matches TRUE.
bool EqualsUpper(const wchar_t* pszText, const wchar_t* pszUpper)
{
    for (; *pszText && *pszUpper; ++pszText, ++pszUpper) {
        wchar_t ch = *pszText;
        if (ch >= L'a' && ch <= L'z')
            ch = static_cast<wchar_t>(ch - L'a' + L'A');
        if (ch != *pszUpper)
            return false;
    }
    return !*pszText && !*pszUpper;
}

// Rows past the last one make the grid taller; the highest key holds the highest row.
void GrowRows(HWND hWnd, GRID_STATE* st)
{
    // An empty store has no last key to read.
    if (!st->pStore->Count()) {
        ::SendMessageW(hWnd, DGM_SETSIZE, 0, st->nCols);
        return;
    }
    // wcstol stops at the dash, and base 10 keeps leading zeros from meaning octal: 00012-003
    // gives 12.
    int nLastRow = static_cast<int>(wcstol(st->pStore->Last(), nullptr, 10));
    // DGM_SETSIZE sets both counts, so the columns are passed along unchanged.
    if (nLastRow > ::SendMessageW(hWnd, DGM_GETROWCOUNT, 0, 0))
        ::SendMessageW(hWnd, DGM_SETSIZE, static_cast<WPARAM>(nLastRow), st->nCols);
}

// Widest line and line height of the text in the font; false when no line has any character.
bool MeasureLines(HDC hdc, const wchar_t* pszText, int* pcxWidest, int* pcyLine)
{
    bool bMeasured = false;
    *pcxWidest = *pcyLine = 0;
    for (const wchar_t* p = pszText; *p;) {
        const wchar_t* pEnd = wcschr(p, L'\n');
        int nLen = static_cast<int>(pEnd ? pEnd - p : static_cast<std::ptrdiff_t>(wcslen(p)));
        SIZE size = {};
        // Empty lines are passed over, so the height kept is that of the last line with
        // characters. The caller counts the lines itself.
        if (nLen > 0 && ::GetTextExtentPoint32W(hdc, p, nLen, &size)) {
            if (size.cx > *pcxWidest)
                *pcxWidest = size.cx;
            *pcyLine = size.cy;
            bMeasured = true;
        }
        if (!pEnd)
            break;
        p = pEnd + 1;
    }
    return bMeasured;
}

// Only ever enlarges: a shorter text leaves the column and the rows as they are. A hidden column
// stays hidden, and what it holds does not show, so it sizes nothing.
void FitCellSize(HWND hWnd, GRID_STATE* st, const DG_CELL& cell, const wchar_t* pszText)
{
    if (!st->cxCol[cell.nCol])
        return;
    HDC hdc = ::GetDC(hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, cell.nRow == 0 ? st->hHeaderFont : st->hCellFont);
    int cxWidest, cyLine;
    bool bMeasured = MeasureLines(hdc, pszText, &cxWidest, &cyLine);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hWnd, hdc);
    if (!bMeasured)
        return;

    // A line break at the end counts too: two lines closed by a break make 3.
    int nLines = 1;
    for (const wchar_t* p = pszText; *p; ++p)
        nLines += *p == L'\n';
    int cx = cxWidest + kFitMargin;
    int cy = (st->bSingleLine && cell.nRow != 0 ? cyLine : nLines * cyLine) + kFitMargin;
    if (cell.nRow == 0 && cy > st->cyHeader)
        GridSizeItself(hWnd, st, DGM_SETHEADERHEIGHT, static_cast<WPARAM>(cy), 0);
    else if (cell.nRow != 0 && cy > st->cyRow)
        GridSizeItself(hWnd, st, DGM_SETROWHEIGHT, static_cast<WPARAM>(cy), 0);
    if (cx > st->cxCol[cell.nCol])
        GridSizeItself(hWnd, st, DGM_SETCOLWIDTH, static_cast<WPARAM>(cell.nCol), cx);
}

// Each invalidation is a round trip to the window system: cells out of view need none.
void InvalidateCell(HWND hWnd, const GRID_STATE* st, const DG_CELL& cell)
{
    if (!GridCellShown(st, cell.nRow, cell.nCol))
        return;
    RECT rc = GridCellRect(st, cell.nRow, cell.nCol);
    ::InvalidateRect(hWnd, &rc, FALSE);
}

// A text refused, too long or not taken by the store, answers -1 and leaves the cell's former
// record in place, so the host knows the grid does not show what it wrote.
LRESULT SetCellText(HWND hWnd, GRID_STATE* st, const DG_CELL& cell, const wchar_t* pszText)
{
    // Looks no further than one character past the limit, which is enough to tell that a text is
    // too long. Whatever gets by fits szRecord with its head and terminator.
    size_t nLen = wcsnlen(pszText, kGridTextMax + 1);
    if (nLen > static_cast<size_t>(kGridTextMax)) {
        ::MessageBeep(0);
        return -1;
    }
    wchar_t szRecord[kGridRecordHead + kGridTextMax + 1];
    // The record is built anew, so the cell takes the default protection mark and loses one that
    // SetCellProtect gave it earlier.
    BuildRecord(szRecord, cell, st->szDefProtect[0], GridClassify(pszText), pszText, nLen);
    if (!st->pStore->Put(cell.nRow, cell.nCol, szRecord)) {
        ::MessageBeep(0);
        return -1;
    }
    // Repaint and announcement wait for the store, so that whoever reacts to them reads the new
    // text.
    InvalidateCell(hWnd, st, cell);
    GridAccValueChanged(hWnd, cell.nRow, cell.nCol);
    if (st->bAutoRows)
        GrowRows(hWnd, st);
    if (cell.nRow == 0 || st->bAutoSizeAll)
        FitCellSize(hWnd, st, cell, pszText);
    return 0;
}

LRESULT SetCellProtect(GRID_STATE* st, const DG_CELL& cell, bool bProtect)
{
    wchar_t chMark = bProtect ? L'P' : L'U';
    wchar_t* pszRecord = st->pStore->Find(cell.nRow, cell.nCol);
    if (pszRecord) {
        // Changed in place: the mark is a single character, so key, type and text stay as they
        // are.
        pszRecord[kMarkAt] = chMark;
        return 0;
    }
    wchar_t szRecord[kGridRecordHead + 1];
    // A cell without a record gets one with no text, just to carry the mark. GridCellType then
    // answers DGT_TEXT for it.
    BuildRecord(szRecord, cell, chMark, L'A', L"", 0);
    if (!st->pStore->Put(cell.nRow, cell.nCol, szRecord))
        ::MessageBeep(0);
    return 0;
}

LRESULT Clear(HWND hWnd, GRID_STATE* st)
{
    // An open edit is committed before the store is emptied, since a later commit could write into
    // the cleared grid.
    if (st->bEditing)
        GridCommit(hWnd, st);
    st->pStore->Clear();
    GridUndoFree(st);
    st->bRange = 0;
    st->nRows = 0;
    // The column count and the current column are not touched here, so a cleared grid keeps its
    // columns.
    st->nCurRow = st->nTopRow = st->nLeftCol = 1;
    ::InvalidateRect(hWnd, nullptr, TRUE);
    GridUpdateVScroll(hWnd, st);
    GridAccReordered(hWnd);
    return 0;
}

// Counts above the limits, negative row counts included (read unsigned), are cut to them. A
// shrunk grid keeps its current cell and its view within what is left, or it would show nothing.
LRESULT SetSize(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    st->nRows = wParam > static_cast<WPARAM>(kGridMaxRows) ? kGridMaxRows : static_cast<int>(wParam);
    LONG_PTR nCols = lParam;
    // Rows may drop to 0, but at least one column remains: 0 and negative counts become 1.
    st->nCols = nCols < 1 ? 1 : nCols > kGridMaxCols ? kGridMaxCols : static_cast<int>(nCols);
    GridClampPlaces(st);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    GridUpdateHScroll(hWnd, st);
    GridUpdateVScroll(hWnd, st);
    GridAccReordered(hWnd);
    return 0;
}

LRESULT DeleteCell(HWND hWnd, GRID_STATE* st, const DG_CELL& cell)
{
    // The host is told only if there was a record to remove.
    if (GridRemoveCell(hWnd, st, cell.nRow, cell.nCol))
        GridNotifyCur(hWnd, st, DGN_EDITEND);
    return 0;
}

LRESULT GetCellText(GRID_STATE* st, const DG_CELL& cell, wchar_t* pszBuffer)
{
    const wchar_t* pszText = GridCellText(st, cell.nRow, cell.nCol);
    size_t nLen = wcslen(pszText);
    wmemcpy(pszBuffer, pszText, nLen + 1);
    return 0;
}

// A cut never ends between the two halves of a surrogate pair.
LRESULT GetCellTextBuf(GRID_STATE* st, const DG_CELL& cell, const DG_TEXTBUF* pBuf)
{
    if (!pBuf || !pBuf->pszText || pBuf->cchText < 1)
        return -1;
    const wchar_t* pszText = GridCellText(st, cell.nRow, cell.nCol);
    size_t nLen = wcslen(pszText);
    // cchText counts the terminator: 4 leaves room for 3, so abcdef is copied as abc and 3 is
    // returned.
    size_t nRoom = static_cast<size_t>(pBuf->cchText) - 1;
    if (nLen > nRoom) {
        nLen = nRoom;
        // A first half left at the end is dropped too, making the copy one shorter than the room.
        // nLen is tested because a buffer of 1 leaves no character to look at.
        if (nLen && IS_HIGH_SURROGATE(pszText[nLen - 1]))
            --nLen;
    }
    wmemcpy(pBuf->pszText, pszText, nLen);
    pBuf->pszText[nLen] = L'\0';
    return static_cast<LRESULT>(nLen);
}

LRESULT AddressedMessage(HWND hWnd, GRID_STATE* st, UINT msg, const DG_CELL& cell, LPARAM lParam)
{
    // The address has passed AddressOk by now. What lParam means depends on the message, and those
    // that take it as a pointer answer null with -1.
    switch (msg) {
    case DGM_SETCELLPROTECT:
        return SetCellProtect(st, cell, lParam != 0);
    case DGM_SETCELLTEXT:
        if (!lParam)
            return -1;
        return SetCellText(hWnd, st, cell, reinterpret_cast<const wchar_t*>(lParam));
    case DGM_GETCELLTEXT:
        if (!lParam)
            return -1;
        return GetCellText(st, cell, reinterpret_cast<wchar_t*>(lParam));
    case DGM_DELETECELL:
        return DeleteCell(hWnd, st, cell);
    case DGM_GETCELLTEXTLENGTH:
        return static_cast<LRESULT>(wcslen(GridCellText(st, cell.nRow, cell.nCol)));
    case DGM_GETCELLTEXTBUF:
        return GetCellTextBuf(st, cell, reinterpret_cast<const DG_TEXTBUF*>(lParam));
    case DGM_GETCELLTYPE:
        return GridCellType(st, cell.nRow, cell.nCol);
    case DGM_ISCELLPROTECTED:
        return GridCellProtected(st, cell.nRow, cell.nCol);
    }
    return 0;
}

}

LRESULT GridCellMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case DGM_SETDEFPROTECT:
        wcscpy(st->szDefProtect, wParam ? L"P" : L"U");
        return 0;
    case DGM_CLEAR:
        return Clear(hWnd, st);
    case DGM_SETSIZE:
        return SetSize(hWnd, st, wParam, lParam);
    case DGM_SETAUTOROWS:
        st->bAutoRows = wParam != 0;
        return 0;
    }
    // The messages above use wParam as a plain value, the rest as the address of a DG_CELL, so a
    // new message without a cell has to be handled before this line.
    const DG_CELL* pCell = reinterpret_cast<const DG_CELL*>(wParam);
    if (!pCell)
        return -1;
    if (!AddressOk(hWnd, st, pCell))
        return -1;
    return AddressedMessage(hWnd, st, msg, *pCell, lParam);
}

// 'T' and 'F' for the words TRUE and FALSE in any case, 'G' for '~', 'N' for a number, else 'A'.
wchar_t GridClassify(const wchar_t* pszText)
{
    if (EqualsUpper(pszText, L"TRUE"))
        return L'T';
    if (EqualsUpper(pszText, L"FALSE"))
        return L'F';
    if (pszText[0] == L'~')
        return L'G';
    if (!pszText[0])
        return L'A';
    bool bAlpha = false, bSpace = false, bDigit = false;
    int nDots = 0;
    for (const wchar_t* p = pszText; *p; ++p) {
        // A sign may stand only at the start, and a letter or a blank anywhere rules a number out:
        // -12.5 is 'N', while 1-2 and 1e5 are 'A'. Other punctuation is not looked at, so 1,000 is
        // 'N'.
        bAlpha = bAlpha || iswalpha(*p) || (p != pszText && (*p == L'+' || *p == L'-'));
        bSpace = bSpace || iswspace(*p);
        bDigit = bDigit || iswdigit(*p);
        nDots += *p == L'.';
    }
    if (bAlpha || bSpace || !bDigit)
        return L'A';
    // One dot is a decimal point, but two make a text: 1.2.3 is 'A'.
    return nDots < 2 ? L'N' : L'A';
}

int GridCellType(const GRID_STATE* st, int nRow, int nCol)
{
    const wchar_t* pszRecord = st->pStore->Find(nRow, nCol);
    if (!pszRecord)
        return 0;
    switch (pszRecord[kTypeAt]) {
    case L'F': return DGT_FALSE;
    case L'G': return DGT_OWNERDRAW;
    case L'N': return DGT_NUMBER;
    case L'T': return DGT_TRUE;
    }
    // Marks without a case of their own, 'A' among them, read as text.
    return DGT_TEXT;
}

bool GridCellProtected(const GRID_STATE* st, int nRow, int nCol)
{
    const wchar_t* pszRecord = st->pStore->Find(nRow, nCol);
    // A cell without a record is unprotected whatever the default mark is, as that one enters a
    // record only when a text is written.
    return pszRecord && pszRecord[kMarkAt] == L'P';
}

const wchar_t* GridCellText(const GRID_STATE* st, int nRow, int nCol)
{
    const wchar_t* pszRecord = st->pStore->Find(nRow, nCol);
    // Points into the stored record and is no copy, so use it before the record changes. It is
    // never null, which lets callers take its length without a check.
    return pszRecord ? pszRecord + kGridRecordHead : L"";
}

LRESULT GridSetCellText(HWND hWnd, int nRow, int nCol, const wchar_t* pszText)
{
    DG_CELL cell = { nRow, nCol };
    // The address of a local is enough, as SendMessageW returns only after the message has been
    // handled.
    return ::SendMessageW(hWnd, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                          reinterpret_cast<LPARAM>(pszText));
}

// False when the cell had no record.
bool GridRemoveCell(HWND hWnd, GRID_STATE* st, int nRow, int nCol)
{
    if (!st->pStore->Remove(nRow, nCol))
        return false;
    DG_CELL cell = { nRow, nCol };
    // Both steps follow the removal, so a repaint or a client asking for the value finds the cell
    // empty.
    InvalidateCell(hWnd, st, cell);
    GridAccValueChanged(hWnd, nRow, nCol);
    return true;
}
