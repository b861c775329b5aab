// Compiled with -Wwrite-strings -pedantic-errors -Werror: every entry point that only reads a text,
// a buffer or a structure takes it const, so string literals and const objects pass without a cast.
#include "vyclass.h"

// The checking is done while compiling: the objects come in as parameters, so the calls are
// resolved without building a window, a device context or a menu.
void WindowInputs(CVyWnd& wnd, CVyDC& dc, CVyFont& font, CVyMenu& menu, const CVyMenu& sub,
                  const RECT& rc, const LOGFONTW& lf, const wchar_t* pszSystemCursor)
{
    wnd.SetText(L"caption");
    wnd.SetCursor(pszSystemCursor);
    wnd.SetRectOut(&rc, TRUE);
    wnd.SetRectOut(nullptr, TRUE);
    wnd.InvalidateRect(&rc, TRUE);
    wnd.InvalidateRect(nullptr, TRUE);
    wnd.ValidateRect(&rc);
    wnd.ValidateRect(nullptr);
    wnd.Redraw(&rc, RDW_INVALIDATE);
    wnd.Redraw(nullptr, RDW_INVALIDATE);
    wnd.RedrawScreen(&rc, RDW_INVALIDATE);
    // The typed null selects the brush overload; the next line reaches the colour overload with
    // the same rectangle.
    dc.FillRect(&rc, static_cast<HBRUSH>(nullptr));
    dc.FillRect(&rc, RGB(1, 2, 3));
    font.Create(&lf);
    menu.AppendSub(&sub, L"&Sub");
    // 1u cannot convert to a text pointer, so this picks the numeric form beside the literal one
    // above.
    menu.AppendSub(&sub, 1u);
}

// Each call appears with and without its argument, so the parameter has to keep its default as
// well as its const.
void ControlInputs(CVyTooltip& tip, const TOOLINFOW& ti, const MSG& msg)
{
    tip.AddTool(&ti);
    tip.AddTool();
    tip.RelayEvent(&msg);
    tip.RelayEvent();
}

// The null calls matter as much as the literals: nullptr must still lead to exactly one overload.
// ReplaceSel is given a narrow literal, unlike the wide texts of the other controls.
void TextControlInputs(CVyDateEdit& date, CVyLinkStatic& link, CVyComboBox& combo, CVyListBox& list,
                       CVyRichEdit& rich, const COMBOBOXEXITEMW& item, const CHARRANGE& range)
{
    date.SetFormat(L"mm/dd/yyyy");
    date.SetFormat(nullptr);
    date.IsValid(L"12/31/2020");
    date.IsValid(nullptr);
    link.SetUrl(L"https://example.com/");
    link.SetUrl(nullptr);
    combo.AddString(L"item");
    combo.AddString(nullptr);
    combo.InsertItem(&item);
    list.AddString(L"item");
    list.AddString(nullptr);
    rich.ReplaceSel("text", TRUE);
    rich.ReplaceSel(nullptr, TRUE);
    rich.SetSel(&range);
}

// Both structures arrive as const references, so their addresses are pointers to const and a
// setter with a mutable parameter would not compile.
void ViewInputs(CVyListView& list, CVyTreeView& tree, const LVCOLUMNW& column, const TVITEMW& item)
{
    list.SetColumn(0, &column);
    tree.SetItem(&item);
}

void ShellInputs(CVyPidl& idl, CVyFileTreeView& tree, CVyFileListView& files, IShellFolder* folder,
                 const ITEMIDLIST* a, const ITEMIDLIST* b, const FLITEMDATA* data, const FILETIME& time,
                 const NMTREEVIEWW& note)
{
    wchar_t out[MAX_PATH];
    // The lists returned by Copy, CopyItemID, Concat, Append and GetPreItems go straight to
    // Delete, so their return types must fit its parameter without a cast.
    idl.Delete(idl.Copy(a));
    idl.Delete(idl.CopyItemID(a));
    idl.Delete(idl.Concat(a, b));
    idl.Delete(idl.Append(a));
    idl.Delete(idl.GetPreItems(a));
    // The list read is const, but the position returned inside it must still convert to a mutable
    // pointer. These results are only held, not passed to Delete.
    ITEMIDLIST* next = idl.GetNext(a);
    ITEMIDLIST* last = idl.GetLastItem(a);
    UINT count = idl.GetCount(a) + idl.GetLength(a) + idl.GetSize(a) + idl.Compare(a, b);
    idl.GetText(a);
    idl.GetFullFile(a, b);
    idl.GetFullFile(folder, a);
    idl.GetFriendlyName(folder, a, SHGDN_NORMAL);
    idl.GetTypeName(a, b, out);
    idl.GetIcon(a, b, SHGFI_SYSICONINDEX);
    idl.Executeidl(nullptr, a, b, nullptr);
    CVyPidl::CompareIDs(folder, a, b);
    CVyPidl::GetAttributes(folder, a, SFGAO_FOLDER);
    (void)next;
    (void)last;
    (void)count;

    TVITEMW item = TVITEMW();
    // A folder can be named by an item list or by a text, and the trailing arguments may be left
    // out; the overloads must stay distinct in each form used here.
    tree.InsertFolder(TVI_ROOT, a, folder, b);
    tree.InsertFolder(TVI_ROOT, a);
    tree.InsertFolder(TVI_ROOT, L"name");
    tree.PloughAndInsertChildren(TVI_ROOT, a, folder);
    tree.GetNormalAndSelectedIcons(a, &item);
    tree.FindChild(TVI_ROOT, a, 1);
    tree.FindChild(TVI_ROOT, L"name", 1);
    tree.FindFolder(TVI_ROOT, a, 1);
    tree.SetItemIDL(TVI_ROOT, a);
    tree.SetItemIDL(TVI_ROOT, L"name");
    tree.DeleteItem(TVI_ROOT, a);

    WIN32_FIND_DATAW found;
    files.OnSelChanged(0, &note);
    files.ShowFolder(TVI_ROOT, folder, a);
    files.SetSysImage(0, data);
    files.SetNameText(0, data);
    files.SetTypeText(0, data);
    files.SetSizeText(0, data);
    files.SetModifiedText(0, data);
    files.GetFileSize(0, data);
    // Only the time is const here: out is the writable buffer that receives the text.
    CVyFileListView::TimeToString(&time, out);
    CVyFileListView::GetWFDFromIDList(folder, a, 0, &found);
    files.GetTypeName(data, out);
    files.IsFolder(data);
    files.IsFileSystem(data);
    files.FindIDLRela(a);
    files.DeleteItem(a);
}

// The list's walking calls take an opaque pointer, which must be accepted as const void.
void ContainerInputs(CVyLinkList& list, const void* pReserved)
{
    list.Get(pReserved);
    list.GetNext(pReserved);
    list.GetHead(pReserved);
    list.GetTail(pReserved);
}

// Registering takes the record as const, so a host may keep its own as a const object.
void ModuleInputs(const MODULE_BAG& bag)
{
    g_ModuleMan.Add(&bag);
}
