/*
 * Wraps GDI device contexts, a back-buffer bitmap, a pen and fonts in objects that track which
 * handles they must delete. A context enters CVyDC borrowed, through Borrow, or created by
 * CreateMemDC, and ownership flags decide what ReleaseOwnedDC and ReleaseOwnedPen destroy. For
 * double buffering, call CreateMemDC, then BuildMemDC, draw, and copy out with the BitBlt that
 * takes another CVyDC; m_cx and m_cy, recorded by MakeBitmap, give the area. Text measuring uses
 * the held context or, without one, a short-lived MeasureDC. CVyFont applies the same
 * owned-or-borrowed rule to a font handle.
 */
#include "dc.h"

#include "../system/report.h"

#include <string.h>
#include <wchar.h>

namespace {

// A context of a window borrowed for one measurement, with a font selected for the duration.
class MeasureDC {
public:
    MeasureDC(HWND hWnd, HFONT hFont) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)), m_hOldFont(nullptr)
    {
        // With a null font the context keeps its default one, and the null m_hOldFont tells the
        // destructor there is nothing to put back.
        if (m_hDC && hFont)
            m_hOldFont = static_cast<HFONT>(::SelectObject(m_hDC, hFont));
    }
    ~MeasureDC()
    {
        if (!m_hDC)
            return;
        // The former font goes back before the release, so the caller's font is no longer selected
        // anywhere and may be deleted.
        if (m_hOldFont)
            ::SelectObject(m_hDC, m_hOldFont);
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    // A copy would release the same context twice.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    HFONT m_hOldFont;
};

// GDI takes text lengths as int. The text must not be null; callers check or replace it first.
int TextLength(const wchar_t* text)
{
    return static_cast<int>(wcslen(text));
}

// A class background may be a system colour index plus one instead of a brush.
HBRUSH ClassBrush(HWND hWnd)
{
    const ULONG_PTR value = hWnd ? ::GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND) : 0;
    if (!value)
        return nullptr;
    // System colours are stored plus one so that index 0 differs from "no brush": COLOR_WINDOW, 5,
    // arrives as 6 and is turned back into 5. Larger values are real brush handles.
    if (value <= COLOR_MENUBAR + 1)
        return ::GetSysColorBrush(static_cast<int>(value) - 1);
    return reinterpret_cast<HBRUSH>(value);
}

}

CVyDC::CVyDC()
    : m_hDC(nullptr), m_nSavedDC(0), m_hWnd(nullptr), m_bOwnsDC(0), m_hPen(nullptr), m_cx(0), m_cy(0),
      m_hBitmap(nullptr), m_bOwnsPen(0), m_hOldBitmap(nullptr)
{
    memset(&m_ps, 0, sizeof(m_ps));
}

CVyDC::CVyDC(HWND hWnd) : CVyDC()
{
    m_hWnd = hWnd;
}

CVyDC::CVyDC(const CVyDC& other) : CVyDC()
{
    CopyFrom(other);
}

// The context goes first: once an owned one is deleted, the pen is no longer selected in it and
// can be deleted directly.
CVyDC::~CVyDC()
{
    ReleaseOwnedDC();
    ReleaseOwnedPen();
}

CVyDC& CVyDC::operator=(const CVyDC& other)
{
    if (&other == this)
        return *this;
    // Assigning a copy of ourselves must not delete what that copy still names.
    const int keepDC = m_bOwnsDC && m_hDC == other.m_hDC;
    // The same test as for the context: an owned pen survives when the other object names the same
    // handle.
    const int keepPen = m_bOwnsPen && m_hPen == other.m_hPen;
    // CopyFrom clears both bitmap fields, so they are saved here and put back if the context is
    // kept. Otherwise ReleaseOwnedDC has already deleted the bitmap and these locals go unused.
    HBITMAP hBitmap = m_hBitmap;
    HBITMAP hOldBitmap = m_hOldBitmap;
    if (!keepDC)
        ReleaseOwnedDC();
    if (!keepPen)
        ReleaseOwnedPen();
    CopyFrom(other);
    if (keepDC) {
        m_bOwnsDC = 1;
        m_hBitmap = hBitmap;
        m_hOldBitmap = hOldBitmap;
    }
    m_bOwnsPen = keepPen;
    return *this;
}

