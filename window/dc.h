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
    explicit CVyDC(HWND hWnd);
    CVyDC(const CVyDC& other);
    ~CVyDC();
    CVyDC& operator=(const CVyDC& other);

    // Obtaining and releasing a context
    HWND SethWnd(HWND hWnd);
    void ResetParam();                      // clears m_bOwnsDC
    HDC GetDC();
    HDC GetWindowDC();
    HDC GetScreenDC();                      // GetDC of no window, into m_hDC
    int ReleaseDC();                        // ReleaseDC(m_hWnd, m_hDC); m_hDC becomes null
    HDC BeginPaint();
    int EndPaint();                         // m_hDC becomes null
    int DeleteDC();                         // also deletes the bitmap made by BuildMemDC; 1 when empty
    operator HDC() const;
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
    void* SelectObject(void* hObject);
    void* GetCurrentObject(UINT type);
    HBRUSH GetCurrentBrush();
    HFONT GetCurrentFont();
    HBRUSH CreateSolidBrush(COLORREF color); // the caller deletes it
    int SetBkMode(int mode);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    HPEN CreatePen(int style, int width, COLORREF color);   // replaces (and deletes) a former pen
    void* SelectCurPen();
    void DeleteCurPen();

    // Text. Without a context, measuring uses a fresh context of m_hWnd, released at once.
    int GetTextMetricsW(TEXTMETRICW* ptm);  // of the font selected in the context
    int GetFontHeight();                    // tmHeight
    int GetLineHeight();                    // tmHeight + tmExternalLeading
    // Selects m_hWnd's font (WM_GETFONT) and leaves it selected; a null text measures as empty.
    SIZE GetTextSize(const wchar_t* text, SIZE* pSize = NULL);
    int GetTextWidth(const wchar_t* text);
    int GetTextHeight(const wchar_t* text);
    int TextOutW(int x, int y, const wchar_t* text);
    int DrawTextW(const wchar_t* text, RECT* pRect, UINT format);
    // The rectangle (x, y)..(x + cx - 1, y + cy - 1), both edges counted; cy 0: GetLineHeight().
    int DrawTextW(const wchar_t* text, int x, int y, int cx, int cy, UINT format);
    int GetTextFaceW(wchar_t* face);        // face holds LF_FACESIZE characters; returns the length
    CVyString GetTextFaceW();

    // Drawing
    int MoveTo(int x, int y, POINT* pOld = NULL);
    int LineTo(int x, int y);
    int FloodFill(int x, int y, COLORREF color, UINT type);
    int FillRect(const RECT* pRect, HBRUSH hBrush);
    int FillRect(const RECT* pRect, COLORREF color);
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
    CVyFont& operator=(const CVyFont& other);
    CVyFont& operator=(HFONT hFont);
    operator HFONT() const;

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
