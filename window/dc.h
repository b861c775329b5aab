// Device-context and font wrappers: painting, back buffers, text measuring.
#ifndef VYCLASS_WINDOW_DC_H
#define VYCLASS_WINDOW_DC_H

#include "../core/vydefs.h"
#include "../core/vystring.h"

// One device context with the window it belongs to, the paint structure of a paint cycle, a pen
// and the size of the bitmap it draws into. A context made by CreateMemDC, the bitmap made by
// BuildMemDC and the pen made by CreatePen belong to this object and die with it; a copy, and the
// result of operator=(HDC), share the handles but own none of them. Taking another context
// (GetDC, BeginPaint, CreateMemDC, assignment) first deletes an owned one.
class VYCLASS_API CVyDC {
public:
    CVyDC();
    explicit CVyDC(HWND hWnd);              // for the window hWnd, with no context yet
    CVyDC(const CVyDC& other);              // shares the other's handles, owning none of them
    ~CVyDC();
    CVyDC& operator=(const CVyDC& other);   // shares the other's handles, owning none of them; returns *this

    // Obtaining and releasing a context
    HWND SethWnd(HWND hWnd);                // the window later contexts belong to; returns it
    void ResetParam();                      // clears m_bOwnsDC
    HDC GetDC();  // GetDC of m_hWnd into m_hDC (released with ReleaseDC); null on failure
    HDC GetWindowDC();  // GetWindowDC of m_hWnd into m_hDC (released with ReleaseDC); null on failure
    HDC GetScreenDC();                      // GetDC of no window, into m_hDC
    int ReleaseDC();                        // ReleaseDC(m_hWnd, m_hDC); m_hDC becomes null
    HDC BeginPaint();                       // BeginPaint of m_hWnd with m_ps into m_hDC (ended with EndPaint)
    int EndPaint();                         // m_hDC becomes null
    int DeleteDC();                         // also deletes the bitmap made by BuildMemDC; 1 when empty
    operator HDC() const;                   // m_hDC
    CVyDC operator=(HDC hDC);               // borrows hDC; the returned copy owns nothing
    int SaveDC(HDC hDC);                    // null: m_hDC
    int RestoreDC(HDC hDC);                 // null: m_hDC

    // Back buffer
    // flag 0: a memory context compatible with hDC (null: with m_hWnd's); non-zero: none made.
    // Either way the current context is marked as owned.
    HDC CreateMemDC(HDC hDC, int flag);
    // mode 1: screen size; else cx by cy when both > 0; else m_hWnd's window rectangle. Not selected;
    // the caller deletes it.
    HBITMAP CreateCompatibleBitmap(int mode, int cx, int cy);
    // Selects a new bitmap (deleting the former one), the class brush or NULL_BRUSH and the window's
    // font, paints the brush over it and sets TRANSPARENT mode. 0 without a context or a bitmap.
    int BuildMemDC(int mode, int cx, int cy);
    int PatBlt(DWORD rop);                  // over (0, 0, m_cx, m_cy)
    // m_cx by m_cy between the origins: from pOther into this when dir != 0, else the other way.
    int BitBlt(CVyDC* pOther, int dir, DWORD rop);
    int BitBlt(int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD rop);   // within m_hDC

    // Objects and attributes
    void* SelectObject(void* hObject);  // selects into m_hDC; the object displaced, null on failure
    void* GetCurrentObject(UINT type);       // the OBJ_* object selected in m_hDC; borrowed, not to delete
    HBRUSH GetCurrentBrush();                // the brush selected in m_hDC; borrowed, not to delete
    HFONT GetCurrentFont();                  // the font selected in m_hDC; borrowed, not to delete
    HBRUSH CreateSolidBrush(COLORREF color); // the caller deletes it
    int SetBkMode(int mode);                 // the former background mode
    COLORREF SetBkColor(COLORREF color);     // the former background colour
    COLORREF SetTextColor(COLORREF color);   // the former text colour
    HPEN CreatePen(int style, int width, COLORREF color);   // replaces (and deletes) a former pen
    void* SelectCurPen();                                   // selects m_hPen; the pen displaced
    void DeleteCurPen();  // deletes an owned pen, selecting BLACK_PEN first where it is selected