// Takes over the handles but clears both ownership flags and the bitmap fields, without freeing
// anything. Owned handles must therefore be released or remembered before the call.
void CVyDC::CopyFrom(const CVyDC& other)
{
    m_hDC = other.m_hDC;
    m_nSavedDC = other.m_nSavedDC;
    m_hWnd = other.m_hWnd;
    m_bOwnsDC = 0;
    m_hPen = other.m_hPen;
    m_ps = other.m_ps;
    m_cx = other.m_cx;
    m_cy = other.m_cy;
    m_hBitmap = nullptr;
    m_bOwnsPen = 0;
    m_hOldBitmap = nullptr;
}

void CVyDC::Borrow(HDC hDC)
{
    // Being given the context already owned changes nothing; going on would delete the handle and
    // then store it.
    if (m_bOwnsDC && hDC == m_hDC)
        return;
    ReleaseOwnedDC();
    // A borrowed context held until now is overwritten, not released, so ReleaseDC or EndPaint has
    // to come before the next one is taken.
    m_hDC = hDC;
}

void CVyDC::ReleaseOwnedDC()
{
    if (m_bOwnsDC && m_hDC) {
        ::DeleteDC(m_hDC);
        // Cleared before DeleteBitmap runs: with the context gone the bitmap is no longer
        // selected, and there is nothing to restore into. A borrowed context stays set, so the old
        // bitmap is selected back into it first.
        m_hDC = nullptr;
    }
    m_bOwnsDC = 0;
    DeleteBitmap();
}

void CVyDC::ReleaseOwnedPen()
{
    if (m_bOwnsPen && m_hPen)
        DeleteCurPen();
    m_bOwnsPen = 0;
}

