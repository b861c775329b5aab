#include "internal/gridtextrun.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t kFirstMeasured = 0x20;
const int kMeasured = kGridMeasuredChars;
const wchar_t kFirstUnmeasured = 0x7F;     // delete and the C1 controls take the general path
const wchar_t kLastUnmeasured = 0x9F;
const int kRepeats = 128;
const int kKeptFonts = 4;
const int kProbeMargin = 32;        // room for ink before the first and after the last character
const int kProbeTallest = 64;       // taller fonts are not probed: their probe would be large
const MAT2 kIdentity = { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };

GRID_FONTWIDTHS g_Widths[kKeptFonts];
int g_nOldest;

bool RepeatAgrees(HDC hdc, wchar_t ch, int nExtent, int* pcyLine)
{
    wchar_t szRepeated[kRepeats];
    wmemset(szRepeated, ch, kRepeats);
    SIZE size = {};
    if (!::GetTextExtentPoint32W(hdc, szRepeated, kRepeats, &size) || size.cx != kRepeats * nExtent)
        return false;
    *pcyLine = size.cy;
    return true;
}

// The text drawn once by the font's own steps and once by the given ones, compared pixel by pixel.
// Each line has a band of twice its height, so that ink above or below a line stays in its band.
bool StepsAgree(HDC hdc, const std::vector<wchar_t>& text, const std::vector<int>& steps, int cyLine)
{
    if (cyLine <= 0 || cyLine > kProbeTallest)
        return false;
    int cy = 2 * cyLine;
    int cx = 2 * kProbeMargin;
    for (int n : steps)
        cx += n > 0 ? n : 0;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -2 * cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hdcProbe = ::CreateCompatibleDC(hdc);
    HBITMAP hbm = hdcProbe ? ::CreateDIBSection(hdcProbe, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
    if (!hbm) {
        if (hdcProbe)
            ::DeleteDC(hdcProbe);
        return false;
    }
    HGDIOBJ hOldBitmap = ::SelectObject(hdcProbe, hbm);
    HGDIOBJ hOldFont = ::SelectObject(hdcProbe, ::GetCurrentObject(hdc, OBJ_FONT));
    RECT rc = { 0, 0, cx, 2 * cy };
    ::FillRect(hdcProbe, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(hdcProbe, TRANSPARENT);
    UINT nChars = static_cast<UINT>(text.size());
    ::ExtTextOutW(hdcProbe, kProbeMargin, cyLine / 2, 0, nullptr, text.data(), nChars, nullptr);
    ::ExtTextOutW(hdcProbe, kProbeMargin, cy + cyLine / 2, 0, nullptr, text.data(), nChars, steps.data());
    ::GdiFlush();
    const DWORD* pRows = static_cast<const DWORD*>(pBits);
    size_t nRow = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    bool bSame = std::equal(pRows, pRows + nRow, pRows + nRow);
    ::SelectObject(hdcProbe, hOldFont);
    ::SelectObject(hdcProbe, hOldBitmap);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcProbe);
    return bSame;
}

// The drawn step and ink of a character as a glyph without smoothing; false when the font has none.
bool PlainGlyph(HDC hdc, wchar_t ch, int* pnStep, int* pnInkLeft, int* pnInkRight)
{
    GLYPHMETRICS gm = {};
    if (::GetGlyphOutlineW(hdc, ch, GGO_BITMAP, &gm, 0, nullptr, &kIdentity) == GDI_ERROR)
        return false;
    *pnStep = gm.gmCellIncX;
    *pnInkLeft = gm.gmptGlyphOrigin.x;
    *pnInkRight = gm.gmptGlyphOrigin.x + static_cast<int>(gm.gmBlackBoxX);
    return true;
}

void MeasureFont(HDC hdc, GRID_FONTWIDTHS& w)
{
    wchar_t chars[kMeasured];
    for (int i = 0; i < kMeasured; ++i)
        chars[i] = static_cast<wchar_t>(kFirstMeasured + i);
    WORD glyphs[kMeasured];
    ABC abc[kMeasured];
    bool bOk = ::GetGlyphIndicesW(hdc, chars, kMeasured, glyphs, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
               ::GetCharABCWidthsW(hdc, kFirstMeasured, kFirstMeasured + kMeasured - 1, abc);
    std::vector<wchar_t> known;
    std::vector<int> measured, plain;
    bool bPlain = true;
    w.bMeasured = true;
    w.cyLine = 0;
    for (int i = 0; i < kMeasured; ++i) {
        GRID_CHARSPAN& span = w.spans[i];
        span.bKnown = false;
        if (!bOk || glyphs[i] == 0xFFFF || (chars[i] >= kFirstUnmeasured && chars[i] <= kLastUnmeasured))
            continue;
        span.nInkLeft = abc[i].abcA;
        span.nInkRight = abc[i].abcA + static_cast<int>(abc[i].abcB);
        span.nExtent = span.nInkRight + abc[i].abcC;
        if (!RepeatAgrees(hdc, chars[i], span.nExtent, &w.cyLine))
            continue;
        int nStep = 0, nLeft = 0, nRight = 0;
        bPlain = bPlain && PlainGlyph(hdc, chars[i], &nStep, &nLeft, &nRight);
        span.nInkLeft = std::min(span.nInkLeft, nLeft);
        span.nInkRight = std::max(span.nInkRight, nRight);
        span.bKnown = true;
        known.push_back(chars[i]);
        measured.push_back(span.nExtent);
        plain.push_back(nStep);
    }
    // Twice over, so that a wrong step of any character moves ink after it.
    std::vector<wchar_t> text(known);
    text.insert(text.end(), known.begin(), known.end());
    std::vector<int> steps(measured);
    steps.insert(steps.end(), measured.begin(), measured.end());
    bool bByMeasure = !known.empty() && StepsAgree(hdc, text, steps, w.cyLine);
    if (!bByMeasure && bPlain && !known.empty()) {
        steps = plain;
        steps.insert(steps.end(), plain.begin(), plain.end());
        bPlain = StepsAgree(hdc, text, steps, w.cyLine);
    }
    for (size_t k = 0, i = 0; k < known.size(); ++k) {
        while (chars[i] != known[k])
            ++i;
        GRID_CHARSPAN& span = w.spans[i];
        span.nAdvance = bByMeasure ? measured[k] : plain[k];
        span.bKnown = bByMeasure || bPlain;
    }
}

// The widths of the font selected in hdc. A few fonts are kept, so that grids of different fonts
// painting in turn do not measure each time; a new one takes the place of the oldest.
const GRID_FONTWIDTHS& WidthsFor(HDC hdc)
{
    LOGFONTW lf = {};
    ::GetObjectW(::GetCurrentObject(hdc, OBJ_FONT), sizeof(lf), &lf);
    for (const GRID_FONTWIDTHS& w : g_Widths) {
        if (w.bMeasured && memcmp(&lf, &w.lf, sizeof(lf)) == 0)
            return w;
    }
    GRID_FONTWIDTHS& w = g_Widths[g_nOldest];
    g_nOldest = (g_nOldest + 1) % kKeptFonts;
    w.lf = lf;
    MeasureFont(hdc, w);
    return w;
}

}

void CVyGridTextRun::Start(HDC hdc)
{
    m_pWidths = &WidthsFor(hdc);
    m_chars.clear();
    m_dx.clear();
}

bool CVyGridTextRun::Add(HDC hdc, const wchar_t* pszText, const RECT& rc, UINT uFormat, COLORREF cr)
{
    if (!(uFormat & DT_SINGLELINE) || !m_pWidths)
        return false;
    int cx = 0;
    for (const wchar_t* p = pszText; *p; ++p) {
        const GRID_CHARSPAN* pSpan = SpanOf(*p);
        if (!pSpan)
            return false;
        cx += pSpan->nExtent;
    }
    if (cx > rc.right - rc.left)
        return false;
    int x = uFormat & DT_RIGHT ? rc.right - cx : rc.left;
    if (!InkInside(pszText, x, rc))
        return false;
    Append(hdc, pszText, x, rc, cr);
    return true;
}

void CVyGridTextRun::Flush(HDC hdc)
{
    if (m_chars.empty())
        return;
    ::SetTextColor(hdc, m_cr);
    ::ExtTextOutW(hdc, m_x, m_y, ETO_CLIPPED, &m_rcClip, m_chars.data(), static_cast<UINT>(m_chars.size()),
                  m_dx.data());
    m_chars.clear();
    m_dx.clear();
}

const GRID_CHARSPAN* CVyGridTextRun::SpanOf(wchar_t ch) const
{
    unsigned i = static_cast<unsigned>(ch) - kFirstMeasured;
    return i < static_cast<unsigned>(kMeasured) && m_pWidths->spans[i].bKnown ? &m_pWidths->spans[i] : nullptr;
}

bool CVyGridTextRun::InkInside(const wchar_t* pszText, int xPen, const RECT& rc) const
{
    for (; *pszText; ++pszText) {
        const GRID_CHARSPAN& span = *SpanOf(*pszText);
        if (xPen + span.nInkLeft < rc.left || xPen + span.nInkRight > rc.right)
            return false;
        xPen += span.nAdvance;
    }
    return true;
}

// A cell of another colour or line starts a new run; the gap to a cell is added to the advance of
// the character before it.
void CVyGridTextRun::Append(HDC hdc, const wchar_t* pszText, int x, const RECT& rc, COLORREF cr)
{
    int y = rc.top + (rc.bottom - rc.top) / 2 - m_pWidths->cyLine / 2;  // as the text layout centres
    if (!m_chars.empty() && (cr != m_cr || y != m_y || rc.top != m_rcClip.top || rc.bottom != m_rcClip.bottom))
        Flush(hdc);
    if (m_chars.empty()) {
        m_x = x;
        m_y = y;
        m_cr = cr;
        m_rcClip = rc;
    } else {
        m_dx.back() += x - m_xPen;
        m_rcClip.right = rc.right;
    }
    m_xPen = x;
    for (; *pszText; ++pszText) {
        m_chars.push_back(*pszText);
        m_dx.push_back(SpanOf(*pszText)->nAdvance);
        m_xPen += m_dx.back();
    }
}