    // Text. Without a context, measuring uses a fresh context of m_hWnd, released at once.
    int GetTextMetricsW(TEXTMETRICW* ptm);  // of the font selected in the context
    int GetFontHeight();                    // tmHeight
    int GetLineHeight();                    // tmHeight + tmExternalLeading
    // Selects m_hWnd's font (WM_GETFONT) and leaves it selected; a null text measures as empty.
    SIZE GetTextSize(const wchar_t* text, SIZE* pSize = nullptr);
    int GetTextWidth(const wchar_t* text);  // GetTextSize(text).cx
    int GetTextHeight(const wchar_t* text);  // GetTextSize(text).cy
    int TextOutW(int x, int y, const wchar_t* text);  // draws text at (x, y); non-zero on success
    // DrawTextW into *pRect; the text's height, 0 on failure
    int DrawTextW(const wchar_t* text, RECT* pRect, UINT format);
    // The rectangle (x, y)..(x + cx - 1, y + cy - 1), both edges counted; cy 0: GetLineHeight().
    int DrawTextW(const wchar_t* text, int x, int y, int cx, int cy, UINT format);
    int GetTextFaceW(wchar_t* face);        // face holds LF_FACESIZE characters; returns the length
    CVyString GetTextFaceW();               // the face name of the selected font

    // Drawing
    int MoveTo(int x, int y, POINT* pOld = nullptr);  // moves the pen position; the former one into pOld when
                                                      // given; non-zero on success
    int LineTo(int x, int y);  // draws a line with the selected pen to (x, y); non-zero on success
    // fills the area around (x, y) with the selected brush; type FLOODFILLBORDER or FLOODFILLSURFACE
    int FloodFill(int x, int y, COLORREF color, UINT type);
    int FillRect(const RECT* pRect, HBRUSH hBrush);   // fills *pRect with hBrush; non-zero on success
    int FillRect(const RECT* pRect, COLORREF color);  // fills *pRect with a solid colour; non-zero on success
    int FillRect(int x, int y, int cx, int cy, COLORREF color);   // (x, y)..(x + cx - 1, y + cy - 1)

    HDC m_hDC;                              // the context, or null
    int m_nSavedDC;                         // state id SaveDC recorded, for RestoreDC
    HWND m_hWnd;                            // window the context belongs to
    int m_bOwnsDC;                          // non-zero: m_hDC is deleted with the object
    HPEN m_hPen;                            // made by CreatePen, or null
    PAINTSTRUCT m_ps;                       // filled by BeginPaint
    int m_cx, m_cy;                         // size of the back-buffer bitmap
    HBITMAP m_hBitmap;                      // bitmap BuildMemDC selected, owned; null in copies
    int m_bOwnsPen;                         // non-zero: m_hPen is deleted with the object

private:
    void CopyFrom(const CVyDC& other);
    void Borrow(HDC hDC);
    void ReleaseOwnedDC();
    void ReleaseOwnedPen();
    void DeleteBitmap();
    HFONT WindowFont() const;
    HBITMAP MakeBitmap(HDC hCompatible, int mode, int cx, int cy);

    HBITMAP m_hOldBitmap;                   // what m_hBitmap displaced in m_hDC
};

// One font handle. A font made by Create or CreateHyperLink belongs to the object and is deleted
// when the object dies, takes another font, or Delete is called; a borrowed handle (the stock
// font, an assigned handle, a copy) is never deleted. A font selected into a context or set on a
// window must outlive that use: delete the back buffer before the font it selected.
class VYCLASS_API CVyFont {
public:
    CVyFont();                              // the stock DEFAULT_GUI_FONT
    CVyFont(HFONT hFont);                   // borrowed
    CVyFont(const CVyFont& other);          // borrows the other's handle
    ~CVyFont();
    // borrows the other's handle (an owned font before is deleted); returns *this
    CVyFont& operator=(const CVyFont& other);
    CVyFont& operator=(HFONT hFont);        // borrows hFont (an owned font before is deleted); returns *this
    operator HFONT() const;                 // m_hFont

    int GetLogFont(LOGFONTW* plf);          // GetObjectW of the font
    HFONT Create(const LOGFONTW* plf);      // null on failure, the former font kept
    HFONT CreateHyperLink();                // an underlined copy of the current font
    int Delete();                           // deletes an owned font; back to DEFAULT_GUI_FONT

    HFONT m_hFont;                          // the font; DEFAULT_GUI_FONT at construction
    int m_bOwns;                            // non-zero: m_hFont is deleted by this object

private:
    void Adopt(HFONT hFont, int bOwns);
};

#endif