void CVyDC::DeleteBitmap()
{
    if (!m_hBitmap)
        return;
    // A bitmap still selected into a live context cannot be deleted.
    if (m_hDC && m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
}

HFONT CVyDC::WindowFont() const
{
    if (!m_hWnd)
        return nullptr;
    return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
}

HWND CVyDC::SethWnd(HWND hWnd)
{
    m_hWnd = hWnd;
    return m_hWnd;
}

void CVyDC::ResetParam()
{
    m_bOwnsDC = 0;
}

HDC CVyDC::GetDC()
{
    Borrow(::GetDC(m_hWnd));
    return m_hDC;
}

HDC CVyDC::GetWindowDC()
{
    Borrow(::GetWindowDC(m_hWnd));
    return m_hDC;
}

HDC CVyDC::GetScreenDC()
{
    Borrow(::GetDC(nullptr));
    return m_hDC;
}

int CVyDC::ReleaseDC()
{
    if (!m_hDC)
        return 0;
    // m_hWnd must still be the window the context was obtained for. On failure the handle is kept.
    const int result = ::ReleaseDC(m_hWnd, m_hDC);
    if (result)
        m_hDC = nullptr;
    return result;
}

HDC CVyDC::BeginPaint()
{
    Borrow(::BeginPaint(m_hWnd, &m_ps));
    return m_hDC;
}

int CVyDC::EndPaint()
{
    const int result = ::EndPaint(m_hWnd, &m_ps);
    // Only the context of this paint cycle is forgotten; another one taken since BeginPaint stays
    // in place.
    if (m_hDC == m_ps.hdc && !m_bOwnsDC)
        m_hDC = nullptr;
    return result;
}

int CVyDC::DeleteDC()
{
    // Must precede the deletion of the context, which is still needed to select the displaced
    // bitmap back.
    DeleteBitmap();
    int result = 1;
    if (m_hDC) {
        result = ::DeleteDC(m_hDC);
        m_hDC = nullptr;
    }
    m_bOwnsDC = 0;
    return result;
}

CVyDC::operator HDC() const
{
    return m_hDC;
}

// Returns by value through the copy constructor, so the temporary owns nothing and its destruction
// leaves the handles alone.
CVyDC CVyDC::operator=(HDC hDC)
{
    Borrow(hDC);
    return *this;
}

int CVyDC::SaveDC(HDC hDC)
{
    HDC hTarget = hDC ? hDC : m_hDC;
    if (!hTarget)
        return 0;
    // Each call overwrites the recorded id, so nested saves through one object can only go back to
    // the latest.
    m_nSavedDC = ::SaveDC(hTarget);
    return m_nSavedDC;
}

int CVyDC::RestoreDC(HDC hDC)
{
    HDC hTarget = hDC ? hDC : m_hDC;
    if (!hTarget || !m_nSavedDC)
        return 0;
    return ::RestoreDC(hTarget, m_nSavedDC);
}

HDC CVyDC::CreateMemDC(HDC hDC, int flag)
{
    if (!flag) {
        HDC hNew = nullptr;
        if (hDC) {
            hNew = ::CreateCompatibleDC(hDC);
        } else {
            HDC hWindowDC = ::GetDC(m_hWnd);
            // If no window context was available, the null handle gives a memory context
            // compatible with the screen.
            hNew = ::CreateCompatibleDC(hWindowDC);
            if (hWindowDC)
                ::ReleaseDC(m_hWnd, hWindowDC);
        }
        // The old context is released only after the new one exists, because hDC may be that very
        // context.
        ReleaseOwnedDC();
        m_hDC = hNew;
    }
    m_bOwnsDC = 1;
    return m_hDC;
}

HBITMAP CVyDC::MakeBitmap(HDC hCompatible, int mode, int cx, int cy)
{
    if (mode == 1) {
        cx = ::GetSystemMetrics(SM_CXSCREEN);
        // Mode 1 ignores the sizes passed in. In other modes a single size of zero or less is
        // enough to discard both and use the window's.
        cy = ::GetSystemMetrics(SM_CYSCREEN);
    } else if (cx <= 0 || cy <= 0) {
        RECT rc;
        if (!m_hWnd || !::GetWindowRect(m_hWnd, &rc))
            return nullptr;
        // One pixel more than the window's extent each way: left 100 and right 300 give a width of
        // 201.
        cx = rc.right - rc.left + 1;
        cy = rc.bottom - rc.top + 1;
    }
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hCompatible, cx, cy);
    if (hBitmap) {
        // Recorded only on success. PatBlt and the BitBlt between two objects use this size, so
        // calling CreateCompatibleBitmap changes their area too, although its bitmap is not
        // selected.
        m_cx = cx;
        m_cy = cy;
    }
    return hBitmap;
}

HBITMAP CVyDC::CreateCompatibleBitmap(int mode, int cx, int cy)
{
    if (!m_hDC)
        return nullptr;
    return MakeBitmap(m_hDC, mode, cx, cy);
}

