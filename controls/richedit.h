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
    void Clear();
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
    virtual HWND Create(void* desc);
    virtual void Build();               // the event mask, and an empty m_Menu for the host to fill
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Notifications: the former mask
    DWORD SetEventMask(DWORD dwMask);
    DWORD FillEventMask();              // change, key, mouse and selection events

    // Text
    void ReplaceSel(const char* text, int bCanUndo);
    int LineCount();
    // Into a buffer of the selection's length + 1 bytes: at most that many minus the terminator
    // are written; returns the count of bytes written
    long GetSelText(char* pBuffer);
    CVyStringA GetSelText();

    // Selection
    void SetSel(const CHARRANGE* pRange);
    void SetSel(long nFirst, long nLast);
    void GetSel(CHARRANGE* pRange);
    void GetSel(long& nFirst, long& nLast);
    long GetSelLength();

    // Clipboard
    void Copy();
    void Cut();
    void Paste();

    // Message handlers
    LRESULT OnMsgFilter(UINT wParam, LPARAM lParam);
    LRESULT OnRButtonUp(UINT wParam, LPARAM lParam);

    // Wide text: the selection replaced by the text as given (null: removed)
    void ReplaceSelW(const wchar_t* text, int bCanUndo);
    // Into a buffer of the selection's length + 1 units: returns the count of units written
    long GetSelTextW(wchar_t* pBuffer);
    CVyString GetSelTextW();
};

#endif
