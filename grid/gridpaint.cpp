#include "internal/gridstate.h"
#include "internal/gridtextrun.h"

#include <climits>
#include <cwchar>
#include <vector>

namespace {

const wchar_t kTitleTooLong[] = L"Title too long (300 chars max)";
const COLORREF kInactiveRowBk = RGB(200, 200, 200);
const int kTextInset = 2;
const int kCheckTallest = 24;
const int kCheckSide = 16;
const int kFocusPenWidth = 3;
const UINT kEdgeFlags = BF_RECT | BF_MIDDLE | BF_ADJUST;
const UINT kHeaderText = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;
const UINT kRightText = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
const UINT kLineText = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
const UINT kWrapText = DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK;

bool HasControlChars(const wchar_t* pszText)
{
    for (; *pszText; ++pszText) {
        if (*pszText < L' ')
            return true;
    }
    return false;
}

// One line that fits needs neither ellipsis nor breaking: it is placed directly, which is several
// times cheaper than the general text layout and draws the same.
bool DrawFittingLine(HDC hdc, const wchar_t* pszText, const RECT& rc, UINT uFormat)
{
    if (!(uFormat & DT_SINGLELINE) || HasControlChars(pszText))
        return false;
    int nLen = static_cast<int>(wcslen(pszText));
    SIZE size = {};
    if (!::GetTextExtentPoint32W(hdc, pszText, nLen, &size) || size.cx > rc.right - rc.left)
        return false;
    int x = uFormat & DT_RIGHT ? rc.right - size.cx : rc.left;
    // Centred as the text layout centres one line: each half rounded down on its own.
    int y = rc.top + (rc.bottom - rc.top) / 2 - size.cy / 2;
    ::ExtTextOutW(hdc, x, y, ETO_CLIPPED, &rc, pszText, static_cast<UINT>(nLen), nullptr);
    return true;
}

void DrawCellText(HDC hdc, const wchar_t* pszText, RECT rc, UINT uFormat)
{
    if (!pszText[0] || DrawFittingLine(hdc, pszText, rc, uFormat))
        return;
    ::DrawTextExW(hdc, const_cast<wchar_t*>(pszText), -1, &rc, uFormat, nullptr);
}

void FillGrey(HDC hdc, int left, int top, int right, int bottom)
{
    if (left >= right || top >= bottom)
        return;
    RECT rc = { left, top, right, bottom };
    ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
}

// An etched edge filled with the face colour; the text goes inside the edge.
void DrawEtchedText(HDC hdc, RECT rc, const wchar_t* pszText, UINT uFormat)
{
    ::DrawEdge(hdc, &rc, EDGE_ETCHED, kEdgeFlags);
    DrawCellText(hdc, pszText, rc, uFormat);
}

// Columns 1 to 26 read " A" to " Z", then "AA" on up to "IV".
void ColumnLetters(int nCol, wchar_t* psz)
{
    int nFirst = (nCol - 1) / 26;
    int nSecond = nCol % 26 ? nCol % 26 : 26;
    psz[0] = nFirst ? static_cast<wchar_t>(L'A' + nFirst - 1) : L' ';
    psz[1] = static_cast<wchar_t>(L'A' + nSecond - 1);
    psz[2] = L'\0';
}

// A cell of the range other than the current one, which keeps its frame and its row's colours.
bool InRange(const GRID_STATE* st, int nRow, int nCol)
{
    return GridHasRange(st) && GridCellInSelection(st, nRow, nCol) &&
           (nRow != st->nCurRow || nCol != st->nCurCol);
}

// The focus is asked once per paint: each question is a round trip to the window system.
COLORREF CellBackground(const GRID_STATE* st, int nRow, int nCol, bool bFocused)
{
    if (InRange(st, nRow, nCol))
        return st->crSelBk;
    if (st->bMarkRow && nRow == st->nCurRow)
        return bFocused ? st->crCurRowBk : kInactiveRowBk;
    return GridCellProtected(st, nRow, nCol) ? st->crProtectedBk : st->crCellBk;
}

COLORREF CellTextColor(const GRID_STATE* st, int nRow, int nCol, bool bFocused)
{
    bool bMarked = st->bMarkRow && nRow == st->nCurRow && !InRange(st, nRow, nCol);
    return bMarked && bFocused && nCol >= 1 ? st->crCurRowText : RGB(0, 0, 0);
}

void DrawCheckBox(HDC hdc, const GRID_STATE* st, RECT rc, bool bChecked)
{
    ::InflateRect(&rc, 0, -GridScaled(st, kTextInset));
    int cy = rc.bottom - rc.top;
    int cySide = GridScaled(st, kCheckSide);
    if (cy > GridScaled(st, kCheckTallest)) {
        rc.top += (cy - cySide) / 2;
        rc.bottom -= (cy - cySide) / 2;
    }
    ::DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONCHECK | (bChecked ? DFCS_CHECKED : 0));
}

