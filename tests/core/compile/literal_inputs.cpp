// Compiled with -Wwrite-strings -pedantic-errors -Werror: every entry point that only reads a text,
// a buffer or a structure takes it const, so string literals and const objects pass without a cast.
#include "vyclass.h"

void WindowInputs(CVyWnd& wnd, CVyDC& dc, CVyFont& font, CVyMenu& menu, const CVyMenu& sub,
                  const RECT& rc, const LOGFONTW& lf, const wchar_t* pszSystemCursor)
{
    wnd.SetText(L"caption");
    wnd.SetCursor(pszSystemCursor);
    wnd.SetRectOut(&rc, TRUE);
    wnd.SetRectOut(NULL, TRUE);
    wnd.InvalidateRect(&rc, TRUE);
    wnd.InvalidateRect(NULL, TRUE);
    wnd.ValidateRect(&rc);
    wnd.ValidateRect(NULL);
    wnd.Redraw(&rc, RDW_INVALIDATE);
    wnd.Redraw(NULL, RDW_INVALIDATE);
    wnd.RedrawScreen(&rc, RDW_INVALIDATE);
    dc.FillRect(&rc, static_cast<HBRUSH>(NULL));
    dc.FillRect(&rc, RGB(1, 2, 3));
    font.Create(&lf);
    menu.AppendSub(&sub, L"&Sub");
    menu.AppendSub(&sub, 1u);
}

void ControlInputs(CVyTooltip& tip, const TOOLINFOW& ti, const MSG& msg)
{
    tip.AddTool(&ti);
    tip.AddTool();
    tip.RelayEvent(&msg);
    tip.RelayEvent();
}

void TextControlInputs(CVyDateEdit& date, CVyLinkStatic& link, CVyComboBox& combo, CVyListBox& list,
                       CVyRichEdit& rich, const COMBOBOXEXITEMW& item, const CHARRANGE& range)
{
    date.SetFormat(L"mm/dd/yyyy");
    date.SetFormat(NULL);
    date.IsValid(L"12/31/2020");
    date.IsValid(NULL);
    link.SetUrl(L"https://example.com/");
    link.SetUrl(NULL);
    combo.AddString(L"item");
    combo.AddString(NULL);
    combo.InsertItem(&item);
    list.AddString(L"item");
    list.AddString(NULL);
    rich.ReplaceSel("text", TRUE);
    rich.ReplaceSel(NULL, TRUE);
    rich.SetSel(&range);
}

void ViewInputs(CVyListView& list, CVyTreeView& tree, const LVCOLUMNW& column, const TVITEMW& item)
{
    list.SetColumn(0, &column);
    tree.SetItem(&item);
}

void ContainerInputs(CVyLinkList& list, const void* pReserved)
{
    list.Get(pReserved);
    list.GetNext(pReserved);
    list.GetHead(pReserved);
    list.GetTail(pReserved);
}

void ModuleInputs(const MODULE_BAG& bag)
{
    g_ModuleMan.Add(&bag);
}
