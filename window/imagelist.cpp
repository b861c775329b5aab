/*
 * Wraps one image-list handle together with a flag that tells whether the list belongs to the
 * system. Lists that are created, duplicated, merged or kept from the shell enter through Take,
 * which sets handle and flag together, so DestroyIL knows what it may free. Take drops the former
 * handle without destroying it: a caller done with that list calls DestroyIL first. Without a list
 * the image methods answer -1, 0, false or null.
 */
#include "imagelist.h"

#include "../core/internal/modulewalk.h"
#include "../system/report.h"

#include <shellapi.h>

namespace {

const UINT kDefaultFlags = ILC_COLOR32 | ILC_MASK;

// The first registered module that holds the icon, walked from the library's own.
HICON FindIcon(UINT id)
{
    // LoadIconW hands out a shared icon, so AddIcon has nothing to destroy after adding it.
    return vymodule::FindInModules([id](HINSTANCE hInst) { return ::LoadIconW(hInst, MAKEINTRESOURCEW(id)); });
}

}

CVyImageList::CVyImageList() : m_hIL(nullptr), m_hInst(nullptr), m_dwReserved(0), m_bSysIL(0)
{
}

// Copies the handle, not the images, and keeps no count: once one object calls DestroyIL, the
// other must not use its m_hIL.
CVyImageList::CVyImageList(const CVyImageList& other)
    : CVyObject(other), m_hIL(other.m_hIL), m_hInst(other.m_hInst), m_dwReserved(other.m_dwReserved),
      m_bSysIL(other.m_bSysIL)
{
}

CVyImageList::~CVyImageList()
{
}

CVyImageList& CVyImageList::operator=(const CVyImageList& other)
{
    CVyObject::operator=(other);
    m_hIL = other.m_hIL;
    m_hInst = other.m_hInst;
    m_dwReserved = other.m_dwReserved;
    m_bSysIL = other.m_bSysIL;
    return *this;
}

void CVyImageList::InitDataMember()
{
    m_hIL = nullptr;
    m_hInst = nullptr;
    m_dwReserved = 0;
    m_bSysIL = 0;
}

void CVyImageList::Take(HIMAGELIST hIL, int bSys)
{
    m_hIL = hIL;
    m_bSysIL = bSys;
}

HIMAGELIST CVyImageList::Create(HINSTANCE hInst, int cx, int cy, UINT flags, int initial, int grow)
{
    // Set even when creation fails, while m_hIL then keeps the former list.
    m_hInst = hInst;
    HIMAGELIST hIL = ImageList_Create(cx, cy, flags, initial, grow);
    if (!hIL) {
        vy_ReportError(L"cannot create image list");
        return nullptr;
    }
    Take(hIL, 0);
    return m_hIL;
}

HIMAGELIST CVyImageList::Create(HINSTANCE hInst, int size)
{
    return Create(hInst, size, size, kDefaultFlags, 0, 0);
}

HIMAGELIST CVyImageList::Create(HINSTANCE hInst, int cx, int cy)
{
    return Create(hInst, cx, cy, kDefaultFlags, 0, 0);
}

HIMAGELIST CVyImageList::Duplicate(HIMAGELIST hSource)
{
    if (!hSource)
        return nullptr;
    HIMAGELIST hIL = ImageList_Duplicate(hSource);
    if (hIL)
        Take(hIL, 0);
    return hIL;
}

bool CVyImageList::DestroyIL()
{
    // The system's lists are shared by the whole process.
    if (!m_hIL || m_bSysIL)
        return false;
    const bool result = ImageList_Destroy(m_hIL) != FALSE;
    // Cleared whatever ImageList_Destroy answered, so a second call stops at the null check.
    Take(nullptr, 0);
    return result;
}

int CVyImageList::AddIcon(UINT id)
{
    if (!m_hIL)
        return -1;
    HICON hIcon = FindIcon(id);
    if (!hIcon)
        return -1;
    // Index -1 appends; the list keeps its own copy of the image.
    return ImageList_ReplaceIcon(m_hIL, -1, hIcon);
}

bool CVyImageList::Remove(int index)
{
    if (!m_hIL)
        return false;
    return ImageList_Remove(m_hIL, index) != FALSE;
}

bool CVyImageList::RemoveAll()
{
    // ImageList_Remove takes -1 as all images.
    return Remove(-1);
}