// Owner-drawn cells of a paint, drawn by the parent once the rest is on the window.
struct OwnerCell {
    int nTag;
    RECT rc;
};
typedef std::vector<OwnerCell> OwnerCells;

// The parent draws the cell on the grid's window while it is sent the rectangle.
void DrawOwnerCell(HWND hWnd, GRID_STATE* st, const OwnerCell& cell)
{
    st->nDrawTag = cell.nTag;
    RECT rc = cell.rc;
    ::SendMessageW(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(st->nID & 0xFFFF, DGN_DRAWCELL),
                   reinterpret_cast<LPARAM>(&rc));
}

// What a paint gathers on its way: the row's text run and the owner-drawn cells.
struct RowPaint {
    CVyGridTextRun run;
    OwnerCells owners;
};

// Row titles and data cells show their text through the row's run, which draws the fitting lines;
// the others draw their own. A cell wholly outside the client area is never seen, but the parent is
// still asked to draw an owner-drawn one.
void DrawCellContent(HDC hdc, GRID_STATE* st, int nRow, int nCol, RECT rc, COLORREF crText, RowPaint& paint)
{
    bool bShown = rc.left < st->cxClient && rc.top < st->cyClient;
    const wchar_t* pszText = GridCellText(st, nRow, nCol);
    wchar_t szNumber[16];
    if (nCol == 0 && st->bRowNumbers) {
        swprintf(szNumber, ARRAYSIZE(szNumber), L"%d", nRow);
        pszText = szNumber;
    }
    ::InflateRect(&rc, -kTextInset, 0);
    int nType = nCol == 0 ? DGT_NUMBER : GridCellType(st, nRow, nCol);
    UINT uFormat = nType == DGT_NUMBER ? kRightText : st->bSingleLine ? kLineText : kWrapText;
    switch (nType) {
    case DGT_TRUE:
    case DGT_FALSE:
        if (bShown)
            DrawCheckBox(hdc, st, rc, nType == DGT_TRUE);
        break;
    case DGT_OWNERDRAW:
        paint.owners.push_back({ static_cast<int>(wcstol(pszText + 1, nullptr, 10)), rc });
        break;
    default:
        if (bShown && pszText[0] && !paint.run.Add(hdc, pszText, rc, uFormat, crText))
            DrawCellText(hdc, pszText, rc, uFormat);
        break;
    }
}

// Where a painted column lies; the last shown one may reach the right edge.
struct PaintedCol {
    int nCol;
    int left;
    int right;
};
typedef std::vector<PaintedCol> PaintedCols;

PaintedCols PlaceColumns(const GRID_STATE* st)
{
    PaintedCols cols;
    auto place = [&](int nCol, int x) {
        int cx = st->cxCol[nCol];
        if (!cx)
            return;
        bool bLast = !GridNextCol(st, nCol);
        cols.push_back({ nCol, x, bLast && st->bFillLast ? st->cxClient : x + cx });
    };
    place(0, 0);
    int x = st->cxCol[0];
    for (int c = st->nPaintFirstCol; c >= 1 && c <= st->nPaintLastCol; ++c) {
        place(c, x);
        x += st->cxCol[c];
    }
    return cols;
}

