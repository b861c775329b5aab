// A data grid filled through its messages: titled columns, numbers, TRUE/FALSE check boxes, editable
// cells, and the parent told when an edit ends.
#include "vyclass.h"

#include <cwchar>

namespace {

const int kRows = 50;

LRESULT SetCell(HWND hGrid, int row, int col, const wchar_t* text)
{
    DG_CELL cell = {row, col};
    return ::SendMessageW(hGrid, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                          reinterpret_cast<LPARAM>(text));
}

class CGridForm : public CVyForm {
public:
    void Build() override
    {
        m_grid.Create(m_hWnd, 0, 0, IW(), IH(), 0);
        HWND hGrid = m_grid;
        ::SendMessageW(hGrid, DGM_SETSIZE, kRows, 3);
        ::SendMessageW(hGrid, DGM_SETEDITABLE, 1, 0);
        ::SendMessageW(hGrid, DGM_SHOWCOLLETTERS, 0, 0);   // the header shows the titles below
        SetCell(hGrid, 0, 1, L"Item");
        SetCell(hGrid, 0, 2, L"Amount");
        SetCell(hGrid, 0, 3, L"Done");
        wchar_t text[32];
        for (int row = 1; row <= kRows; ++row) {
            std::swprintf(text, 32, L"Item %d", row);
            SetCell(hGrid, row, 1, text);
            std::swprintf(text, 32, L"%d", row * 7);
            SetCell(hGrid, row, 2, text);                       // a number: right-aligned
            SetCell(hGrid, row, 3, row % 3 ? L"TRUE" : L"FALSE");   // drawn as a check box
        }
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The grid's notifications carry its id and, in lParam, the current row and column.
        if (msg == WM_COMMAND && LOWORD(wParam) == m_grid.GetID() && HIWORD(wParam) == DGN_EDITEND) {
            wchar_t title[64];
            std::swprintf(title, 64, L"Data grid: row %u, column %u edited", LOWORD(lParam), HIWORD(lParam));
            ::SetWindowTextW(m_hWnd, title);
        }
        return CVyForm::WndProc(msg, wParam, lParam);
    }

private:
    CVyDataGrid m_grid;
};

}

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    CVyWinApp app;
    app.InitInst(hInst);
    g_ModuleMan.Add(&g_App);

    CGridForm form;
    FORM_CREATE fc;
    fc.cx = 420;
    fc.cy = 360;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = L"Data grid";
    fc.nCmdShow = nShow;
    form.Create(&fc);
    form.Build();
    return app.MessageLoop();
}
