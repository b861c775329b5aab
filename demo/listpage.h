// The demo's list page: a play list that sorts by any column and moves rows from its popup menu,
// with a tree of artists and albums beside it.
#ifndef VYCLASS_DEMO_LISTPAGE_H
#define VYCLASS_DEMO_LISTPAGE_H

#include "vyclass.h"

#include <string>
#include <vector>

// One row of the play list.
struct DemoTrack {
    std::wstring title;
    std::wstring artist;
    std::wstring album;
    int year;
    int seconds;
};

// Sorts by the column clicked: texts ignoring case, year and length as numbers.
class CTrackListView : public CVyListView {
public:
    int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam) override;

    const std::vector<DemoTrack>* m_pTracks = nullptr;
};

// A window owned by the main form. Commands of the list's popup that the view does not handle
// ("Delete") reach this page; choosing an album in the tree shows its first track.
class CListPage : public CVyForm {
public:
    HWND Open(HWND hOwner, const RECT* prcPane = nullptr);  // prcPane: inside hOwner, see PlaceInPane
    void ChangeLang() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // For the picture: focuses a row and right-clicks it, so that the popup menu shows.
    void ShowPopupSoon();

private:
    void LayOut();
    void BuildMenus();
    void FillList();
    void FillTree();
    void DeleteSelected();
    void ShowAlbum(HTREEITEM hItem);
    void RightClickFocused();

    std::vector<DemoTrack> m_tracks;
    CTrackListView m_list;
    CVyTreeView m_tree;
    UINT m_uDpi = 96;  // the DPI the columns were last sized for
};

#endif
