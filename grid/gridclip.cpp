/*
 * Moves cells between a grid and tab-separated text, on the clipboard or in a caller's buffer.
 * Shortcuts enter through GridClipKey and host messages through GridClipMessage, and both lead to
 * the same Copy, Cut, Paste and ClearRange. Copying builds text with RangeText; pasting runs it
 * back through Parse into a Block, which Fill or PlaceBlock writes. Pasting and clearing commit an
 * open edit, begin an undo step, write through WriteCell and end in Finish. A write may end the
 * grid, so after a false result from WriteCell, Fill or PlaceBlock st must not be touched.
 */
#include "internal/gridstate.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Each failed try is followed by a sleep, so a clipboard that stays held blocks the calling thread
// for at least 20 * 10 = 200 ms.
const int kOpenTries = 20;
const DWORD kOpenWaitMs = 10;

// Spreadsheets quote a cell holding a separator or a quote, doubling the quotes inside.
bool NeedsQuotes(const wchar_t* psz)
{
    for (; *psz; ++psz) {
        if (*psz == L'\t' || *psz == L'\r' || *psz == L'\n' || *psz == L'"')
            return true;
    }
    return false;
}

void AppendCell(std::wstring& out, const wchar_t* psz)
{
    if (!NeedsQuotes(psz)) {
        out += psz;
        return;
    }
    // A cell holding a"b goes out as "a""b", which ParseCell turns back into a"b.
    out += L'"';
    for (; *psz; ++psz) {
        if (*psz == L'"')
            out += L'"';
        out += *psz;
    }
    out += L'"';
}

// Every row ends in CR LF, the last one too, as spreadsheets write it.
std::wstring RangeText(const GRID_STATE* st, const DG_RANGE& rg)
{
    std::wstring out;
    // Both bounds are inclusive. Empty cells still get their tabs, so the columns stay aligned
    // when the text is read back.
    for (int r = rg.nTop; r <= rg.nBottom; ++r) {
        for (int c = rg.nLeft; c <= rg.nRight; ++c) {
            if (c > rg.nLeft)
                out += L'\t';
            AppendCell(out, GridCellText(st, r, c));
        }
        out += L"\r\n";
    }
    return out;
}

// Cells in reading order; row i holds cells[rowStart[i]] up to cells[rowStart[i + 1]].
struct Block {
    std::vector<std::wstring> cells;
    // Has one entry more than there are rows, the last equal to cells.size(), so the final row
    // needs no special case. The text a TAB b LF c gives 0, 2, 3; empty text gives no entries at
    // all.
    std::vector<size_t> rowStart;
};

bool IsBreak(wchar_t ch)
{
    return ch == L'\r' || ch == L'\n';
}

// A quoted cell runs to the quote that is not doubled; what follows it up to the separator is
// kept as it stands. CR LF, LF and CR all end a row; a break at the very end starts no new row.
size_t ParseCell(const wchar_t* p, size_t i, size_t n, std::wstring& cell)
{
    cell.clear();
    // A quote is special only as the cell's first character; in ab"c it is plain text.
    if (i < n && p[i] == L'"') {
        // Tabs and line breaks in here belong to the cell. A quote that is never closed takes the
        // rest of the text.
        for (++i; i < n; ++i) {
            // The doubled quote must be tested before the single one, or the first of the pair
            // would end the cell.
            if (p[i] == L'"' && i + 1 < n && p[i + 1] == L'"') {
                cell += L'"';
                ++i;
            } else if (p[i] == L'"') {
                ++i;
                break;
            } else {
                cell += p[i];
            }
        }
    }
    size_t nStart = i;
    while (i < n && p[i] != L'\t' && !IsBreak(p[i]))
        ++i;
    cell.append(p + nStart, i - nStart);
    // The index returned is that of the separator, not past it, or n at the end of the text; Parse
    // decides what the separator means.
    return i;
}

Block Parse(const wchar_t* p)
{
    Block b;
    size_t n = wcslen(p);
    if (!n)
        return b;
    b.rowStart.push_back(0);
    std::wstring cell;
    for (size_t i = 0;;) {
        i = ParseCell(p, i, n, cell);
        b.cells.push_back(cell);
        if (i >= n)
            break;
        // A tab at the very end still leads to one more ParseCell call, which adds an empty last
        // cell.
        if (p[i] == L'\t') {
            ++i;
            continue;
        }
        i += p[i] == L'\r' && i + 1 < n && p[i + 1] == L'\n' ? 2 : 1;
        // Without this stop the CR LF that RangeText puts after its last row would come back as an
        // extra row with one empty cell, and pasting would blank a cell below the block.
        if (i >= n)
            break;
        b.rowStart.push_back(b.cells.size());
    }
    b.rowStart.push_back(b.cells.size());
    return b;
}

