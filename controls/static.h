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
    void Clear();           // back to the defaults of the constructor; bAutoSize keeps its value

    int bAutoSize;          // non-zero: resized to its text whenever the text is set
};
// Descriptor of an icon static: the static descriptor.
struct VYCLASS_API ICONSTATIC_CREATE : public STATIC_CREATE {
    ICONSTATIC_CREATE();
    void Clear();           // back to the defaults of the constructor
};
struct VYCLASS_API LINKSTATIC_CREATE : public STATIC_CREATE {  // Descriptor of a link: the static descriptor.
    LINKSTATIC_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// A "STATIC" superclass sized to its text, drawn transparently in m_crText.
class VYCLASS_API CVyStatic : public CVyWinControl {
public:
    CVyStatic();
    virtual ~CVyStatic();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a STATIC_CREATE; the static, null on failure
    // sizing to a new text, transparent painting in m_crText; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // One line sized to its text, resized with each new text: parent, x, y, text or text id, style
    HWND Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle);
        // the static, null on failure
    // the static with the current language's text of uTextId, null on failure
    HWND Create(HWND hParent, int x, int y, UINT uTextId, DWORD dwStyle);
    // Fixed width (above 0, else null), as high as the text wrapped to it: parent, x, y, width,
    // text or text id, style
    HWND Create(HWND hParent, int x, int y, int cx, const wchar_t* text, DWORD dwStyle);
    // the same with the current language's text of uTextId
    HWND Create(HWND hParent, int x, int y, int cx, UINT uTextId, DWORD dwStyle);

    void SetTextColor(COLORREF cr);                 // the text colour; takes effect at the next paint

    // Message handlers
    LRESULT OnSetText(UINT wParam, LPARAM lParam);  // resizes an auto-sizing static to the new text, sets it
                                                    // and repaints what lies under it
    // transparent background and m_crText for this static; 0 for another one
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
    using CVyWinControl::Create;  // the descriptor form of CVyWinControl
    // the icon static, null on failure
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
    using CVyStatic::Create;  // the positional forms of CVyStatic
    // the link, null on failure
    HWND Create(HWND hParent, int x, int y, int cx, const wchar_t* pszUrl, const wchar_t* text,
                int bAutoSize);
    // The same with the address from a string resource and the text from a text id
    HWND Create(HWND hParent, int x, int y, int cx, UINT uUrlId, UINT uTextId, int bAutoSize);

    void SetUrl(const wchar_t* pszUrl);  // the address a click opens (http, https or mailto only)

    // Message handlers
    LRESULT OnSetCursor(UINT wParam, LPARAM lParam);  // the hand pointer
    LRESULT OnLButtonUp(UINT wParam, LPARAM lParam);  // opens m_strUrl through vy_OpenWebPage

    CVyString m_strUrl;     // opened on a click
};

#endif