const wchar_t* HeaderText(const GRID_STATE* st, int nCol, wchar_t* pszLetters)
{
    if (nCol < 1 || !st->bColLetters)
        return GridCellText(st, 0, nCol);
    ColumnLetters(nCol, pszLetters);
    return pszLetters;
}

// Header cells of one width have the same etched face, so on the back buffer a face is copied from
// the last one drawn where the widths agree, before any text is on them; the text goes inside the
// edge. On the window a copy could pick up whatever covers it. Right of a last column that does
// not reach the edge lies grey.
void PaintHeaders(HDC hdc, GRID_STATE* st, const PaintedCols& cols, bool bBuffered)
{
    std::vector<RECT> texts;
    RECT rcModel = {}, rcModelText = {};
    bool bModel = false;
    for (const PaintedCol& col : cols) {
        if (!GridNextCol(st, col.nCol) && !st->bFillLast)
            FillGrey(hdc, col.right, st->cyTitle, st->cxClient, st->cyClient);
        RECT rc = { col.left, st->cyTitle, col.right, st->cyTitle + st->cyHeader };
        RECT rcText = rc;
        if (bModel && rc.right - rc.left == rcModel.right - rcModel.left) {
            ::BitBlt(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hdc, rcModel.left, rcModel.top,
                     SRCCOPY);
            rcText = rcModelText;
            ::OffsetRect(&rcText, rc.left - rcModel.left, 0);
        } else {
            ::DrawEdge(hdc, &rcText, EDGE_ETCHED, kEdgeFlags);
            rcModel = rc;
            rcModelText = rcText;
            bModel = bBuffered && rc.top >= 0 && rc.right <= st->cxClient && rc.bottom <= st->cyClient;
        }
        texts.push_back(rcText);
    }
    ::SelectObject(hdc, st->hHeaderFont);
    ::SetTextColor(hdc, st->crHeaderText);
    for (size_t i = 0; i < cols.size(); ++i) {
        wchar_t szLetters[3];
        DrawCellText(hdc, HeaderText(st, cols[i].nCol, szLetters), texts[i], kHeaderText);
    }
}

// A row title is an etched face, a data cell a bordered fill.
void PaintRowBackground(HDC hdc, const GRID_STATE* st, const PaintedCols& cols, const std::vector<COLORREF>& backs,
                        int y)
{
    for (size_t i = 0; i < cols.size(); ++i) {
        RECT rc = { cols[i].left, y, cols[i].right, y + st->cyRow };
        if (cols[i].nCol == 0) {
            ::DrawEdge(hdc, &rc, EDGE_ETCHED, kEdgeFlags & ~BF_ADJUST);
            continue;
        }
        ::SetDCBrushColor(hdc, backs[i]);
        ::Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    }
}

// Before their texts, rows whose cells have the backgrounds of the row drawn last look the same, so
// on the back buffer such a row is copied from it in one call instead of drawn cell by cell. On the
// window a copy could pick up whatever covers it, and a row cut by the bottom edge is no model.
void PaintBackgrounds(HDC hdc, const GRID_STATE* st, const PaintedCols& cols, bool bFocused, bool bBuffered)
{
    std::vector<COLORREF> backs(cols.size()), model;
    int yModel = -1;
    int x = cols.front().left;
    int cx = cols.back().right - x;
    int y = st->cyTitle + st->cyHeader;
    for (int r = st->nPaintFirstRow; r <= st->nPaintLastRow; ++r) {
        for (size_t i = 0; i < cols.size(); ++i)
            backs[i] = cols[i].nCol ? CellBackground(st, r, cols[i].nCol, bFocused) : 0;
        if (yModel >= 0 && backs == model) {
            ::BitBlt(hdc, x, y, cx, st->cyRow, hdc, x, yModel, SRCCOPY);
        } else {
            PaintRowBackground(hdc, st, cols, backs, y);
            bool bWhole = y >= 0 && st->cyRow <= st->cyClient - y;
            yModel = bBuffered && bWhole ? y : -1;
            model = backs;
        }
        y += st->cyRow;
    }
}

