// The demo's data grid window: a play list of 1 000 rows with numbers, check boxes, a protected
// column and a column of bars the window draws itself.
#ifndef VYCLASS_DEMO_GRIDPAGE_H
#define VYCLASS_DEMO_GRIDPAGE_H

#include "vyclass.h"

const UINT ID_DEMO_GRID = 32079;    // "Properties": the menu item and the grid's title

class CDemoGridPage : public CVyForm {
public:
    HWND Open(HWND hMain, const RECT* prcPane = nullptr);   // prcPane: inside hMain, see PlaceInPane
    void ChangeLang() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Fill();
    void SizeColumns();
    void SetTexts();
    void DrawBar(const RECT& rc);

    CVyDataGrid m_grid;
};

#endif
