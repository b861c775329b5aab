#include "filetreeview.h"

#include "internal/filecommands.h"
#include "internal/fileviewlink.h"
#include "internal/shellhold.h"

LRESULT CVyFileTreeView::OnSelChanged(WPARAM wParam, LPARAM nmhdr)
{
    EndAsyncSelect();
    HTREEITEM hItem = reinterpret_cast<const NMTREEVIEWW*>(nmhdr)->itemNew.hItem;
    // An item on its way out carries no record any more: nothing to show.
    if (!GetItemData(hItem))
        return 0;
    m_hCurFolder = hItem;
    if (!GetChild(hItem))
        PloughAndInsertChildren(hItem);
    return vyshell::ListFollowSelection(*this, wParam, nmhdr);
}

int CVyFileTreeView::SelectFolder(const wchar_t* path)
{
    EndAsyncSelect();
    HTREEITEM hItem = FindForSelect(path);
    return hItem ? Select(hItem) : 0;
}

HTREEITEM CVyFileTreeView::FindForSelect(const wchar_t* path)
{
    vyshell::OwnedPidl list(m_idl.GetIDL(path, nullptr));
    return list ? FindFolder(TVI_ROOT, list.Get(), 0) : nullptr;
}

void CVyFileTreeView::AsyncSelectFolder(const wchar_t* path)
{
    EndAsyncSelect();
    if (!path || !m_hWnd)
        return;
    // One request of its own for each run: nothing is shared with another view's worker.
    FT_SELECT_FOLDER_PARAM* param = new FT_SELECT_FOLDER_PARAM;
    param->pTreeView = this;
    param->strFolder = path;
    if (!m_thread.Create(SelectFolderBus, param))
        delete param;
}

DWORD WINAPI CVyFileTreeView::SelectFolderBus(void* param)
{
    FT_SELECT_FOLDER_PARAM* request = static_cast<FT_SELECT_FOLDER_PARAM*>(param);
    CVyFileTreeView* view = request->pTreeView;
    LONG ticket = view->m_nSelectTicket;
    HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HTREEITEM hItem = view->FindForSelect(request->strFolder);
    if (SUCCEEDED(com))
        ::CoUninitialize();
    delete request;
    // The selection itself is posted: done here it would run this window's handlers, which end
    // this very thread, while the thread waits for them.
    if (hItem && !view->IsStopping())
        ::PostMessageW(view->m_hWnd, view->m_uSelectMsg, static_cast<WPARAM>(ticket),
                       reinterpret_cast<LPARAM>(hItem));
    return hItem ? 1 : 0;
}

void CVyFileTreeView::EndAsyncSelect()
{
    if (m_thread.IsMe())
        return;
    ::InterlockedIncrement(&m_nSelectTicket);
    vyshell::EndWorker(m_thread);
}

int CVyFileTreeView::IsStopping()
{
    return (m_thread.IsMe() && m_thread.IsStopRequested()) ? 1 : 0;
}