int CVyDC::BuildMemDC(int mode, int cx, int cy)
{
    if (!m_hDC)
        return 0;
    // Compatible with the window, not with the memory context, which would give a monochrome bitmap.
    HDC hWindowDC = ::GetDC(m_hWnd);
    if (!hWindowDC)
        return 0;
    HBITMAP hBitmap = MakeBitmap(hWindowDC, mode, cx, cy);
    ::ReleaseDC(m_hWnd, hWindowDC);
    if (!hBitmap)
        return 0;
    HGDIOBJ hPrevious = ::SelectObject(m_hDC, hBitmap);
    // Selection fails, for one, when m_hDC is not a memory context; the new bitmap is then
    // deleted, as nothing else holds it.
    if (!hPrevious) {
        ::DeleteObject(hBitmap);
        return 0;
    }
    // On a rebuild the displaced bitmap is our own former one, now free to be deleted.
    // m_hOldBitmap keeps the context's original bitmap from the first build, which DeleteBitmap
    // needs.
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    else
        m_hOldBitmap = static_cast<HBITMAP>(hPrevious);
    m_hBitmap = hBitmap;

    HBRUSH hBrush = ClassBrush(m_hWnd);
    ::SelectObject(m_hDC, hBrush ? hBrush : ::GetStockObject(NULL_BRUSH));
    HFONT hFont = WindowFont();
    if (hFont)
        ::SelectObject(m_hDC, hFont);
    // Needs the brush selected above and the size set by MakeBitmap: it covers the whole new
    // bitmap with the class background.
    PatBlt(PATCOPY);
    ::SetBkMode(m_hDC, TRANSPARENT);
    return 1;
}

int CVyDC::PatBlt(DWORD rop)
{
    if (!m_hDC)
        return 0;
    return ::PatBlt(m_hDC, 0, 0, m_cx, m_cy, rop);
}

// The area is this object's m_cx by m_cy in both directions; the other's size is not consulted. A
// back buffer built here is thus copied out with dir 0.
int CVyDC::BitBlt(CVyDC* pOther, int dir, DWORD rop)
{
    if (!pOther || !pOther->m_hDC || !m_hDC)
        return 0;
    if (dir)
        return ::BitBlt(m_hDC, 0, 0, m_cx, m_cy, pOther->m_hDC, 0, 0, rop);
    return ::BitBlt(pOther->m_hDC, 0, 0, m_cx, m_cy, m_hDC, 0, 0, rop);
}

int CVyDC::BitBlt(int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD rop)
{
    if (!m_hDC)
        return 0;
    return ::BitBlt(m_hDC, x, y, cx, cy, m_hDC, xSrc, ySrc, rop);
}

void* CVyDC::SelectObject(void* hObject)
{
    if (!m_hDC || !hObject)
        return nullptr;
    return ::SelectObject(m_hDC, static_cast<HGDIOBJ>(hObject));
}

void* CVyDC::GetCurrentObject(UINT type)
{
    if (!m_hDC)
        return nullptr;
    return ::GetCurrentObject(m_hDC, type);
}

HBRUSH CVyDC::GetCurrentBrush()
{
    return static_cast<HBRUSH>(GetCurrentObject(OBJ_BRUSH));
}

HFONT CVyDC::GetCurrentFont()
{
    return static_cast<HFONT>(GetCurrentObject(OBJ_FONT));
}

HBRUSH CVyDC::CreateSolidBrush(COLORREF color)
{
    return ::CreateSolidBrush(color);
}

int CVyDC::SetBkMode(int mode)
{
    return ::SetBkMode(m_hDC, mode);
}

COLORREF CVyDC::SetBkColor(COLORREF color)
{
    return ::SetBkColor(m_hDC, color);
}

COLORREF CVyDC::SetTextColor(COLORREF color)
{
    return ::SetTextColor(m_hDC, color);
}

// On failure the former pen stays. The new pen is selected only if it takes the place of an owned
// one in use; otherwise SelectCurPen has to do it.
HPEN CVyDC::CreatePen(int style, int width, COLORREF color)
{
    HPEN hPen = ::CreatePen(style, width, color);
    if (!hPen)
        return nullptr;
    if (m_bOwnsPen && m_hPen) {
        // The former pen may be in use: the new one takes its place before it goes.
        if (m_hDC && ::GetCurrentObject(m_hDC, OBJ_PEN) == m_hPen)
            ::SelectObject(m_hDC, hPen);
        ::DeleteObject(m_hPen);
    }
    m_hPen = hPen;
    m_bOwnsPen = 1;
    return m_hPen;
}

