// The leak census of the window folder: forms, dialogs, plain and superclassed windows, and the
// menus, image lists, fonts and device contexts they use.
#include "support/census.h"
#include "support/formtest.h"
#include "window/dc.h"
#include "window/form.h"
#include "window/imagelist.h"
#include "window/menu.h"
#include "resources/vyids.h"

#include <commctrl.h>

namespace {

using vytest::CensusRow;
using vytest::HiddenDesc;
using vytest::OwnWindow;

const UINT kLibIconId = VYID_ICON_SMALL;  // one of the library's own icons
const int kCycles = 200;
const int kWindowCycles = 50;  // a window of its own class takes a few ms under Wine

// Adds a popup menu to the form and destroys it again, so that one cycle covers both the window
// and its menu.
std::shared_ptr<void> MakeForm(HWND hForm)
{
    CVyForm* p = new CVyForm;
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(hForm, WS_OVERLAPPEDWINDOW, 200, 150);
    fc.lpszText = L"census";
    p->Create(&fc);
    p->m_FormMenu.CreatePopup();
    p->m_FormMenu.Append(100, L"Item", MF_STRING);
    p->m_FormMenu.Destroy();
    return OwnWindow(p);
}

std::shared_ptr<void> MakeDialog(HWND hForm)
{
    CVyDialog* p = new CVyDialog;
    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(hForm, WS_POPUP | WS_CAPTION, 300, 200);
    p->Create(&dc, FALSE);
    p->CreateBtnOk(10, 10);
    p->CreateBtnCancel(100, 10);
    p->CreateBtnHelp(190, 10);
    return OwnWindow(p);
}

// A modal run: Build makes the standard buttons and posts the dialog the end of its run.
class SelfEndingDialog : public CVyDialog {
public:
    // The message is posted rather than EndModal called here, so Build finishes first and the run
    // ends from its own message loop.
    void Build() override
    {
        CreateBtnOk(10, 10);
        CreateBtnCancel(100, 10);
        ::PostMessageW(m_hWnd, kMsgEnd, 0, 0);
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kMsgEnd)
            return EndModal(IDC_VYOK);
        return CVyDialog::WndProc(msg, wParam, lParam);
    }

private:
    // Lies in the range from WM_APP up, which Windows leaves to applications.
    static const UINT kMsgEnd = WM_APP + 1;
};

std::shared_ptr<void> MakeModalDialog(HWND hForm)
{
    // Held by a plain shared pointer and not by OwnWindow: the modal run is over when DoModal
    // returns, unlike the windows that the other makers leave open.
    auto p = std::make_shared<SelfEndingDialog>();
    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(hForm, WS_POPUP | WS_CAPTION, 300, 200);
    p->DoModal(&dc);
    return p;
}

// A window of a class of its own and one that superclasses a system list view.
std::shared_ptr<void> MakeWnd(HWND hForm)
{
    CVyWnd* p = new CVyWnd;
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_census_plain";
    // The class gets the default procedure as its own; the next maker names a system class to
    // build on instead.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hParent = hForm;
    wc.dwStyle = WS_CHILD;
    wc.cx = 100;
    wc.cy = 80;
    p->Create(&wc);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeSuperclassedWnd(HWND hForm)
{
    CVyWnd* p = new CVyWnd;
    WND_CREATE wc;
    // Differs from the plain window's class name, so the two rows do not share a registered class.
    wc.lpszClassName = L"vy_wc_census_listview";
    wc.lpszSuperClass = WC_LISTVIEWW;
    wc.hParent = hForm;
    wc.dwStyle = WS_CHILD | LVS_REPORT;
    wc.cx = 100;
    wc.cy = 80;
    p->Create(&wc);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeMenu(HWND hForm)
{
    auto p = std::make_shared<CVyMenu>(hForm);
    CVyMenu sub;
    sub.CreatePopup();
    sub.Append(101, L"Inner", MF_STRING);
    p->CreatePopup();
    p->Append(100, L"Outer", MF_STRING);
    p->AppendSeparator();
    // The inner menu is filled before it is attached, and 100 in the next call is the command id
    // of the first item, not a position.
    p->AppendSub(&sub, L"Sub");
    p->GrayItem(100);
    p->Destroy();
    return p;
}

// GetIcon hands out an icon that the caller destroys, so without the DestroyIcon call the cycle
// itself would leak one.
std::shared_ptr<void> MakeImageList(HWND)
{
    auto p = std::make_shared<CVyImageList>();
    p->Create(nullptr, 16);
    for (int i = 0; i < 3; ++i)
        p->AddIcon(kLibIconId);
    ::DestroyIcon(p->GetIcon(0));
    // The duplicate is a list of its own, so both it and the original are destroyed.
    CVyImageList copy;
    copy.Duplicate(p->m_hIL);
    copy.DestroyIL();
    p->DestroyIL();
    return p;
}

std::shared_ptr<void> MakeFont(HWND)
{
    auto p = std::make_shared<CVyFont>();
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    // Copies at most LF_FACESIZE characters, with the terminating null counted in.
    lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    p->Create(&lf);
    // Replaces the font just made, so the cycle also covers the deletion of an owned font.
    p->CreateHyperLink();
    return p;
}

// Nothing is freed by hand: the context, its bitmap and the pen are left for the object to clean
// up. CreateMemDC has to come before BuildMemDC, which fails without a context.
std::shared_ptr<void> MakeDC(HWND hForm)
{
    auto p = std::make_shared<CVyDC>(hForm);
    p->CreateMemDC(nullptr, 0);
    p->BuildMemDC(0, 40, 30);
    p->CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    p->SelectCurPen();
    p->TextOutW(1, 1, L"census");
    p->GetTextWidth(L"census");
    return p;
}

// The third column is the number of cycles: 50 for the rows that make windows and for the image
// list, 200 for the menu, font and device context.
const CensusRow kRows[] = {
    {"Form", MakeForm, kWindowCycles, nullptr},
    {"Dialog", MakeDialog, kWindowCycles, nullptr},
    {"ModalDialog", MakeModalDialog, kWindowCycles, nullptr},
    {"Wnd", MakeWnd, kWindowCycles, nullptr},
    {"SuperclassedWnd", MakeSuperclassedWnd, kWindowCycles, nullptr},
    {"Menu", MakeMenu, kCycles, nullptr},
    {"ImageList", MakeImageList, kWindowCycles, nullptr},
    {"Font", MakeFont, kCycles, nullptr},
    {"DC", MakeDC, kCycles, nullptr},
};

CENSUS_TABLE(kRows, vytest::LiveForm);

}
