// Image-list wrapper: lists of icons found through the module registry, and the system's file icons.
#ifndef VYCLASS_WINDOW_IMAGELIST_H
#define VYCLASS_WINDOW_IMAGELIST_H

#include "../core/vydefs.h"
#include "../core/object.h"

#include <commctrl.h>

// One image-list handle. The destructor leaves the list alone (a control may still show it);
// DestroyIL frees a list this object made. The system's file-icon lists are never destroyed.
class VYCLASS_API CVyImageList : public CVyObject {
public:
    CVyImageList();
    CVyImageList(const CVyImageList& other);  // shares the other's list, which neither destroys implicitly
    virtual ~CVyImageList();
    // shares the other's list, which neither object destroys implicitly; returns *this
    CVyImageList& operator=(const CVyImageList& other);

    // CVyObject override: every member null or 0
    virtual void InitDataMember();

    // Making and freeing. Create shows "cannot create image list" and returns null on failure.
    HIMAGELIST Create(HINSTANCE hInst, int cx, int cy, UINT flags, int initial, int grow);
        // a new list of cx by cy images (flags ILC_*), owned: DestroyIL frees it
    HIMAGELIST Create(HINSTANCE hInst, int size);           // square, ILC_COLOR32 | ILC_MASK
    HIMAGELIST Create(HINSTANCE hInst, int cx, int cy);     // ILC_COLOR32 | ILC_MASK
    HIMAGELIST Duplicate(HIMAGELIST hSource);               // the copy becomes m_hIL
    bool DestroyIL();                                       // m_hIL becomes null

    // Images
    int AddIcon(UINT id);                   // the new index, -1 when no registered module has it
    bool Remove(int index);                                 // removes the image at index
    bool RemoveAll();                       // removes every image
    bool RemoveFrom(int index);             // keeps exactly the images before index
    int GetCount();                         // images in the list, 0 without one
    HICON GetIcon(int index);               // a new icon; the caller destroys it

    // Image size; setting it empties the list
    void GetIconSize(int* pcx, int* pcy);   // the image size into *pcx and *pcy
    int GetIconWidth();                     // image width, 0 without a list
    int GetIconHeight();                    // image height, 0 without a list
    int GetIconSize();                      // the side of square images, else 0
    bool SetIconSize(int cx, int cy);       // sets the image size, which empties the list
    bool SetIconSize(int size);             // sets square images of size, which empties the list

    // The system's file icons (its lists belong to the system)
    int GetSysIconIndex(const wchar_t* path, int bLarge);   // -1 on failure
    HIMAGELIST GetSysSmall();  // the system's small file-icon list (never destroyed), null on failure
    HIMAGELIST GetSysBig();  // the system's large file-icon list (never destroyed), null on failure
    HIMAGELIST GetSaveSysSmall();           // also into m_hIL
    HIMAGELIST GetSaveSysBig();                             // also into m_hIL

    // The first image of this list merged with the first of hOther, shifted right by this list's
    // square size; the merged list (then emptied to 16 by 16) becomes m_hIL, the former one is kept.
    HIMAGELIST MergeLine(HIMAGELIST hOther);

    HIMAGELIST m_hIL;                       // the list, or null
    HINSTANCE m_hInst;                      // module given to Create
    DWORD m_dwReserved;                     // copied, never interpreted
    int m_bSysIL;                           // non-zero: m_hIL is a system list, never destroyed

private:
    HIMAGELIST GetSys(UINT sizeFlag, const wchar_t* failure);
    void Take(HIMAGELIST hIL, int bSys);
};

#endif
