// The leak census of the controls folder: every control and view, made in a live form, filled a
// little (the views built twice, as a host that rebuilds them does), destroyed and deleted.
#include "support/census.h"
#include "support/formtest.h"
#include "controls/button.h"
#include "controls/combobox.h"
#include "controls/commonctl.h"
#include "controls/datalistview.h"
#include "controls/edit.h"
#include "controls/listview.h"
#include "controls/panel.h"
#include "controls/richedit.h"
#include "controls/splitter.h"
#include "controls/static.h"
#include "controls/toolbar.h"
#include "controls/tooltip.h"
#include "controls/treeview.h"
#include "resources/vyids.h"

namespace {

using vytest::CensusRow;
using vytest::HiddenDesc;
using vytest::OwnWindow;

// Supplies the census with one maker function per control. Each maker allocates a control, creates
// it on the form it is handed, puts a little content in it and returns it through OwnWindow as an
// untyped shared pointer, so that rows for unrelated classes share one signature. The table pairs
// every maker with a name, a number of cycles and either null or the reason its row is known to
// leak. Some of those reasons are worked out at start-up by probing bare system controls, so the
// probes must stand before the table that uses them.
const UINT kIconId = VYID_ICON_SMALL;  // one of the library's own icons
const UINT kCopyId = VYID_COPY;        // "Copy" in the library's string table
const UINT kCutId = VYID_CUT;
const int kCycles = 50;        // a window and its system control take a few ms under Wine

// Named arrays because they serve as template arguments below, where a string literal is not
// allowed.
const wchar_t kAmountText[] = L"12.50";
const wchar_t kDateText[] = L"2024-01-31";
const wchar_t kStatusText[] = L"ready";

// Class, descriptor and text are all template arguments, so each instance is an ordinary function
// of one HWND and can stand in the table without a wrapper. The text defaults to null for controls
// that are filled in some other way.
template <class T, class TDesc, const wchar_t* text = nullptr>
std::shared_ptr<void> MakeByDesc(HWND hForm)
{
    T* p = new T;
    TDesc desc = HiddenDesc<TDesc>(hForm, WS_CHILD, 120, 60);
    desc.lpszText = text;
    p->Create(&desc);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeWinControl(HWND hForm)
{
    CVyWinControl* p = new CVyWinControl;
    WND_CREATE wc = HiddenDesc<WND_CREATE>(hForm, WS_CHILD, 100, 60);
    // A class name of its own with the system's default procedure, and no superclass, so this row
    // measures the base class without any system control's share.
    wc.lpszClassName = L"vy_wc_census_control";
    wc.lpfnWndProc = ::DefWindowProcW;
    p->Create(&wc);
    return OwnWindow(p);
}

std::shared_ptr<void> MakePanel(HWND hForm)
{
    CVyPanel* p = new CVyPanel;
    // A system colour brush belongs to the system and must not be deleted, so it adds nothing to
    // the GDI count.
    p->Create(hForm, 0, 0, 100, 80, ::GetSysColorBrush(COLOR_WINDOW), 0);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeColourPanel(HWND hForm)
{
    CVyPanel* p = new CVyPanel;
    // Passes a colour where MakePanel passes a brush; the cast to DWORD keeps the call on that
    // overload.
    p->Create(hForm, 0, 0, 100, 80, static_cast<DWORD>(RGB(10, 20, 30)), 0);
    return OwnWindow(p);
}

// The pages are members, so they are freed together with the panel and need no owner of their own.
// C++ destroys them before the base class's destructor runs.
struct PagedPanel : CVyMultiPanel {
    CVyPanel first;
    CVyPanel second;
};

std::shared_ptr<void> MakeMultiPanel(HWND hForm)
{
    PagedPanel* p = new PagedPanel;
    p->Create(hForm, 0, 0, 200, 100, ::GetSysColorBrush(COLOR_BTNFACE), 0);
    p->Init();
    p->AddPanel(&p->first);
    p->AddPanel(&p->second);
    // Two selections in a row, so that the panel also has to switch away from a page and not only
    // show the first one.
    p->SelectPanel(&p->first);
    p->SelectPanel(&p->second);
    return OwnWindow(p);
}

// Members are destroyed in reverse order, so the bar goes before the two panes its descriptor
// pointed to. Keep it declared last.
struct SplitPanes : CVyPanel {
    CVyPanel left;
    CVyPanel right;
    CVySplitter bar;
};

std::shared_ptr<void> MakeSplitter(HWND hForm)
{
    SplitPanes* p = new SplitPanes;
    HBRUSH hBrush = ::GetSysColorBrush(COLOR_WINDOW);
    p->Create(hForm, 0, 0, 300, 200, hBrush, 0);
    // The panes fill the 300 wide parent around a gap of 3 for the bar: 100 + 3 + 197. Both must
    // have their windows before the bar is created between them.
    p->left.Create(p->m_hWnd, 0, 0, 100, 200, hBrush, 0);
    p->right.Create(p->m_hWnd, 103, 0, 197, 200, hBrush, 0);
    SPLITTER_CREATE sc;
    sc.hParent = p->m_hWnd;
    sc.pPane1 = &p->left;
    sc.pPane2 = &p->right;
    p->bar.Create(&sc);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeButton(HWND hForm)
{
    CVyButton* p = new CVyButton;
    p->Create(5, 5, 70, L"Plain", hForm);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeCheckBox(HWND hForm)
{
    CVyCheckBox* p = new CVyCheckBox;
    p->Create(hForm, 5, 5, L"Check", 0);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeRadioButton(HWND hForm)
{
    CVyRadioButton* p = new CVyRadioButton;
    p->Create(hForm, 5, 5, L"Radio", 0);
    return OwnWindow(p);
}

std::shared_ptr<void> MakePushButton(HWND hForm)
{
    CVyPushButton* p = new CVyPushButton;
    p->Create(hForm, 5, 5, 70, L"Push");
    return OwnWindow(p);
}

std::shared_ptr<void> MakeGroupBox(HWND hForm)
{
    CVyGroupBox* p = new CVyGroupBox;
    p->Create(hForm, 5, 5, 100, 60, L"Group");
    return OwnWindow(p);
}

std::shared_ptr<void> MakeIconButton(HWND hForm)
{
    CVyIconButton* p = new CVyIconButton;
    p->Create(hForm, 5, 5, kIconId, kCopyId);
    // Sets an image a second time, so that the path which replaces an icon is measured as well as
    // the one that loads it. GiveTwoImages repeats this on a bare system button.
    p->SetImage(kIconId);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeStatic(HWND hForm)
{
    CVyStatic* p = new CVyStatic;
    p->Create(hForm, 5, 5, L"Label", 0);
    p->SetTextColor(RGB(200, 0, 0));
    // Changing the text after creation is the step that ChangeTextInAFont repeats on a bare system
    // static. The cast is there because SetText takes a pointer to non-const characters.
    p->SetText(const_cast<wchar_t*>(L"Other"));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeIconStatic(HWND hForm)
{
    CVyIconStatic* p = new CVyIconStatic;
    p->Create(hForm, kIconId, 5, 5, 16, 16);
    // Replaces the icon given at creation, so the first one must be released while the window is
    // still alive.
    p->SetIcon(kIconId, 16, 16);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeLinkStatic(HWND hForm)
{
    CVyLinkStatic* p = new CVyLinkStatic;
    p->Create(hForm, 5, 5, 100, L"http://localhost/", L"Link", TRUE);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeEdit(HWND hForm)
{
    CVyEdit* p = new CVyEdit;
    p->Create(hForm, 5, 5, 100, 20, WS_BORDER | ES_AUTOHSCROLL, 0);
    p->SetText(const_cast<wchar_t*>(L"text"));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeReadOnlyEdit(HWND hForm)
{
    CVyEdit* p = new CVyEdit;
    p->Create(hForm, 5, 5, 100, 20, ES_READONLY, 0);
    p->SetText(const_cast<wchar_t*>(L"read only"));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeRichEdit(HWND hForm)
{
    CVyRichEdit* p = new CVyRichEdit;
    RICHEDIT_CREATE rc = HiddenDesc<RICHEDIT_CREATE>(hForm, WS_CHILD | ES_MULTILINE, 200, 100);
    p->Create(&rc);
    // Build runs on the created window and before the text is set.
    p->Build();
    p->SetText(const_cast<wchar_t*>(L"rich"));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeComboBox(HWND hForm)
{
    CVyComboBox* p = new CVyComboBox;
    p->Create(hForm, 5, 5, 120, 100);
    p->AddString(const_cast<wchar_t*>(L"one"));
    p->AddString(const_cast<wchar_t*>(L"two"));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeListBox(HWND hForm)
{
    CVyListBox* p = new CVyListBox;
    p->Create(hForm, 5, 5, 120, 100, 0);
    p->AddString(const_cast<wchar_t*>(L"one"));
    p->AddString(const_cast<wchar_t*>(L"two"));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeProgressbar(HWND hForm)
{
    CVyProgressbar* p = new CVyProgressbar;
    p->Create(hForm, 5, 5, 120, 16, 0);
    p->SetRange(0, 10);
    p->SetPos(5);
    p->SetBarColor(RGB(0, 128, 0));
    return OwnWindow(p);
}

std::shared_ptr<void> MakeTrackbar(HWND hForm)
{
    CVyTrackbar* p = new CVyTrackbar;
    p->Create(hForm, 5, 5, 120, 24, 0);
    p->SetRange(0, 10, FALSE);
    p->SetPos(3, FALSE);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeTabCtrl(HWND hForm)
{
    auto owner = MakeByDesc<CVyTabCtrl, TABCTRL_CREATE>(hForm);
    // The shared pointer holds a void pointer, so the cast must name the same class that
    // MakeByDesc was given; another class would compile but be undefined.
    HWND hTabs = static_cast<CVyTabCtrl*>(owner.get())->m_hWnd;
    TCITEMW item = {};
    // Only the fields named in the mask are read. The control copies the text, so one local item
    // can be inserted twice.
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Tab");
    ::SendMessageW(hTabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ::SendMessageW(hTabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
    return owner;
}

std::shared_ptr<void> MakeHeader(HWND hForm)
{
    auto owner = MakeByDesc<CVyHeader, HEADER_CREATE>(hForm);
    HDITEMW item = {};
    // The mask makes the header read cxy as the column's width.
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 50;
    item.pszText = const_cast<wchar_t*>(L"Column");
    ::SendMessageW(static_cast<CVyHeader*>(owner.get())->m_hWnd, HDM_INSERTITEMW, 0,
                   reinterpret_cast<LPARAM>(&item));
    return owner;
}

std::shared_ptr<void> MakeMonthCal(HWND hForm)
{
    CVyMonthCal* p = new CVyMonthCal;
    WND_CREATE wc = HiddenDesc<WND_CREATE>(hForm, WS_CHILD, 250, 200);
    // The superclass names the system's calendar, on which the library's own class is built; the
    // plain base class is enough to wrap it.
    wc.lpszSuperClass = MONTHCAL_CLASSW;
    wc.lpszClassName = L"vy_wc_monthcal";
    p->Create(&wc);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeTooltip(HWND hForm)
{
    CVyTooltip* p = new CVyTooltip;
    TOOLTIP_CREATE tc;
    tc.hParent = hForm;
    p->Create(&tc);
    p->AddIS(kCopyId, kCopyId);
    p->AddIS(kCutId, kCutId);
    TOOLINFOW ti = {};
    // The shorter size leaves out the structure's last field. Common controls 5 refuses a tool
    // given with the full size, and this table is also run under that version.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_IDISHWND makes uId a window handle, which is why the form's handle is stored there.
    // TTF_SUBCLASS lets the tooltip watch that window's mouse messages without the host relaying
    // them.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hForm;
    ti.uId = reinterpret_cast<UINT_PTR>(hForm);
    ti.lpszText = const_cast<wchar_t*>(L"tip");
    p->AddTool(&ti);
    return OwnWindow(p);
}

std::shared_ptr<void> MakeToolbarBuilt(HWND hForm, int nBuilds)
{
    CVyToolbar* p = new CVyToolbar;
    TOOLBAR_CREATE tc;
    tc.hParent = hForm;
    p->Create(&tc);
    // With 2 builds the second one meets what the first set up, and anything it fails to release
    // shows in the count. Buttons are added only afterwards, once per toolbar.
    for (int i = 0; i < nBuilds; ++i)
        p->Build();
    p->AddButton(kIconId, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    p->AddSeparator();
    p->AddButton(kIconId, kCutId, TBSTATE_ENABLED, TBSTYLE_CHECK);
    p->CheckButton(kCutId);
    return OwnWindow(p);
}

void FillRows(CVyListView& view)
{
    view.InsertColumn(CVyString(L"Name"), 100, LVCFMT_LEFT);
    view.InsertColumn(CVyString(L"Value"), 80, LVCFMT_LEFT);
    for (int i = 0; i < 3; ++i) {
        view.InsertItem(L"row");
        // The call names a column but no row, so it has to follow its own InsertItem. Column 0
        // already has its text from that call.
        view.SetCurrentItemText(1, L"value");
    }
}

std::shared_ptr<void> MakeListView(HWND hForm)
{
    CVyListView* p = new CVyListView;
    p->Create(hForm, 0, 0, 200, 120);
    p->Build();
    FillRows(*p);
    // The second Build runs on a view that already has columns and rows, as when a host rebuilds a
    // filled list.
    p->Build();
    return OwnWindow(p);
}

std::shared_ptr<void> MakeDataListView(HWND hForm)
{
    CVyDataListView* p = new CVyDataListView;
    p->Create(hForm, 0, 0, 200, 120, 0, 0, TRUE);
    p->Build();
    FillRows(*p);
    p->Build();
    return OwnWindow(p);
}

std::shared_ptr<void> MakeTreeView(HWND hForm)
{
    CVyTreeView* p = new CVyTreeView;
    TREEVIEW_CREATE tc = HiddenDesc<TREEVIEW_CREATE>(hForm, WS_CHILD | TVS_HASLINES, 200, 120);
    p->Create(&tc);
    p->Build();
    // The children need the root's handle, so it is inserted first. The handle is not used again
    // after the second Build.
    HTREEITEM hRoot = p->InsertRoot(0, L"root");
    p->InsertItem(hRoot, 0, L"child");
    p->InsertItem(hRoot, 0, L"other");
    p->Build();
    return OwnWindow(p);
}

// Wine's month calendar makes a bold copy of every font it is given and never deletes the last one:
// a plain MONTHCAL_CLASSW window sent WM_SETFONT leaks one GDI object as well.
const char* const kMonthCalFontLeak =
    vytest::OnWine() ? "Wine's month calendar leaks the bold font it derives from WM_SETFONT" : nullptr;

// Under Wine's common controls 6 two system controls keep memory the library cannot reach: a button
// keeps a copy of every image it was given but the last, and a static in a set font keeps a few heap
// bytes each time its text changes. A plain system control is measured first; the library's row runs
// wherever that one keeps nothing (under common controls 5, see the controls_cc5 run, and on Windows).
template <class TStep>
long long SystemControlKeeps(const wchar_t* className, DWORD style, TStep step, bool countGdi)
{
    const int kProbeCycles = 8;
    // Counts GDI objects or busy heap bytes, depending on what the system control is suspected of
    // keeping.
    auto count = [countGdi]() {
        return countGdi ? static_cast<long long>(vytest::GdiObjectCount()) : vytest::census::BusyHeapBytes();
    };
    auto cycle = [&]() {
        // A message-only parent lets the probe run without a form, which it needs because it is
        // called while the file's constants are being initialised, before any test has started.
        HWND hWnd = ::CreateWindowExW(0, className, L"Label", style, 0, 0, 30, 30, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
        step(hWnd);
        ::DestroyWindow(hWnd);
    };
    // A first cycle outside the measurement takes up whatever the system allocates once per class
    // or process.
    cycle();
    const long long before = count();
    for (int i = 0; i < kProbeCycles; ++i)
        cycle();
    // What 8 cycles left behind: 2 objects kept per cycle give 16. The result can fall below zero
    // if older memory is released meanwhile, so callers ask for more than 0 and not for a
    // difference.
    return count() - before;
}

void GiveTwoImages(HWND hButton)
{
    HMODULE hLib = ::GetModuleHandleW(L"vyclass.dll");
    for (int i = 0; i < 2; ++i) {
        // Loaded without LR_SHARED, so each pass gets an icon of its own that has to be destroyed
        // here.
        HANDLE hIcon = ::LoadImageW(hLib, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 16, 16, 0);
        // Returns the image set before: none on the first pass, the first icon on the second. The
        // last icon is fetched and destroyed after the loop, so whatever still counts is the
        // control's own copies.
        LRESULT former = ::SendMessageW(hButton, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
        ::DestroyIcon(reinterpret_cast<HICON>(former));
    }
    ::DestroyIcon(reinterpret_cast<HICON>(::SendMessageW(hButton, BM_GETIMAGE, IMAGE_ICON, 0)));
}

// The font is set before the text, since the bytes are kept only by a static in a set font. A
// stock font needs no deleting, so it adds nothing itself.
void ChangeTextInAFont(HWND hStatic)
{
    ::SendMessageW(hStatic, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ::SetWindowTextW(hStatic, L"Other");
}

// Decided once at start-up by measuring: a text if the bare button kept anything, null if it kept
// nothing, and then the library's row is held to the full check.
const char* const kIconButtonSecondImageLeak =
    SystemControlKeeps(L"Button", BS_ICON, GiveTwoImages, true) > 0
        ? "the system button keeps a copy of each image replaced (2 GDI objects)"
        : nullptr;
// Measures heap bytes, unlike the button's probe. Both rows of static controls share this reason.
const char* const kStaticTextLeak =
    SystemControlKeeps(L"Static", 0, ChangeTextInAFont, false) > 0
        ? "the system static in a set font keeps heap bytes when its text changes"
        : nullptr;

// The last field is null for a row that must come out even. The toolbar rows use lambdas because
// their maker takes a second argument, the number of builds, which a row has no place for.
const CensusRow kRows[] = {
    {"WinControl", MakeWinControl, kCycles, nullptr},
    {"Panel", MakePanel, kCycles, nullptr},
    {"ColourPanel", MakeColourPanel, kCycles, nullptr},
    {"MultiPanel", MakeMultiPanel, kCycles, nullptr},
    {"Splitter", MakeSplitter, kCycles, nullptr},
    {"Button", MakeButton, kCycles, nullptr},
    {"CheckBox", MakeCheckBox, kCycles, nullptr},
    {"RadioButton", MakeRadioButton, kCycles, nullptr},
    {"PushButton", MakePushButton, kCycles, nullptr},
    {"GroupBox", MakeGroupBox, kCycles, nullptr},
    {"IconButton", MakeIconButton, kCycles, kIconButtonSecondImageLeak},
    {"Static", MakeStatic, kCycles, kStaticTextLeak},
    {"IconStatic", MakeIconStatic, kCycles, nullptr},
    {"LinkStatic", MakeLinkStatic, kCycles, kStaticTextLeak},
    {"Edit", MakeEdit, kCycles, nullptr},
    {"ReadOnlyEdit", MakeReadOnlyEdit, kCycles, nullptr},
    {"CurEdit", MakeByDesc<CVyCurEdit, EDIT_CREATE, kAmountText>, kCycles, nullptr},
    {"DateEdit", MakeByDesc<CVyDateEdit, EDIT_CREATE, kDateText>, kCycles, nullptr},
    {"RichEdit", MakeRichEdit, kCycles, nullptr},
    {"ComboBox", MakeComboBox, kCycles, nullptr},
    {"ListBox", MakeListBox, kCycles, nullptr},
    {"Statusbar", MakeByDesc<CVyStatusbar, STATUSBAR_CREATE, kStatusText>, kCycles, nullptr},
    {"TabCtrl", MakeTabCtrl, kCycles, nullptr},
    {"Header", MakeHeader, kCycles, nullptr},
    {"Progressbar", MakeProgressbar, kCycles, nullptr},
    {"Trackbar", MakeTrackbar, kCycles, nullptr},
    {"MonthCal", MakeMonthCal, kCycles, kMonthCalFontLeak},
    {"Tooltip", MakeTooltip, kCycles, nullptr},
    {"Toolbar", [](HWND h) { return MakeToolbarBuilt(h, 1); }, kCycles, nullptr},
    {"ToolbarRebuilt", [](HWND h) { return MakeToolbarBuilt(h, 2); }, kCycles, nullptr},
    {"ListView", MakeListView, kCycles, nullptr},
    {"DataListView", MakeDataListView, kCycles, nullptr},
    {"TreeView", MakeTreeView, kCycles, nullptr},
};

// Hands the rows to the census together with the live form on which the controls are made.
CENSUS_TABLE(kRows, vytest::LiveForm);

}
