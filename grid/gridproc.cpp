#include "internal/gridstate.h"

#include "internal/gridaccessible.h"
#include "../window/dpi.h"

#include <cstdint>
#include <cwchar>
#include <new>
#include <type_traits>

GRID_STATE g_GridState[kGridRecords];

namespace {

const int kInitialColWidth = 50;
const int kDestroyedRowNumberWidth = 40;
const int kBaseDpi = 96;
const UINT kDpiChangedAfterParent = 0x02E3;  // WM_DPICHANGED_AFTERPARENT, Windows 10 headers only

int RecordsInUse()
{
    int n = 0;
    for (const GRID_STATE& st : g_GridState)
        n += st.nID != 0;
    return n;
}

UINT WindowId(HWND hWnd)
{
    return static_cast<UINT>(::GetWindowLongPtrW(hWnd, GWLP_ID));
}

// Id 0 would match every free record.
GRID_STATE* FindRecord(UINT nId)
{
    if (!nId)
        return nullptr;
    for (GRID_STATE& st : g_GridState) {
        if (st.nID == nId)
            return &st;
    }
    return nullptr;
}

// The values a record is given, one row per field: Initial when the wrapper prepares the free
// records before each grid it creates, On destroy when the record's grid goes; kKept leaves the
// field as it is. A window made from the class without the wrapper takes its record as the last
// destruction left it; such hosts have always found rows of 20 pixels, a 40-pixel row-title column,
// grey protected cells, the dead grid's other settings and no cell font until creation sets one,
// so the destroy column differs from the initial one where it does.
const LONG_PTR kKept = INTPTR_MIN;

template <auto Field>
void SetField(GRID_STATE& st, LONG_PTR nValue)
{
    using Type = std::remove_reference_t<decltype(st.*Field)>;
    if constexpr (std::is_pointer_v<Type>)
        st.*Field = reinterpret_cast<Type>(nValue);
    else
        st.*Field = static_cast<Type>(nValue);
}

struct RecordField {
    void (*pfnSet)(GRID_STATE& st, LONG_PTR nValue);
    LONG_PTR nInitial;
    LONG_PTR nOnDestroy;
};

const LONG_PTR kWhite = RGB(255, 255, 255);

const RecordField kRecordFields[] = {
    { SetField<&GRID_STATE::nID>, 0, 0 },
    { SetField<&GRID_STATE::pStore>, 0, 0 },
    { SetField<&GRID_STATE::nRows>, 100, 100 },
    { SetField<&GRID_STATE::nCols>, 255, 255 },
    { SetField<&GRID_STATE::nTopRow>, 1, 1 },
    { SetField<&GRID_STATE::nLeftCol>, 1, 1 },
    { SetField<&GRID_STATE::cyRow>, 21, 20 },
    { SetField<&GRID_STATE::cyHeader>, 21, 20 },
    { SetField<&GRID_STATE::nCurRow>, 1, 1 },
    { SetField<&GRID_STATE::nCurCol>, 1, 1 },
    { SetField<&GRID_STATE::cyTitle>, 0, kKept },
    { SetField<&GRID_STATE::crFocus>, kWhite, kWhite },
    { SetField<&GRID_STATE::crProtectedBk>, kWhite, RGB(128, 128, 128) },
    { SetField<&GRID_STATE::crCellBk>, kWhite, kWhite },
    { SetField<&GRID_STATE::crHeaderText>, RGB(0, 0, 0), kKept },
    { SetField<&GRID_STATE::crCurRowBk>, RGB(0, 0, 128), kKept },
    { SetField<&GRID_STATE::crGrid>, RGB(220, 220, 220), kKept },
    { SetField<&GRID_STATE::crCurRowText>, kWhite, kKept },
    { SetField<&GRID_STATE::bMarkRow>, 1, 1 },
    { SetField<&GRID_STATE::bAutoRows>, 1, kKept },
    { SetField<&GRID_STATE::hCellFont>, kKept, 0 },
    { SetField<&GRID_STATE::hHeaderFont>, 0, kKept },
    { SetField<&GRID_STATE::hTitleFont>, 0, kKept },
    { SetField<&GRID_STATE::bRowNumbers>, 1, 1 },
    { SetField<&GRID_STATE::bColLetters>, 1, 1 },
    { SetField<&GRID_STATE::bEditable>, 0, kKept },
    { SetField<&GRID_STATE::bEditing>, 0, kKept },
    { SetField<&GRID_STATE::bFillLast>, 1, kKept },
    { SetField<&GRID_STATE::bFitHeight>, 1, kKept },
    { SetField<&GRID_STATE::bInSize>, 0, kKept },
    { SetField<&GRID_STATE::bSingleLine>, 1, kKept },
    { SetField<&GRID_STATE::bAutoSizeAll>, 0, kKept },
    { SetField<&GRID_STATE::bDragging>, 0, kKept },
    { SetField<&GRID_STATE::bColResize>, 0, kKept },
    { SetField<&GRID_STATE::nCursorState>, kGridCursorNone, kKept },
    { SetField<&GRID_STATE::nWindows>, 0, 0 },
    { SetField<&GRID_STATE::hFrameWnd>, 0, 0 },
    { SetField<&GRID_STATE::chHighSurrogate>, 0, kKept },
    { SetField<&GRID_STATE::nWheelDelta>, 0, kKept },
};

// The texts and column widths follow the table; column 256 keeps its width in both.
void GiveRecordValues(GRID_STATE& st, bool bDestroyed)
{
    for (const RecordField& field : kRecordFields) {
        LONG_PTR nValue = bDestroyed ? field.nOnDestroy : field.nInitial;
        if (nValue != kKept)
            field.pfnSet(st, nValue);
    }
    wcscpy(st.szDefProtect, L"U");
    if (!bDestroyed) {
        st.szEdit[0] = L'\0';
        GridInitRange(&st);
        GridEditReset(&st);
    }
    st.cxCol[0] = bDestroyed ? kDestroyedRowNumberWidth : kInitialColWidth;
    for (int c = 1; c < kGridMaxCols; ++c)
        st.cxCol[c] = kInitialColWidth;
    // No DPI and no size of the host's in either; column 256 keeps its owner with its width.
    st.uDpi = 0;
    st.bOwnSizing = 0;
    st.bHostRowHeight = st.bHostHeaderHeight = st.bHostTitleHeight = 0;
    for (int c = 0; c < kGridMaxCols; ++c)
        st.bHostColWidth[c] = false;
}

// The free record with the highest index, as a fresh grid takes it.
GRID_STATE* TakeFreeRecord(UINT nId)
{
    for (int i = kGridRecords - 1; i >= 0; --i) {
        if (!g_GridState[i].nID) {
            g_GridState[i].nID = nId;
            return &g_GridState[i];
        }
    }
    return nullptr;
}

LRESULT OnCreate(HWND hWnd, const CREATESTRUCTW* pcs)
{
    UINT nId = WindowId(hWnd);
    if (!nId)
        return -1;
    GRID_STATE* st = FindRecord(nId);
    if (st) {
        ++st->nWindows;
        return 0;
    }
    st = TakeFreeRecord(nId);
    if (!st)
        return -1;
    st->pStore = new (std::nothrow) CVyGridStore;
    if (!st->pStore) {
        st->nID = 0;
        return -1;
    }
    st->nWindows = 1;
    GridAccReset(st);
    // The record holds its sizes as 96-DPI figures until now.
    st->hCellFont = st->hHeaderFont = st->hTitleFont = nullptr;
    GridTakeFonts(st, vy_GetWindowDpi(hWnd));
    GridRescaleOwnSizes(st, kBaseDpi, st->uDpi);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    st->cxClient = rc.right;
    st->cyClient = rc.bottom;
    GridSetTitle(hWnd, st, pcs ? pcs->lpszName : nullptr);
    return 0;
}

// A window that shares its record leaves the data to the others; the font a wrapper handed this
// window dies with it, so the record falls back to the shared one.
LRESULT OnDestroy(HWND hWnd, GRID_STATE* st)
{
    GridForgetSize(hWnd);
    if (st->hFrameWnd == hWnd)
        st->hFrameWnd = nullptr;
    if (st->nWindows > 1) {
        --st->nWindows;
        HFONT hOwn = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
        if (hOwn && st->hCellFont == hOwn)
            st->hCellFont = GridSharedCellFont(st);
        return 0;
    }
    GridUndoFree(st);
    delete st->pStore;
    GridDropFonts(st);
    GiveRecordValues(*st, true);
    if (!RecordsInUse())
        GridReleasePaintBuffer();
    return 0;
}

LRESULT OnSetFont(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    HFONT hFont = reinterpret_cast<HFONT>(wParam);
    st->hCellFont = hFont;
    if (!st->hHeaderFont)
        st->hHeaderFont = hFont;
    if (!st->hTitleFont)
        st->hTitleFont = hFont;
    GridRefresh(hWnd, st);
    return 0;
}

LRESULT OnEnable(GRID_STATE* st, WPARAM wParam)
{
    st->crHeaderText = wParam ? RGB(0, 0, 0) : RGB(120, 120, 120);
    return 0;
}

bool IsCellMessage(UINT msg)
{
    switch (msg) {
    case DGM_SETCELLPROTECT:
    case DGM_SETDEFPROTECT:
    case DGM_SETCELLTEXT:
    case DGM_GETCELLTEXT:
    case DGM_CLEAR:
    case DGM_SETSIZE:
    case DGM_DELETECELL:
    case DGM_GETCELLTEXTLENGTH:
    case DGM_GETCELLTEXTBUF:
    case DGM_SETAUTOROWS:
    case DGM_GETCELLTYPE:
    case DGM_ISCELLPROTECTED:
        return true;
    }
    return false;
}

LRESULT Dispatch(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY: return OnDestroy(hWnd, st);
    case WM_SETFOCUS: return GridOnSetFocus(hWnd, st);
    case WM_KILLFOCUS: return GridOnKillFocus(hWnd, st);
    case WM_GETDLGCODE: return GridOnGetDlgCode(st, wParam);
    case WM_KEYDOWN: return GridOnKeyDown(hWnd, st, wParam);
    case WM_CHAR:
    case WM_IME_CHAR:
        return GridOnChar(hWnd, st, wParam);
    case WM_IME_COMPOSITION: return GridOnImeComposition(hWnd, st, wParam, lParam);
    case WM_MOUSEWHEEL: return GridOnMouseWheel(hWnd, st, wParam);
    case WM_LBUTTONDOWN: return GridOnLButtonDown(hWnd, st, lParam);
    case WM_MOUSEMOVE: return GridOnMouseMove(hWnd, st, lParam);
    case WM_LBUTTONUP: return GridOnLButtonUp(hWnd, st);
    case WM_CAPTURECHANGED: return GridOnCaptureChanged(hWnd, st);
    case WM_SIZE: return GridOnSize(hWnd, st, lParam);
    case WM_PAINT: return GridPaint(hWnd, st);
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
        GridSetTitle(hWnd, st, reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    case WM_SETFONT: return OnSetFont(hWnd, st, wParam);
    case WM_ENABLE: return OnEnable(st, wParam);
    case WM_HSCROLL: return GridOnHScroll(hWnd, st, wParam);
    case WM_VSCROLL: return GridOnVScroll(hWnd, st, wParam);
    case WM_GETOBJECT: return GridOnGetObject(hWnd, wParam, lParam);
    case kDpiChangedAfterParent:
        return GridOnDpiChanged(hWnd, st, wParam);
    case DGM_SETCURCELL: return GridSetCurCell(hWnd, st, wParam, lParam);
    case DGM_GETROWCOUNT: return st->nRows;
    case DGM_GETCOLCOUNT: return st->nCols;
    case DGM_NOTIFYROW:
        GridNotifyRowChange(hWnd, st);
        return 0;
    case DGM_NOTIFYCOL:
        GridNotifyColChange(hWnd, st);
        return 0;
    case DGM_GETCURROW: return st->nCurRow;
    case DGM_GETCURCOL: return st->nCurCol;
    case DGM_SETEDITABLE:
        st->bEditable = wParam != 0;
        return 0;
    case DGM_SETCOLRESIZE:
        st->bColResize = static_cast<int>(wParam);
        return 0;
    }
    if (IsCellMessage(msg))
        return GridCellMessage(hWnd, st, msg, wParam, lParam);
    if (msg >= DGM_GETSELRANGE && msg <= DGM_SETSELBKCOLOR)
        return GridRangeMessage(hWnd, st, msg, wParam, lParam);
    if (msg >= DGM_COPY && msg <= DGM_PASTETEXT)
        return GridClipMessage(hWnd, st, msg, wParam, lParam);
    if (msg > WM_USER && msg <= DGM_SETHEADERFONT)
        return GridLookMessage(hWnd, st, msg, wParam, lParam);
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

}

LRESULT CALLBACK GridWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return OnCreate(hWnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    // Even a window whose id no longer finds its record lets its accessible object go.
    if (msg == WM_NCDESTROY)
        GridAccDetach(hWnd);
    GRID_STATE* st = FindRecord(WindowId(hWnd));
    if (!st)
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    st->cxClient = rc.right;
    st->cyClient = rc.bottom;
    LRESULT lr = Dispatch(hWnd, st, msg, wParam, lParam);
    GridAccTrack(hWnd, st);
    return lr;
}

void GridInitFreeRecords()
{
    for (GRID_STATE& st : g_GridState) {
        if (!st.nID)
            GiveRecordValues(st, false);
    }
}

bool GridIdInUse(UINT nId)
{
    return FindRecord(nId) != nullptr;
}

int GridIndexOf(const GRID_STATE* st)
{
    return static_cast<int>(st - g_GridState);
}

GRID_STATE* GridStateOf(HWND hWnd)
{
    return ::IsWindow(hWnd) ? FindRecord(WindowId(hWnd)) : nullptr;
}

bool GridAlive(HWND hWnd, const GRID_STATE* st)
{
    return ::IsWindow(hWnd) && st->nID && st->nID == WindowId(hWnd) && st->pStore;
}