// Answers where the rows end.
int PaintRows(HDC hdc, GRID_STATE* st, const PaintedCols& cols, bool bFocused, RowPaint& paint)
{
    ::SelectObject(hdc, st->hCellFont);
    paint.run.Start(hdc);
    int y = st->cyTitle + st->cyHeader;
    for (int r = st->nPaintFirstRow; r <= st->nPaintLastRow; ++r) {
        for (const PaintedCol& col : cols) {
            RECT rc = { col.left, y, col.right, y + st->cyRow };
            COLORREF crText = CellTextColor(st, r, col.nCol, bFocused);
            ::SetTextColor(hdc, crText);
            DrawCellContent(hdc, st, r, col.nCol, rc, crText, paint);
        }
        y += st->cyRow;
    }
    paint.run.Flush(hdc);
    return y;
}

// The column cut by the right edge and the one after it are painted too.
void ComputePaintedRanges(GRID_STATE* st)
{
    st->nPaintFirstCol = st->nLeftCol;
    long long room = st->cxClient - st->cxCol[0];
    int c = st->nLeftCol;
    do {
        room -= c >= 0 && c <= kGridMaxCols ? st->cxCol[c] : 0;
        ++c;
    } while (room >= 0 && c < st->nCols);
    st->nPaintLastCol = c < st->nCols ? c : st->nCols;

    st->nPaintFirstRow = st->nTopRow;
    long long cyRoom = st->cyClient - st->cyHeader;
    int r = st->nTopRow;
    do {
        cyRoom -= GridRowHeight(st);
        ++r;
    } while (cyRoom > 0 && r < st->nRows);
    st->nPaintLastRow = r < st->nRows ? r : st->nRows;
}

void PaintTitle(HDC hdc, GRID_STATE* st)
{
    if (st->cyTitle <= 0)
        return;
    RECT rc = { 0, 0, st->cxClient, st->cyTitle };
    ::SelectObject(hdc, st->hTitleFont);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    DrawEtchedText(hdc, rc, st->szTitle, kHeaderText);
}

// Title, headers and cells cover separate areas, so each kind is drawn in one pass with its font
// selected once. Below the last row every column lies grey.
void PaintAll(HWND hWnd, HDC hdc, GRID_STATE* st, RowPaint& paint, bool bBuffered)
{
    bool bFocused = ::GetFocus() == hWnd;
    ::SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hdc, st->hCellFont);
    HGDIOBJ hOldBrush = ::SelectObject(hdc, ::GetStockObject(DC_BRUSH));
    HGDIOBJ hOldPen = ::SelectObject(hdc, ::GetStockObject(DC_PEN));
    ::SetDCPenColor(hdc, st->crGrid);
    PaintTitle(hdc, st);
    PaintedCols cols = PlaceColumns(st);
    PaintHeaders(hdc, st, cols, bBuffered);
    int yEnd = st->cyTitle + st->cyHeader;
    if (st->nRows > 0 && !cols.empty()) {
        PaintBackgrounds(hdc, st, cols, bFocused, bBuffered);
        yEnd = PaintRows(hdc, st, cols, bFocused, paint);
    }
    if (!cols.empty())
        FillGrey(hdc, cols.front().left, yEnd, cols.back().right, st->cyClient);
    ::SelectObject(hdc, hOldPen);
    ::SelectObject(hdc, hOldBrush);
    ::SelectObject(hdc, hOldFont);
}

// One back buffer serves every grid of the process (they all paint on one thread), grown to the
// largest client area asked for.
struct BackBuffer {
    HDC hdc;
    HBITMAP hbm;
    HGDIOBJ hOld;
    int cx;
    int cy;
};
BackBuffer g_Buffer;

