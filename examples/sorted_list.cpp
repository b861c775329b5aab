// A list view that sorts by the clicked column and moves rows from its popup menu.
#include "vyclass.h"

// Item data is the row's number; a click on the header flips the order.
class CNumberList : public CVyListView {
public:
    int CompareFunc(LPARAM a, LPARAM b, LPARAM sortParam) override
    {
        int order = (a > b) - (a < b);
        return reinterpret_cast<LV_SORT_PARAM*>(sortParam)->bDescending ? -order : order;
    }
};

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    CVyWinApp app;
    app.InitInst(hInst);
    g_ModuleMan.Add(&g_App);

    CVyForm form;
    FORM_CREATE fc;
    fc.cx = 360; fc.cy = 300;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"Sorted list";
    fc.nCmdShow = nShow;
    form.Create(&fc);

    CNumberList list;
    list.Create(form, 8, 8, 330, 240);
    list.Build();
    list.InsertColumn(32025U, 200, LVCFMT_LEFT);              // "Name" in the current language
    for (int i = 1; i <= 20; ++i) {
        int row = list.InsertItem(CVyString().FromInt(i * 7 % 20));
        list.SetItemParam(row, i * 7 % 20);
    }
    const UINT commands[] = {32004, 32099, 32100, 32097, 32098};  // Select All, Move to top/up/down/bottom
    list.m_Menu.CreatePopup();                                // the view handles these commands itself
    for (UINT id : commands)
        list.m_Menu.Append(id, 0U, MF_STRING);
    int rc = app.MessageLoop();
    list.m_Menu.Destroy();
    return rc;
}
