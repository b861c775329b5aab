/*
 * Keeps a grid's fonts and sizes in step with the DPI of its window. Grids at one DPI share a set
 * of three fonts in g_Fonts, counted by users; st->uDpi names the set a grid is counted in, with 0
 * for none. GridOnDpiChanged swaps the set, rescales the sizes the host did not choose, then
 * updates the scroll bars, the fitted height and the picture. Each GridTakeFonts that moves a grid
 * to a set is balanced by a later one or by GridDropFonts.
 */
#include "internal/gridstate.h"

#include "../window/dpi.h"

namespace {

const int kBaseDpi = 96;
const int kCellFontHeight = 16;
const int kCellFontWeight = 100;
const int kHeaderFontHeight = 18;
const int kTitleFontHeight = 20;
const int kBoldWeight = 900;

// The fonts of the grids shown at one DPI; an entry is free while nobody uses it. There are never
// more DPIs in use than records.
struct SharedFonts {
    UINT uDpi;
    // Zero marks the entry as free, which is also how the static table starts out.
    int nUsers;
    HFONT hCell;
    HFONT hHeader;
    HFONT hTitle;
};
SharedFonts g_Fonts[kGridRecords];

HFONT MakeSharedFont(int nHeight96, int nWeight, UINT uDpi)
{
    // A positive height asks for the character cell's height, internal leading included. A height
    // of 16 at 120 DPI becomes 16 * 120 / 96 = 20.
    return ::CreateFontW(::MulDiv(nHeight96, static_cast<int>(uDpi), kBaseDpi), 0, 0, 0, nWeight, FALSE, FALSE, FALSE,
                         ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                         FF_MODERN | VARIABLE_PITCH, nullptr);
}

SharedFonts* FontsInUse(UINT uDpi)
{
    for (SharedFonts& f : g_Fonts) {
        if (f.nUsers > 0 && f.uDpi == uDpi)
            return &f;
    }
    return nullptr;
}

SharedFonts* TakeFonts(UINT uDpi)
{
    // Looking for a set in use first keeps a DPI from taking up two entries.
    if (SharedFonts* pFonts = FontsInUse(uDpi)) {
        ++pFonts->nUsers;
        return pFonts;
    }
    for (SharedFonts& f : g_Fonts) {
        if (f.nUsers > 0)
            continue;
        f.uDpi = uDpi;
        f.nUsers = 1;
        f.hCell = MakeSharedFont(kCellFontHeight, kCellFontWeight, uDpi);
        f.hHeader = MakeSharedFont(kHeaderFontHeight, kBoldWeight, uDpi);
        f.hTitle = MakeSharedFont(kTitleFontHeight, kBoldWeight, uDpi);
        return &f;
    }
    return nullptr;
}

void ReleaseFonts(UINT uDpi)
{
    SharedFonts* pFonts = FontsInUse(uDpi);
    // The fonts are deleted only when the last user leaves; a DPI without a set is ignored.
    if (!pFonts || --pFonts->nUsers > 0)
        return;
    for (HFONT hFont : {pFonts->hCell, pFonts->hHeader, pFonts->hTitle}) {
        if (hFont)
            ::DeleteObject(hFont);
    }
    *pFonts = SharedFonts();
}

// A font the host gave stays; one of the former DPI's shared fonts (or none) becomes the new one.
void Follow(HFONT* phFont, HFONT hOld, HFONT hNew)
{
    if (!*phFont || *phFont == hOld)
        *phFont = hNew;
}

int Rescaled(int n, UINT uFrom, UINT uTo)
{
    return ::MulDiv(n, static_cast<int>(uTo), static_cast<int>(uFrom));
}

}

void GridTakeFonts(GRID_STATE* st, UINT uDpi)
{
    SharedFonts* pOld = st->uDpi ? FontsInUse(st->uDpi) : nullptr;
    SharedFonts none = {};
    // This may refer to the table entry itself, which ReleaseFonts can clear, so the fonts must be
    // compared before the release below.
    const SharedFonts& old = pOld ? *pOld : none;
    // The new set is taken before the old one is released. When both are the same DPI with one
    // user, the count goes from 1 to 2 and back; the other order would delete fonts still in use.
    SharedFonts* pNew = TakeFonts(uDpi);
    if (!pNew)
        return;
    Follow(&st->hCellFont, old.hCell, pNew->hCell);
    Follow(&st->hHeaderFont, old.hHeader, pNew->hHeader);
    Follow(&st->hTitleFont, old.hTitle, pNew->hTitle);
    if (st->uDpi)
        ReleaseFonts(st->uDpi);
    st->uDpi = uDpi;
}

void GridDropFonts(GRID_STATE* st)
{
    if (st->uDpi)
        ReleaseFonts(st->uDpi);
    // Makes a second call do nothing, so a grid is never counted out twice.
    st->uDpi = 0;
}

HFONT GridSharedCellFont(const GRID_STATE* st)
{
    const SharedFonts* pFonts = FontsInUse(st->uDpi);
    return pFonts ? pFonts->hCell : nullptr;
}

int GridScaled(const GRID_STATE* st, int nPixels96)
{
    // A grid without a DPI yet is measured as if at 96.
    return ::MulDiv(nPixels96, st->uDpi ? static_cast<int>(st->uDpi) : kBaseDpi, kBaseDpi);
}

void GridRescaleOwnSizes(GRID_STATE* st, UINT uFrom, UINT uTo)
{
    // With a zero uFrom MulDiv would return -1 and spoil the sizes, so a grid with no former DPI
    // is left alone.
    if (!uFrom || !uTo || uFrom == uTo)
        return;
    if (!st->bHostRowHeight)
        st->cyRow = Rescaled(st->cyRow, uFrom, uTo);
    if (!st->bHostHeaderHeight)
        st->cyHeader = Rescaled(st->cyHeader, uFrom, uTo);
    // Goes past the columns in use, so ones added later have the right width too. A hidden
    // column's width of 0 stays 0.
    for (int c = 0; c <= kGridMaxCols; ++c) {
        if (!st->bHostColWidth[c])
            st->cxCol[c] = Rescaled(st->cxCol[c], uFrom, uTo);
    }
}

void GridSizeItself(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The former value is put back rather than 0, so a nested call doesn't end the outer one's
    // mark.
    int bWas = st->bOwnSizing;
    st->bOwnSizing = 1;
    ::SendMessageW(hWnd, msg, wParam, lParam);
    st->bOwnSizing = bWas;
}

// The system sends no figure; the library's forms send the DPI they changed to, which a window
// whose own DPI the system keeps (a test's made-up change) could not tell otherwise.
LRESULT GridOnDpiChanged(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    UINT uDpi = wParam ? static_cast<UINT>(wParam) : vy_GetWindowDpi(hWnd);
    if (uDpi == st->uDpi)
        return 0;
    // Must be read before GridTakeFonts overwrites st->uDpi, since the rescaling needs both
    // figures.
    UINT uOld = st->uDpi;
    GridFrameOff(hWnd, st);
    GridTakeFonts(st, uDpi);
    GridRescaleOwnSizes(st, uOld, uDpi);
    if (!st->bHostTitleHeight)
        GridMeasureTitle(hWnd, st);
    GridUpdateHScroll(hWnd, st);
    GridUpdateVScroll(hWnd, st);
    GridScrollCurIntoView(hWnd, st);
    // The fit counts whole rows from the row, header and title heights, so it has to wait until
    // all three are settled.
    GridRefit(hWnd, st);
    GridInvalidate(hWnd, TRUE);
    GridFrameOn(hWnd, st);
    return 0;
}
