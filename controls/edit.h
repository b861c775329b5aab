// Edit controls: the plain edit with a read-only background colour, and the amount and date edits
// that undo a keystroke which makes their text invalid.
#ifndef VYCLASS_CONTROLS_EDIT_H
#define VYCLASS_CONTROLS_EDIT_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "wincontrol.h"

// Descriptor of the three edit classes: the plain window descriptor with its defaults.
struct VYCLASS_API EDIT_CREATE : public WND_CREATE {
    EDIT_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// An "EDIT" superclass as high as the parent's font plus 4 unless sized.
class VYCLASS_API CVyEdit : public CVyWinControl {
public:
    CVyEdit();
    virtual ~CVyEdit();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // an EDIT_CREATE; the edit, as high as the parent's font + 4 unless
                                      // sized; null on failure
    // the read-only background, the text over the parent, the repaint on losing focus
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height, style and extended style bits (added)
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle, DWORD dwExStyle);

    // Selection and text
    void SetSel(int nStart, int nEnd);  // selects the characters from nStart to nEnd (0, -1: all)
    int LineLength();                   // of the caret's line, selected characters left out
    void SetEndFocus();                 // focus, and the caret after the whole text
    void SetLimitText(int nMax);        // at most nMax characters may be typed
    int Undo();                         // undoes the last edit; non-zero on success

    // Background while read-only or disabled; 0 means the parent's
    void SetBkColor(COLORREF cr);

    // Message handlers
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);  // paints a read-only or disabled edit: m_crBk's brush,
                                                       // or the parent showing through
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);  // repaints, then the default handling

    COLORREF m_crBk;    // read-only background, 0 for none (so pure black cannot be chosen)
};

// An amount: an optional leading minus, at most nine characters before the point, two decimals.
// The host calls OnChange from its EN_CHANGE handling.
class VYCLASS_API CVyCurEdit : public CVyEdit {
public:
    CVyCurEdit();
    virtual ~CVyCurEdit();

    // As CVyEdit's; the creation text is the first accepted one
    virtual HWND Create(void* desc);  // as CVyEdit's; the creation text is the first accepted one
    using CVyEdit::Create;  // the positional form of CVyEdit

    // Keystroke check: nothing unless lParam is this control; always 0
    LRESULT OnChange(UINT wParam, LPARAM lParam);

    CVyString m_strPrev;    // the last accepted text
    CVyString m_strCur;     // the text under examination
};

// A date typed as month/day/year with slashes. The host calls OnChange from its EN_CHANGE
// handling. The chosen format is informational: checks always read month/day/year.
class VYCLASS_API CVyDateEdit : public CVyEdit {
public:
    CVyDateEdit();
    virtual ~CVyDateEdit();

    // As CVyEdit's; the creation text is the first accepted one
    virtual HWND Create(void* desc);  // as CVyEdit's; the creation text is the first accepted one
    using CVyEdit::Create;  // the positional form of CVyEdit

    // Keystroke check: nothing unless lParam is this control; always 0
    LRESULT OnChange(UINT wParam, LPARAM lParam);

    // Format: the index among "mm/dd/yyyy", "dd/mm/yyyy", "yyyy-mm-dd", or -1
    int SetFormat(const wchar_t* pszFormat);  // chooses the format pszFormat names
    CVyString GetFormatStr();           // empty when none is chosen

    // 1 for a valid month/day/year of 2000 to 2999; null: the control's own text, trimmed
    int IsValid(const wchar_t* pszDate);

    const wchar_t* const* m_ppszFormats;    // the library's three format strings
    int m_nFormat;                          // index of the chosen format, -1 for none
    CVyString m_strPrev;                    // the last accepted text
    CVyString m_strCur;                     // the text under examination
};

#endif
