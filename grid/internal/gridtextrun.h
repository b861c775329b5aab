// A grid row's lines of text drawn by one text call, placed by the cell font's measured widths.
#ifndef VYCLASS_GRID_GRIDTEXTRUN_H
#define VYCLASS_GRID_GRIDTEXTRUN_H

#include "../../core/vydefs.h"

#include <vector>

const int kGridMeasuredChars = 0x100 - 0x20;  // the characters from the space to the end of Latin-1

// One character as the cell font measures and draws it: its share of a line's measured width, the
// step the pen takes when it is drawn, and its ink from the pen position.
struct GRID_CHARSPAN {
    bool bKnown;
    int nExtent;
    int nAdvance;
    int nInkLeft;
    int nInkRight;
};

// The cell font's widths of the characters cells hold most, measured once per font, so that a line
// is placed without asking the font for each cell. A line's measure is taken as the sum of its
// characters' only where a long repeat of each agrees with the font's own measure. The drawn steps
// may differ from the measure (a font drawn without smoothing has its own), so they are read from
// the glyphs and confirmed by drawing every character both ways; where that fails nothing is known.
struct GRID_FONTWIDTHS {
    LOGFONTW lf;
    bool bMeasured;
    int cyLine;
    GRID_CHARSPAN spans[kGridMeasuredChars];
};

// The fitting lines of one row that share a colour, drawn by one call. Each character lands where
// the cell's own call would put it and no ink leaves its cell, so the row's clip draws the same;
// a call costs far more than the characters it draws.
class CVyGridTextRun {
public:
    // Takes the widths of the font selected in hdc, measuring them when the font is new.
    void Start(HDC hdc);
    // False when the cell must draw its own text: the format is not one line, a character is not
    // measured, the line does not fit or some ink would leave the cell.
    bool Add(HDC hdc, const wchar_t* pszText, const RECT& rc, UINT uFormat, COLORREF cr);
    void Flush(HDC hdc);

private:
    const GRID_CHARSPAN* SpanOf(wchar_t ch) const;
    bool InkInside(const wchar_t* pszText, int xPen, const RECT& rc) const;
    void Append(HDC hdc, const wchar_t* pszText, int x, const RECT& rc, COLORREF cr);

    const GRID_FONTWIDTHS* m_pWidths = nullptr;
    std::vector<wchar_t> m_chars;
    std::vector<int> m_dx;
    RECT m_rcClip = {};
    int m_x = 0;
    int m_y = 0;
    int m_xPen = 0;
    COLORREF m_cr = 0;
};

#endif
