// Static text drawn over its parent in a chosen colour, an icon static, and a hyperlink static.
#ifndef VYCLASS_CONTROLS_STATIC_H
#define VYCLASS_CONTROLS_STATIC_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "wincontrol.h"

// Descriptor of a static: the window descriptor, then whether it resizes to each new text.
// Construction and Clear() reset only the window part; bAutoSize starts at 0.
struct VYCLASS_API STATIC_CREATE : public WND_CREATE {
    STATIC_CREATE();
    void Clear();

    int bAutoSize;          // non-zero: resized to its text whenever the text is set
};
struct VYCLASS_API ICONSTATIC_CREATE : public STATIC_CREATE {
    ICONSTATIC_CREATE();
    void Clear();
};
struct VYCLASS_API LINKSTATIC_CREATE : public STATIC_CREATE {
    LINKSTATIC_CREATE();
    void Clear();
};

// A "STATIC" superclass sized to its text, drawn transparently in m_crText.
class VYCLASS_API CVyStatic : public CVyWinControl {
public:
    CVyStatic();
    virtual ~CVyStatic();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // One line sized to its text, resized with each new text: parent, x, y, text or text id, style
    HWND Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle);
    HWND Create(HWND hParent, int x, int y, UINT uTextId, DWORD dwStyle);
    // Fixed width (above 0, else null), as high as the text wrapped to it: parent, x, y, width,
    // text or text id, style
    HWND Create(HWND hParent, int x, int y, int cx, const wchar_t* text, DWORD dwStyle);
    HWND Create(HWND hParent, int x, int y, int cx, UINT uTextId, DWORD dwStyle);

    void SetTextColor(COLORREF cr);

    // Message handlers
    LRESULT OnSetText(UINT wParam, LPARAM lParam);
    LRESULT OnCtlColor(UINT wParam, LPARAM lParam);

    int m_bAutoSize;        // from the descriptor at creation
    COLORREF m_crText;      // text colour, black at start
};

// A static showing an icon found in the registered modules.
class VYCLASS_API CVyIconStatic : public CVyStatic {
public:
    CVyIconStatic();
    virtual ~CVyIconStatic();

    // Overridable, in slot order.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Parent, icon id, x, y, width, height (0: 16). The descriptor form stays in view; the text forms
    // of the base are not offered.
    using CVyWinControl::Create;
    HWND Create(HWND hParent, UINT uIconId, int x, int y, int cx, int cy);

    // 0 when no module has the icon; the icon loaded is the control's, destroyed when replaced
    // or with the window
    int SetIcon(UINT uIconId, int cx, int cy);
};

// A hyperlink: blue underlined text, the hand pointer, and a click that opens m_strUrl.
class VYCLASS_API CVyLinkStatic : public CVyStatic {
public:
    CVyLinkStatic();
    virtual ~CVyLinkStatic();

    // Overridable, in slot order.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Parent, x, y, width (0: from the text), address, text (null: the address), auto-size flag
    using CVyStatic::Create;
    HWND Create(HWND hParent, int x, int y, int cx, const wchar_t* pszUrl, const wchar_t* text,
                int bAutoSize);
    // The same with the address from a string resource and the text from a text id
    HWND Create(HWND hParent, int x, int y, int cx, UINT uUrlId, UINT uTextId, int bAutoSize);

    void SetUrl(const wchar_t* pszUrl);

    // Message handlers
    LRESULT OnSetCursor(UINT wParam, LPARAM lParam);
    LRESULT OnLButtonUp(UINT wParam, LPARAM lParam);

    CVyString m_strUrl;     // opened on a click
};

#endif
