// The Unicode rich-edit control with selection and clipboard operations and its own popup menu.
#ifndef VYCLASS_CONTROLS_RICHEDIT_H
#define VYCLASS_CONTROLS_RICHEDIT_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "../core/vystringa.h"
#include "wincontrol.h"

#include <richedit.h>

// Descriptor of the rich edit: the plain window descriptor with its defaults.
struct VYCLASS_API RICHEDIT_CREATE : public WND_CREATE {
    RICHEDIT_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// A "RichEdit20W" superclass (its class exists once the application object loaded the rich-edit
// library). After Build it reports changes, selection, keys and mouse; the key and mouse messages
// it reports come back through the object's WndProc, and a right click shows m_Menu. Narrow
// texts are in the ANSI code page, which cannot spell every text; the W forms carry UTF-16 as it is.
class VYCLASS_API CVyRichEdit : public CVyWinControl {
public:
    CVyRichEdit();
    virtual ~CVyRichEdit();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a RICHEDIT_CREATE; the control, null on failure (also before the
                                      // rich-edit library is loaded)
    virtual void Build();               // the event mask, and an empty m_Menu for the host to fill
    // reported notifications, the popup on a right click, the menu's end with the window
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Notifications: the former mask
    DWORD SetEventMask(DWORD dwMask);   // the events (ENM_*) the control reports to its parent
    DWORD FillEventMask();              // change, key, mouse and selection events

    // Text
    void ReplaceSel(const char* text, int bCanUndo);  // replaces the selection with an ANSI text (null:
                                                      // removes it); bCanUndo: the change can be undone
    int LineCount();                    // number of lines
    // Into a buffer of the selection's length + 1 bytes: at most that many minus the terminator
    // are written; returns the count of bytes written
    long GetSelText(char* pBuffer);
    CVyStringA GetSelText();                          // the selection in the ANSI code page

    // Selection
    void SetSel(const CHARRANGE* pRange);             // selects *pRange (cpMin 0, cpMax -1: all)
    void SetSel(long nFirst, long nLast);             // selects nFirst..nLast (0, -1: all)
    void GetSel(CHARRANGE* pRange);                   // the selection into *pRange
    void GetSel(long& nFirst, long& nLast);           // the selection into nFirst and nLast
    long GetSelLength();                              // characters selected

    // Clipboard
    void Copy();                                      // copies the selection to the clipboard
    void Cut();                                       // moves the selection to the clipboard
    void Paste();                                     // pastes the clipboard at the selection

    // Message handlers
    LRESULT OnMsgFilter(UINT wParam, LPARAM lParam);  // passes a reported key or mouse message to WndProc;
                                                      // its result
    // shows m_Menu at the cursor and sends the chosen command to WndProc
    LRESULT OnRButtonUp(UINT wParam, LPARAM lParam);

    // Wide text: the selection replaced by the text as given (null: removed)
    void ReplaceSelW(const wchar_t* text, int bCanUndo);
    // Into a buffer of the selection's length + 1 units: returns the count of units written
    long GetSelTextW(wchar_t* pBuffer);
    CVyString GetSelTextW();  // the selection as UTF-16
};

#endif