HDC BufferFor(HDC hdcWnd, int cx, int cy)
{
    if (g_Buffer.hdc && g_Buffer.cx >= cx && g_Buffer.cy >= cy)
        return g_Buffer.hdc;
    GridReleasePaintBuffer();
    HDC hdc = ::CreateCompatibleDC(hdcWnd);
    HBITMAP hbm = hdc ? ::CreateCompatibleBitmap(hdcWnd, cx, cy) : nullptr;
    if (!hbm) {
        if (hdc)
            ::DeleteDC(hdc);
        return nullptr;
    }
    g_Buffer = { hdc, hbm, ::SelectObject(hdc, hbm), cx, cy };
    return hdc;
}

// The whole client area is drawn in the buffer and copied to the window at once, not only the
// update region, so that the focus frame drawn over the last paint is always painted away before
// it is drawn again. Without a buffer the window is drawn on directly.
void PaintBuffered(HWND hWnd, HDC hdcWnd, GRID_STATE* st, RowPaint& paint)
{
    HDC hdcMem = BufferFor(hdcWnd, st->cxClient, st->cyClient);
    if (!hdcMem) {
        PaintAll(hWnd, hdcWnd, st, paint, false);
        return;
    }
    RECT rc = { 0, 0, st->cxClient, st->cyClient };
    ::FillRect(hdcMem, &rc, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    PaintAll(hWnd, hdcMem, st, paint, true);
    ::BitBlt(hdcWnd, 0, 0, st->cxClient, st->cyClient, hdcMem, 0, 0, SRCCOPY);
}

void Toggled(HWND hWnd, GRID_STATE* st, COLORREF* pcr, WPARAM wParam)
{
    GridFrameOff(hWnd, st);
    *pcr = static_cast<COLORREF>(wParam);
    GridFrameOn(hWnd, st);
    GridRefresh(hWnd, st);
}

// Drawn twice the frame is gone again, so it is drawn only where it is known to be on or off.
void XorFrame(HWND hWnd, const GRID_STATE* st, const RECT& rc)
{
    HDC hdc = ::GetDC(hWnd);
    HPEN hPen = ::CreatePen(PS_SOLID, kFocusPenWidth, st->crFocus);
    int nOldRop = ::SetROP2(hdc, R2_XORPEN);
    HGDIOBJ hOldPen = ::SelectObject(hdc, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    ::SelectObject(hdc, hOldBrush);
    ::SelectObject(hdc, hOldPen);
    ::SetROP2(hdc, nOldRop);
    ::DeleteObject(hPen);
    ::ReleaseDC(hWnd, hdc);
}

void SetAndInvalidate(HWND hWnd, int* pn, WPARAM wParam)
{
    *pn = static_cast<int>(wParam);
    GridInvalidate(hWnd, FALSE);
}

void SetColorAndInvalidate(HWND hWnd, COLORREF* pcr, WPARAM wParam)
{
    *pcr = static_cast<COLORREF>(wParam);
    GridInvalidate(hWnd, FALSE);
}

LRESULT SetColWidth(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    if (wParam > static_cast<WPARAM>(kGridMaxCols) || lParam < 0 || lParam > INT_MAX)
        return 0;
    st->cxCol[wParam] = static_cast<int>(lParam);
    if (!st->bOwnSizing)
        st->bHostColWidth[wParam] = true;
    GridInvalidate(hWnd, FALSE);
    GridUpdateHScroll(hWnd, st);
    return 0;
}

// A height below 1 would stall every loop that steps by it.
int AtLeastOne(WPARAM wParam)
{
    int n = static_cast<int>(wParam);
    return n < 1 ? 1 : n;
}

LRESULT SetRowHeight(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    st->cyRow = AtLeastOne(wParam);
    if (!st->bOwnSizing)
        st->bHostRowHeight = 1;
    GridScrollCurIntoView(hWnd, st);
    GridRefit(hWnd, st);
    GridInvalidate(hWnd, FALSE);
    return 0;
}

LRESULT SetFlagAndRefresh(HWND hWnd, GRID_STATE* st, int* pb, WPARAM wParam)
{
    *pb = static_cast<int>(wParam);
    GridRefresh(hWnd, st);
    return 0;
}

LRESULT Redraw(HWND hWnd)
{
    GridInvalidate(hWnd, TRUE);
    ::UpdateWindow(hWnd);
    ::MessageBeep(0);
    return 0;
}

LRESULT LookSetter(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam)
{
    switch (msg) {
    case DGM_SETPROTECTEDBKCOLOR: SetColorAndInvalidate(hWnd, &st->crProtectedBk, wParam); break;
    case DGM_SETCELLBKCOLOR: SetColorAndInvalidate(hWnd, &st->crCellBk, wParam); break;
    case DGM_SETCURROWBKCOLOR: SetColorAndInvalidate(hWnd, &st->crCurRowBk, wParam); break;
    case DGM_SETCURROWTEXTCOLOR: SetColorAndInvalidate(hWnd, &st->crCurRowText, wParam); break;
    case DGM_SHOWROWNUMBERS: SetAndInvalidate(hWnd, &st->bRowNumbers, wParam); break;
    case DGM_SHOWCOLLETTERS: SetAndInvalidate(hWnd, &st->bColLetters, wParam); break;
    case DGM_SETSINGLELINE: SetAndInvalidate(hWnd, &st->bSingleLine, wParam); break;
    case DGM_SETAUTOSIZEALL: st->bAutoSizeAll = static_cast<int>(wParam); break;
    case DGM_SETTITLEFONT:
        st->hTitleFont = reinterpret_cast<HFONT>(wParam);
        GridInvalidate(hWnd, FALSE);
        break;
    case DGM_SETHEADERFONT:
        st->hHeaderFont = reinterpret_cast<HFONT>(wParam);
        GridInvalidate(hWnd, FALSE);
        break;
    }
    return 0;
}

}

void GridReleasePaintBuffer()
{
    if (!g_Buffer.hdc)
        return;
    ::SelectObject(g_Buffer.hdc, g_Buffer.hOld);
    ::DeleteObject(g_Buffer.hbm);
    ::DeleteDC(g_Buffer.hdc);
    g_Buffer = BackBuffer();
}

// Shown only on the window that has the focus, over a current cell in view.
void GridFrameOn(HWND hWnd, GRID_STATE* st)
{
    if (st->hFrameWnd || ::GetFocus() != hWnd)
        return;
    if (!st->nRows || st->nCurRow < st->nTopRow || st->nCurCol < st->nLeftCol)
        return;
    st->rcFrame = GridCellRect(st, st->nCurRow, st->nCurCol);
    XorFrame(hWnd, st, st->rcFrame);
    st->hFrameWnd = hWnd;
}

void GridFrameOff(HWND hWnd, GRID_STATE* st)
{
    if (st->hFrameWnd != hWnd)
        return;
    XorFrame(hWnd, st, st->rcFrame);
    st->hFrameWnd = nullptr;
}

void GridRefresh(HWND hWnd, GRID_STATE* st)
{
    GridInvalidate(hWnd, FALSE);
    if (st->bEditing)
        GridDrawEditBox(hWnd, st, nullptr);
}

void GridSetTitle(HWND hWnd, GRID_STATE* st, const wchar_t* pszText)
{
    if (!pszText)
        pszText = L"";
    if (wcsnlen(pszText, kGridTitleMax + 1) > static_cast<size_t>(kGridTitleMax))
        pszText = kTitleTooLong;
    wcsncpy(st->szTitle, pszText, kGridTitleMax);
    st->szTitle[kGridTitleMax] = L'\0';
    st->bHostTitleHeight = 0;
    GridMeasureTitle(hWnd, st);
    GridRefresh(hWnd, st);
    GridRefit(hWnd, st);
}

void GridMeasureTitle(HWND hWnd, GRID_STATE* st)
{
    if (!st->szTitle[0]) {
        st->cyTitle = 0;
        return;
    }
    int nLines = 1;
    for (const wchar_t* p = st->szTitle; *p; ++p)
        nLines += *p == L'\n';
    HDC hdc = ::GetDC(hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, st->hTitleFont);
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, st->szTitle, static_cast<int>(wcslen(st->szTitle)), &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hWnd, hdc);
    st->cyTitle = static_cast<int>(size.cy * 1.2 * nLines);
}