bool CVyImageList::RemoveFrom(int index)
{
    // A negative index is refused here because Remove(-1) would empty the list. With 5 images and
    // index 3, images 4 and 3 go and 0 to 2 stay; an index at or past the count removes nothing
    // and returns true.
    if (!m_hIL || index < 0)
        return false;
    // From the end, so no image is shifted before it goes.
    for (int last = GetCount() - 1; last >= index; --last) {
        if (!Remove(last))
            return false;
    }
    return true;
}

int CVyImageList::GetCount()
{
    if (!m_hIL)
        return 0;
    return ImageList_GetImageCount(m_hIL);
}

HICON CVyImageList::GetIcon(int index)
{
    if (!m_hIL)
        return nullptr;
    return ImageList_GetIcon(m_hIL, index, ILD_NORMAL);
}

void CVyImageList::GetIconSize(int* pcx, int* pcy)
{
    int cx = 0;
    int cy = 0;
    if (!m_hIL || !ImageList_GetIconSize(m_hIL, &cx, &cy)) {
        cx = 0;
        cy = 0;
    }
    if (pcx)
        *pcx = cx;
    if (pcy)
        *pcy = cy;
}

int CVyImageList::GetIconWidth()
{
    int cx = 0;
    GetIconSize(&cx, nullptr);
    return cx;
}

int CVyImageList::GetIconHeight()
{
    int cy = 0;
    GetIconSize(nullptr, &cy);
    return cy;
}

int CVyImageList::GetIconSize()
{
    int cx = 0;
    int cy = 0;
    GetIconSize(&cx, &cy);
    // 16 by 16 gives 16; 32 by 16 gives 0, as does a missing list.
    return (cx == cy && cx > 0) ? cx : 0;
}

bool CVyImageList::SetIconSize(int cx, int cy)
{
    if (!m_hIL)
        return false;
    return ImageList_SetIconSize(m_hIL, cx, cy) != FALSE;
}

bool CVyImageList::SetIconSize(int size)
{
    return SetIconSize(size, size);
}

int CVyImageList::GetSysIconIndex(const wchar_t* path, int bLarge)
{
    if (!path)
        return -1;
    SHFILEINFOW sfi;
    ZeroMemory(&sfi, sizeof(sfi));
    const UINT flags = SHGFI_SYSICONINDEX | (bLarge ? 0 : SHGFI_SMALLICON);
    if (!::SHGetFileInfoW(path, 0, &sfi, sizeof(sfi), flags))
        return -1;
    return sfi.iIcon;
}

HIMAGELIST CVyImageList::GetSys(UINT sizeFlag, const wchar_t* failure)
{
    SHFILEINFOW sfi;
    ZeroMemory(&sfi, sizeof(sfi));
    // With SHGFI_SYSICONINDEX the return value is the system list itself, so sfi goes unread.
    HIMAGELIST hIL = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | sizeFlag));
    if (!hIL)
        vy_ReportError(failure);
    return hIL;
}

HIMAGELIST CVyImageList::GetSysSmall()
{
    return GetSys(SHGFI_SMALLICON, L"can't get small system icons.");
}

HIMAGELIST CVyImageList::GetSysBig()
{
    return GetSys(0, L"can't get big system icons.");
}

HIMAGELIST CVyImageList::GetSaveSysSmall()
{
    HIMAGELIST hIL = GetSysSmall();
    // The flag 1 makes DestroyIL refuse this list; on failure the current one stays.
    if (hIL)
        Take(hIL, 1);
    return hIL;
}

HIMAGELIST CVyImageList::GetSaveSysBig()
{
    HIMAGELIST hIL = GetSysBig();
    if (hIL)
        Take(hIL, 1);
    return hIL;
}

HIMAGELIST CVyImageList::MergeLine(HIMAGELIST hOther)
{
    if (!m_hIL || !hOther)
        return nullptr;
    // Two 16 by 16 images merge into one 32 by 16, the second starting at x 16; for a list that
    // isn't square the shift is 0 and they overlap.
    HIMAGELIST hMerged = ImageList_Merge(m_hIL, 0, hOther, 0, GetIconSize(), 0);
    if (!hMerged)
        return nullptr;
    // The merged list is new and so owned, even when the former was the system's.
    Take(hMerged, 0);
    ImageList_SetIconSize(m_hIL, 16, 16);
    return m_hIL;
}