void* CVyDC::SelectCurPen()
{
    return SelectObject(m_hPen);
}

void CVyDC::DeleteCurPen()
{
    if (!m_hPen)
        return;
    // GDI does not delete a pen that is selected in a context, so a stock pen takes its place
    // first.
    if (m_hDC && ::GetCurrentObject(m_hDC, OBJ_PEN) == m_hPen)
        ::SelectObject(m_hDC, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(m_hPen);
    m_hPen = nullptr;
    m_bOwnsPen = 0;
}

int CVyDC::GetTextMetricsW(TEXTMETRICW* ptm)
{
    if (!ptm)
        return 0;
    if (m_hDC)
        return ::GetTextMetricsW(m_hDC, ptm);
    // A fresh context: the font selected there is the default one, not the window's.
    MeasureDC measure(m_hWnd, nullptr);
    return measure.Get() ? ::GetTextMetricsW(measure.Get(), ptm) : 0;
}

int CVyDC::GetFontHeight()
{
    TEXTMETRICW tm;
    if (!GetTextMetricsW(&tm))
        return 0;
    return tm.tmHeight;
}

int CVyDC::GetLineHeight()
{
    TEXTMETRICW tm;
    if (!GetTextMetricsW(&tm))
        return 0;
    return tm.tmHeight + tm.tmExternalLeading;
}

SIZE CVyDC::GetTextSize(const wchar_t* text, SIZE* pSize)
{
    // Stays zero if no context can be had or measuring fails, so callers always get a defined
    // size.
    SIZE size = {0, 0};
    const wchar_t* measured = text ? text : L"";
    HFONT hFont = WindowFont();
    if (m_hDC) {
        if (hFont)
            ::SelectObject(m_hDC, hFont);
        ::GetTextExtentPoint32W(m_hDC, measured, TextLength(measured), &size);
    } else {
        // Selects the window's font only for this measurement, whereas the branch above leaves it
        // selected in m_hDC.
        MeasureDC measure(m_hWnd, hFont);
        if (measure.Get())
            ::GetTextExtentPoint32W(measure.Get(), measured, TextLength(measured), &size);
    }
    if (pSize)
        *pSize = size;
    return size;
}

int CVyDC::GetTextWidth(const wchar_t* text)
{
    return GetTextSize(text).cx;
}

int CVyDC::GetTextHeight(const wchar_t* text)
{
    return GetTextSize(text).cy;
}

int CVyDC::TextOutW(int x, int y, const wchar_t* text)
{
    if (!m_hDC || !text)
        return 0;
    return ::TextOutW(m_hDC, x, y, text, TextLength(text));
}

int CVyDC::DrawTextW(const wchar_t* text, RECT* pRect, UINT format)
{
    if (!m_hDC || !text || !pRect)
        return 0;
    // The text is the caller's and read-only: it must never be written back.
    return ::DrawTextW(m_hDC, text, -1, pRect, format & ~static_cast<UINT>(DT_MODIFYSTRING));
}

int CVyDC::DrawTextW(const wchar_t* text, int x, int y, int cx, int cy, UINT format)
{
    const int height = cy ? cy : GetLineHeight();
    // Right and bottom are exclusive: x 10 with cx 50 gives right 60, and the last column is 59.
    RECT rc = {x, y, x + cx, y + height};
    return DrawTextW(text, &rc, format);
}

int CVyDC::GetTextFaceW(wchar_t* face)
{
    int length = 0;
    if (face) {
        // Emptied first so that a failure leaves a valid empty string, which the overload
        // returning CVyString relies on.
        face[0] = L'\0';
        if (m_hDC && ::GetTextFaceW(m_hDC, LF_FACESIZE, face) > 0) {
            face[LF_FACESIZE - 1] = L'\0';
            length = TextLength(face);
        }
    }
    if (!length)
        vy_ReportError(L"unable to GetTextFace");
    return length;
}

CVyString CVyDC::GetTextFaceW()
{
    wchar_t face[LF_FACESIZE];
    GetTextFaceW(face);
    return CVyString(face);
}

int CVyDC::MoveTo(int x, int y, POINT* pOld)
{
    return ::MoveToEx(m_hDC, x, y, pOld);
}

int CVyDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

int CVyDC::FloodFill(int x, int y, COLORREF color, UINT type)
{
    return ::ExtFloodFill(m_hDC, x, y, color, type);
}

int CVyDC::FillRect(const RECT* pRect, HBRUSH hBrush)
{
    if (!m_hDC || !pRect)
        return 0;
    return ::FillRect(m_hDC, pRect, hBrush);
}

int CVyDC::FillRect(const RECT* pRect, COLORREF color)
{
    if (!m_hDC || !pRect)
        return 0;
    // The brush lives only for this fill and is never selected into the context, so it can be
    // deleted at once.
    HBRUSH hBrush = ::CreateSolidBrush(color);
    if (!hBrush)
        return 0;
    const int result = ::FillRect(m_hDC, pRect, hBrush);
    ::DeleteObject(hBrush);
    return result;
}

int CVyDC::FillRect(int x, int y, int cx, int cy, COLORREF color)
{
    RECT rc = {x, y, x + cx, y + cy};
    return FillRect(&rc, color);
}

CVyFont::CVyFont() : m_hFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), m_bOwns(0)
{
}