// Another program may hold the clipboard for a moment.
bool OpenClipboardSoon(HWND hWnd)
{
    for (int i = 0; i < kOpenTries; ++i) {
        if (::OpenClipboard(hWnd))
            return true;
        ::Sleep(kOpenWaitMs);
    }
    return false;
}

bool PutData(UINT uFormat, const void* pData, size_t cb)
{
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, cb);
    void* pMem = hMem ? ::GlobalLock(hMem) : nullptr;
    if (!pMem) {
        if (hMem)
            ::GlobalFree(hMem);
        return false;
    }
    memcpy(pMem, pData, cb);
    ::GlobalUnlock(hMem);
    // On success the system owns the memory and it must not be freed here; on failure it is still
    // ours.
    if (::SetClipboardData(uFormat, hMem))
        return true;
    ::GlobalFree(hMem);
    return false;
}

std::string Narrow(const std::wstring& text)
{
    // A length of -1 makes the count include the terminating null, which the resize below takes
    // off again.
    int cb = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (cb <= 0)
        return std::string();
    std::string out(static_cast<size_t>(cb), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], cb, nullptr, nullptr);
    out.resize(static_cast<size_t>(cb) - 1);
    return out;
}

bool PutText(HWND hWnd, const std::wstring& text)
{
    if (!OpenClipboardSoon(hWnd))
        return false;
    ::EmptyClipboard();
    // Only the Unicode text decides the result; the ANSI text is an extra whose failure is
    // ignored. Both sizes include the terminator.
    bool bPut = PutData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    std::string ansi = Narrow(text);
    PutData(CF_TEXT, ansi.c_str(), ansi.size() + 1);
    ::CloseClipboard();
    return bPut;
}

// Read no further than the block holds, terminated or not.
bool ReadData(UINT uFormat, std::wstring& text)
{
    // The handle stays the clipboard's: it is unlocked but never freed, and the text is copied out
    // before GetText closes the clipboard.
    HANDLE hData = ::GetClipboardData(uFormat);
    const void* pData = hData ? ::GlobalLock(hData) : nullptr;
    if (!pData)
        return false;
    size_t cb = ::GlobalSize(hData);
    if (uFormat == CF_UNICODETEXT) {
        const wchar_t* psz = static_cast<const wchar_t*>(pData);
        text.assign(psz, wcsnlen(psz, cb / sizeof(wchar_t)));
    } else {
        const char* psz = static_cast<const char*>(pData);
        int nLen = static_cast<int>(strnlen(psz, cb));
        int nWide = ::MultiByteToWideChar(CP_ACP, 0, psz, nLen, nullptr, 0);
        // An empty text, or one that can't be converted, gives an empty string and still counts as
        // read.
        text.assign(static_cast<size_t>(nWide > 0 ? nWide : 0), L'\0');
        if (nWide > 0)
            ::MultiByteToWideChar(CP_ACP, 0, psz, nLen, &text[0], nWide);
    }
    ::GlobalUnlock(hData);
    return true;
}

bool GetText(HWND hWnd, std::wstring& text)
{
    if (!OpenClipboardSoon(hWnd))
        return false;
    bool bGot = ReadData(CF_UNICODETEXT, text) || ReadData(CF_TEXT, text);
    ::CloseClipboard();
    return bGot;
}

// Counts for one paste or clear: WriteCell fills them and Finish reports them. Cells whose write
// returned nonzero are in neither.
struct Tally {
    int nWritten;
    int nSkipped;
};

// The cell's limit cuts a longer text, never between the halves of a surrogate pair.
const wchar_t* Fitted(const std::wstring& text, std::wstring& cut)
{
    // The pointer returned leads into text or into cut, so both must stay unchanged while it is in
    // use.
    if (text.size() <= static_cast<size_t>(kGridTextMax))
        return text.c_str();
    size_t nLen = kGridTextMax;
    // If the limit were 10 and unit 9 a high surrogate, 9 units would be kept.
    if (IS_HIGH_SURROGATE(text[nLen - 1]))
        --nLen;
    cut.assign(text, 0, nLen);
    return cut.c_str();
}