LRESULT GridPaint(HWND hWnd, GRID_STATE* st)
{
    PAINTSTRUCT ps;
    ::BeginPaint(hWnd, &ps);
    GridUpdateHScroll(hWnd, st);
    GridUpdateVScroll(hWnd, st);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    st->cxClient = rc.right;
    st->cyClient = rc.bottom;
    ComputePaintedRanges(st);
    HDC hdc = ::GetDC(hWnd);
    RowPaint paint;
    PaintBuffered(hWnd, hdc, st, paint);
    const OwnerCells& owners = paint.owners;
    if (st->hFrameWnd == hWnd)
        st->hFrameWnd = nullptr;
    bool bAlive = true;
    for (size_t i = 0; i < owners.size() && bAlive; ++i) {
        DrawOwnerCell(hWnd, st, owners[i]);
        bAlive = GridAlive(hWnd, st);
    }
    if (bAlive && st->bEditing)
        GridDrawEditBox(hWnd, st, hdc);
    ::ReleaseDC(hWnd, hdc);
    ::EndPaint(hWnd, &ps);
    if (bAlive)
        GridFrameOn(hWnd, st);
    return 0;
}

LRESULT GridLookMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case DGM_GETDRAWTAG: return st->nDrawTag;
    case DGM_SETCOLWIDTH: return SetColWidth(hWnd, st, wParam, lParam);
    case DGM_SETHEADERHEIGHT:
        st->cyHeader = AtLeastOne(wParam);
        if (!st->bOwnSizing)
            st->bHostHeaderHeight = 1;
        GridRefit(hWnd, st);
        GridInvalidate(hWnd, FALSE);
        return 0;
    case DGM_DRAWFOCUS:
        if (wParam != static_cast<WPARAM>(GridIndexOf(st)))
            return 0;
        if (st->hFrameWnd == hWnd)
            GridFrameOff(hWnd, st);
        else
            GridFrameOn(hWnd, st);
        return 0;
    case DGM_SETROWHEIGHT: return SetRowHeight(hWnd, st, wParam);
    case DGM_SETFOCUSCOLOR: Toggled(hWnd, st, &st->crFocus, wParam); return 0;
    case DGM_SETGRIDCOLOR: Toggled(hWnd, st, &st->crGrid, wParam); return 0;
    case DGM_MARKROW: return SetFlagAndRefresh(hWnd, st, &st->bMarkRow, wParam);
    case DGM_SETFILLLAST: return SetFlagAndRefresh(hWnd, st, &st->bFillLast, wParam);
    case DGM_SETFITHEIGHT:
        st->bFitHeight = static_cast<int>(wParam);
        GridRefit(hWnd, st);
        GridRefresh(hWnd, st);
        return 0;
    case DGM_REDRAW: return Redraw(hWnd);
    case DGM_GETCOLWIDTH:
        return wParam <= static_cast<WPARAM>(kGridMaxCols) ? st->cxCol[wParam] : 0;
    case DGM_GETROWHEIGHT: return st->cyRow;
    case DGM_GETHEADERHEIGHT: return st->cyHeader;
    case DGM_SETTITLEHEIGHT:
        st->cyTitle = static_cast<int>(wParam);
        st->bHostTitleHeight = 1;
        GridScrollCurIntoView(hWnd, st);
        GridInvalidate(hWnd, FALSE);
        return 0;
    }
    return LookSetter(hWnd, st, msg, wParam);
}