CVyFont::CVyFont(HFONT hFont) : m_hFont(hFont), m_bOwns(0)
{
}

CVyFont::CVyFont(const CVyFont& other) : m_hFont(other.m_hFont), m_bOwns(0)
{
}

CVyFont::~CVyFont()
{
    if (m_bOwns && m_hFont)
        ::DeleteObject(m_hFont);
}

// Goes through the handle overload, so assigning an object to itself, or a copy that shares its
// handle, keeps ownership.
CVyFont& CVyFont::operator=(const CVyFont& other)
{
    return operator=(other.m_hFont);
}

CVyFont& CVyFont::operator=(HFONT hFont)
{
    // Taking back our own handle keeps it ours.
    if (hFont != m_hFont)
        Adopt(hFont, 0);
    return *this;
}

CVyFont::operator HFONT() const
{
    return m_hFont;
}

// Deletes the former font only if it is owned and differs from the new one. The caller states
// whether the new handle is owned.
void CVyFont::Adopt(HFONT hFont, int bOwns)
{
    if (m_bOwns && m_hFont && m_hFont != hFont)
        ::DeleteObject(m_hFont);
    m_hFont = hFont;
    m_bOwns = bOwns;
}

int CVyFont::GetLogFont(LOGFONTW* plf)
{
    if (!plf || !m_hFont)
        return 0;
    return ::GetObjectW(m_hFont, sizeof(LOGFONTW), plf);
}

HFONT CVyFont::Create(const LOGFONTW* plf)
{
    if (!plf)
        return nullptr;
    HFONT hFont = ::CreateFontIndirectW(plf);
    if (!hFont)
        return nullptr;
    // Reached only with a valid new font, so a failed creation leaves the former one and its
    // ownership untouched.
    Adopt(hFont, 1);
    return m_hFont;
}

// The description is read out before Create deletes an owned former font, so the object ends up
// holding the underlined version in its place.
HFONT CVyFont::CreateHyperLink()
{
    LOGFONTW lf;
    if (!GetLogFont(&lf))
        return nullptr;
    lf.lfUnderline = TRUE;
    return Create(&lf);
}

int CVyFont::Delete()
{
    int result = 1;
    if (m_bOwns && m_hFont)
        result = ::DeleteObject(m_hFont);
    // Falls back to the stock font without owning it, so the object stays usable and a second
    // Delete just returns 1.
    m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_bOwns = 0;
    return result;
}