// Through the set-text message like a host's write; protected cells are kept and counted.
bool WriteCell(HWND hWnd, GRID_STATE* st, int nRow, int nCol, const wchar_t* pszText, Tally& t)
{
    if (GridCellProtected(st, nRow, nCol)) {
        ++t.nSkipped;
        return true;
    }
    // Has to come before the write, while the cell still holds its former text.
    GridUndoKeep(st, nRow, nCol);
    if (GridSetCellText(hWnd, nRow, nCol, pszText) == 0)
        ++t.nWritten;
    return GridAlive(hWnd, st);
}

LRESULT Finish(HWND hWnd, GRID_STATE* st, const Tally& t)
{
    // The edit-end notification goes out once for the whole operation. When it returns false, st
    // is not used again.
    if (t.nWritten && !GridNotifyCur(hWnd, st, DGN_EDITEND))
        return t.nWritten;
    if (t.nSkipped)
        GridNotify(hWnd, st, DGN_PROTECTEDSKIPPED, t.nSkipped);
    return t.nWritten;
}

bool Fill(HWND hWnd, GRID_STATE* st, const DG_RANGE& rg, const wchar_t* pszText, Tally& t)
{
    for (int r = rg.nTop; r <= rg.nBottom; ++r) {
        for (int c = rg.nLeft; c <= rg.nRight; ++c) {
            if (!WriteCell(hWnd, st, r, c, pszText, t))
                return false;
        }
    }
    return true;
}

// The block goes from the range's top left; what lies past the grid's size is dropped.
bool PlaceBlock(HWND hWnd, GRID_STATE* st, const DG_RANGE& rg, const Block& b, Tally& t)
{
    std::wstring cut;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty rowStart.
    for (size_t i = 0; i + 1 < b.rowStart.size(); ++i) {
        // Added up as long long and narrowed only after the bounds check, so a huge block can't
        // overflow. Five rows pasted at row 8 of a 10-row grid fill rows 8 to 10.
        long long nRow = rg.nTop + static_cast<long long>(i);
        if (nRow > st->nRows)
            break;
        // Rows may differ in length; a short one leaves the grid's cells to its right as they are.
        for (size_t k = b.rowStart[i]; k < b.rowStart[i + 1]; ++k) {
            long long nCol = rg.nLeft + static_cast<long long>(k - b.rowStart[i]);
            if (nCol > st->nCols)
                break;
            const wchar_t* pszText = Fitted(b.cells[k], cut);
            if (!WriteCell(hWnd, st, static_cast<int>(nRow), static_cast<int>(nCol), pszText, t))
                return false;
        }
    }
    return true;
}

LRESULT PasteText(HWND hWnd, GRID_STATE* st, const wchar_t* pszText)
{
    if (!pszText)
        return -1;
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1)
        return 0;
    Block b = Parse(pszText);
    if (b.cells.empty())
        return 0;
    DG_RANGE rg = GridSelection(st);
    // Placed after the early returns, so a paste with nothing to write begins no undo step.
    GridUndoBegin(st);
    Tally t = {0, 0};
    std::wstring cut;
    // A single value fills the whole selected range. A larger block is neither repeated nor cut to
    // the range, which only gives its top left corner.
    bool bAlive = b.cells.size() == 1 && GridHasRange(st) ? Fill(hWnd, st, rg, Fitted(b.cells[0], cut), t)
                                                          : PlaceBlock(hWnd, st, rg, b, t);
    return bAlive ? Finish(hWnd, st, t) : t.nWritten;
}

// Cells without a record are empty already and stay without one.
LRESULT ClearRange(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1)
        return 0;
    DG_RANGE rg = GridSelection(st);
    GridUndoBegin(st);
    Tally t = {0, 0};
    for (int r = rg.nTop; r <= rg.nBottom; ++r) {
        for (int c = rg.nLeft; c <= rg.nRight; ++c) {
            // Protected cells go on to WriteCell even when empty, so that they are counted as
            // skipped.
            if (!GridCellText(st, r, c)[0] && !GridCellProtected(st, r, c))
                continue;
            if (!WriteCell(hWnd, st, r, c, L"", t))
                return t.nWritten;
        }
    }
    return Finish(hWnd, st, t);
}

LRESULT Copy(HWND hWnd, GRID_STATE* st)
{
    // Committing first lets the copy include what was being typed.
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1)
        return 0;
    return PutText(hWnd, RangeText(st, GridSelection(st))) ? 1 : 0;
}

LRESULT Cut(HWND hWnd, GRID_STATE* st)
{
    // Nothing is cleared unless the text reached the clipboard; -1 tells this failure from a cut
    // that cleared no cells.
    if (!Copy(hWnd, st))
        return -1;
    return GridAlive(hWnd, st) ? ClearRange(hWnd, st) : 0;
}

LRESULT Paste(HWND hWnd, GRID_STATE* st)
{
    std::wstring text;
    if (!GetText(hWnd, text))
        return 0;
    return PasteText(hWnd, st, text.c_str());
}

LRESULT GetRangeText(const GRID_STATE* st, const DG_TEXTBUF* pBuf)
{
    // The full length is returned whatever the buffer holds, so a caller can ask without a buffer
    // first and then allocate that many units plus one.
    std::wstring text = st->nRows < 1 ? std::wstring() : RangeText(st, GridSelection(st));
    if (pBuf && pBuf->pszText && pBuf->cchText >= 1) {
        // Room is kept for the terminator: of 10 units, a buffer of 10 gets 9 and a buffer of 11
        // gets them all.
        size_t nCopy = text.size() < static_cast<size_t>(pBuf->cchText) ? text.size()
                                                                         : static_cast<size_t>(pBuf->cchText) - 1;
        if (nCopy && nCopy < text.size() && IS_HIGH_SURROGATE(text[nCopy - 1]))
            --nCopy;
        wmemcpy(pBuf->pszText, text.c_str(), nCopy);
        pBuf->pszText[nCopy] = L'\0';
    }
    return static_cast<LRESULT>(text.size());
}

enum ClipAction { kNone, kCopy, kCut, kPaste, kUndo, kClear };

ClipAction ActionOf(const GRID_STATE* st, WPARAM wParam)
{
    bool bCtrl = GridKeyHeld(VK_CONTROL);
    bool bShift = GridKeyHeld(VK_SHIFT);
    // AltGr is reported as Ctrl+Alt, so characters typed with it must not act as shortcuts.
    if (GridKeyHeld(VK_MENU))
        return kNone;
    if (bCtrl && (wParam == 'C' || wParam == VK_INSERT))
        return kCopy;
    if (bCtrl && wParam == 'X')
        return kCut;
    if ((bCtrl && wParam == 'V') || (bShift && wParam == VK_INSERT))
        return kPaste;
    if (bCtrl && wParam == 'Z')
        return kUndo;
    // Without a range Delete is left to the caller.
    if (!bCtrl && wParam == VK_DELETE && GridHasRange(st))
        return kClear;
    return kNone;
}

}

// The clipboard's keys, Ctrl+Z and Delete on a range; a grid the user may not edit is only copied
// from. During an edit Ctrl+Z cancels it and the other shortcuts wait. True when the key was taken.
bool GridClipKey(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    ClipAction a = ActionOf(st, wParam);
    if (a == kNone)
        return false;
    if (st->bEditing) {
        if (a == kUndo)
            GridCancel(hWnd, st);
        // Delete is handed back so that the edit can use it; the other keys are swallowed.
        return a != kClear;
    }
    if (a == kCopy) {
        Copy(hWnd, st);
        return true;
    }
    if (!st->bEditable)
        return a != kClear;
    switch (a) {
    case kCut: Cut(hWnd, st); break;
    case kPaste: Paste(hWnd, st); break;
    case kUndo: GridUndo(hWnd, st); break;
    default:
        // Only kClear gets here. The host is notified first, and a false result leaves the cells
        // alone.
        if (GridNotifyCur(hWnd, st, DGN_DELETEKEY))
            ClearRange(hWnd, st);
        break;
    }
    return true;
}

// What is returned depends on the message: a count of cells written for paste and clear, 1 or 0
// for copy and undo, a length for the range text.
LRESULT GridClipMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM, LPARAM lParam)
{
    switch (msg) {
    case DGM_COPY: return Copy(hWnd, st);
    case DGM_CUT: return Cut(hWnd, st);
    case DGM_PASTE: return Paste(hWnd, st);
    case DGM_CLEARRANGE: return ClearRange(hWnd, st);
    case DGM_UNDO: return GridUndo(hWnd, st) ? 1 : 0;
    case DGM_CANUNDO: return GridCanUndo(st) ? 1 : 0;
    case DGM_GETRANGETEXT: return GetRangeText(st, reinterpret_cast<const DG_TEXTBUF*>(lParam));
    case DGM_PASTETEXT: return PasteText(hWnd, st, reinterpret_cast<const wchar_t*>(lParam));
    }
    return 0;
}
