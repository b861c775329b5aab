#include "wnd.h"

#include "../core/internal/modulewalk.h"
#include "../core/module.h"
#include "../system/internal/langtext.h"
#include "../system/lang.h"
#include "../system/report.h"
#include "dpi.h"
#include "focus.h"
#include "internal/dpifont.h"
#include "wndindex.h"

#include <cstddef>
#include <new>

CVyLinkList CVyWnd::m_OHMap;

namespace {

// Commands and the scroll messages of child controls go on to the parent; scroll messages with
// lParam 0 come from the window's own scroll bars: not the parent's business.
bool IsLiftedToParent(UINT msg, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        return true;
    return (msg == WM_HSCROLL || msg == WM_VSCROLL) && lParam;
}

const int kClassNameChars = 259;    // terminator included

// The map and this index change together only in AddRecord and RemoveRecord. Neither moves the
// map's cursor, which belongs to whoever walks the map (a host may walk it while windows come and
// go); on the record removed, the cursor moves on as Remove moves it.
WndIndex g_OHIndex;

// A map emptied behind the index's back (by a host, or as the library unloads) answers nothing,
// and the index starts again with its next record.
LINKLIST_NODE* FindNode(HWND hWnd)
{
    return CVyWnd::m_OHMap.m_pHead ? g_OHIndex.Find(hWnd) : nullptr;
}

// False, with map and index unchanged, when either cannot grow.
bool AddRecord(const WND_OH& rec)
{
    CVyLinkList& map = CVyWnd::m_OHMap;
    if (!map.m_pHead)
        g_OHIndex.Clear();
    LINKLIST_NODE* pWalk = map.m_pCursor;
    try {
        g_OHIndex.Reserve();
        map.AddTail(&rec, sizeof(rec));
    } catch (const std::bad_alloc&) {
        return false;
    }
    map.m_pCursor = pWalk;
    g_OHIndex.Add(rec.hWnd, map.m_pTail);
    return true;
}

void RemoveRecord(LINKLIST_NODE* pNode)
{
    CVyLinkList& map = CVyWnd::m_OHMap;
    g_OHIndex.Remove(static_cast<WND_OH*>(pNode->pData)->hWnd);
    LINKLIST_NODE* pWalk = map.m_pCursor;
    map.m_pCursor = pNode;
    map.Remove();
    if (pWalk != pNode)
        map.m_pCursor = pWalk;
}

// A copy holds the same handle but is not the record's object.
LINKLIST_NODE* OwnNode(const CVyWnd& wnd)
{
    LINKLIST_NODE* pNode = FindNode(wnd.m_hWnd);
    return pNode && static_cast<WND_OH*>(pNode->pData)->pWnd == &wnd ? pNode : nullptr;
}

// Hidden or disabled while it had the focus, the window hands it on: the system gives it to no one
// or to the parent, and the user's next key and Tab would find nothing to act on.
LRESULT LoseFocus(CVyWnd& wnd, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = wnd.m_hWnd;
    LRESULT lr = wnd.DefWndProc(WM_KILLFOCUS, wParam, lParam);
    HandFocusOn(hWnd, reinterpret_cast<HWND>(wParam));
    return lr;
}

}

WND_CREATE::WND_CREATE()
{
    Clear();
}

void WND_CREATE::Clear()
{
    *static_cast<WNDCLASSEXW*>(this) = WNDCLASSEXW();
    cbSize = sizeof(WNDCLASSEXW);
    lpfnWndProc = ::DefWindowProcW;
    hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    lpszSuperClass = nullptr;
    hParent = nullptr;
    hMain = nullptr;
    hFont = nullptr;
    hMenu = nullptr;
    x = y = cx = cy = 0;
    dwStyle = dwExStyle = 0;
    lpszText = nullptr;
    nCmdShow = SW_SHOW;
}

CVyWnd::CVyWnd()
    : m_pfnSuper(nullptr), m_hInst(nullptr), m_hWnd(nullptr), m_hMain(nullptr), m_hParent(nullptr),
      m_hFont(nullptr)
{
    InitDataMember();
}

// A still-bound object leaves the map here, so that the window's next message cannot reach freed
// memory; the window itself and its font stay, as the host destroys windows.
CVyWnd::~CVyWnd()
{
    if (FindOwnRecord())
        Detach();
}

void CVyWnd::InitDataMember()
{
    m_pfnSuper = ::DefWindowProcW;
}

// A second window would leave the first one's record behind the object and take over its font.
HWND CVyWnd::Create(void* pDesc)
{
    WND_CREATE* pwc = static_cast<WND_CREATE*>(pDesc);
    if (!pwc || FindOwnRecord())
        return nullptr;
    TakeOrigin(pwc);
    if (!::FindAtomW(pwc->lpszClassName) && !RegWndCls(pwc))
        return nullptr;
    HFONT hNewFont = MakeWindowFont(ChooseFace(pwc));

    HWND hWnd = ::CreateWindowExW(pwc->dwExStyle, pwc->lpszClassName, pwc->lpszText, pwc->dwStyle,
                                  pwc->x, pwc->y, pwc->cx, pwc->cy, pwc->hParent, pwc->hMenu, m_hInst,
                                  nullptr);
    if (!hWnd || !BindCreated(hWnd)) {
        ::DeleteObject(hNewFont);
        return nullptr;
    }

    m_hFont = hNewFont;
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    m_dcPaint.SethWnd(m_hWnd);
    m_dcMem.SethWnd(m_hWnd);
    m_Menu.SethWnd(m_hWnd);
    ::ShowWindow(m_hWnd, pwc->nCmdShow);
    return m_hWnd;
}

void CVyWnd::Build()
{
}

void CVyWnd::ChangeLang()
{
}

void CVyWnd::ChildKillFocusAlert(void*)
{
}

LRESULT CVyWnd::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lr = ReflectMessageFromChild(msg, wParam, lParam);
    if (lr)
        return lr;
    // The parent may destroy this window, and delete this object, from the message lifted to it.
    HWND hSelf = m_hWnd;
    LiftMessageToParent(msg, wParam, lParam);
    if (IsLiftedToParent(msg, lParam) && FromHandle(hSelf) != this)
        return 0;

    switch (msg) {
    case WM_NULL:
        return 0;
    case WM_DESTROY:
        return OnDestroy(wParam, lParam);
    case WM_SIZE:
        return OnSize(wParam, lParam);
    case WM_PAINT:
        return OnPaint(wParam, lParam);
    case WM_GETFONT:
        return OnGetFont(wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(wParam, lParam);
    case WM_KILLFOCUS:
        return LoseFocus(*this, wParam, lParam);
    }
    return DefWndProc(msg, wParam, lParam);
}

// A class that exists already (registered by this or another module) counts as registered;
// any other failure is not remembered, so a later Create tries again.
int CVyWnd::RegWndCls(void* pDesc)
{
    WND_CREATE* pwc = static_cast<WND_CREATE*>(pDesc);
    if (!pwc || !pwc->lpszClassName)
        return 0;

    HINSTANCE hInst = pwc->hInstance;
    const wchar_t* pszClass = pwc->lpszClassName;
    if (pwc->lpszSuperClass) {
        WNDCLASSEXW& wc = *pwc;
        wc = WNDCLASSEXW();
        wc.cbSize = sizeof(WNDCLASSEXW);
        BOOL bFound = ::GetClassInfoExW(nullptr, pwc->lpszSuperClass, &wc);
        pwc->lpszClassName = pszClass;
        pwc->hInstance = hInst;
        if (!bFound)
            return 0;
    }

    pwc->style |= CS_GLOBALCLASS;
    ATOM atom = ::RegisterClassExW(pwc);
    if (!atom && ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        WNDCLASSEXW wcExisting = WNDCLASSEXW();
        wcExisting.cbSize = sizeof(WNDCLASSEXW);
        atom = static_cast<ATOM>(::GetClassInfoExW(hInst, pszClass, &wcExisting));
    }
    if (atom)
        ::AddAtomW(pszClass);
    pwc->hInstance = hInst;
    return atom;
}

// A bound object keeps its window: a second record would outlive the object that owns it.
int CVyWnd::Attach(HWND hWnd)
{
    if (!hWnd || FromHandle(hWnd) || FindOwnRecord())
        return 0;
    if (!AddRecord(WND_OH(this, hWnd))) {
        ::PostQuitMessage(0);
        return 0;
    }
    m_hWnd = hWnd;
    return 1;
}

// Puts the window's own procedure back, so that WM_NCDESTROY reaches the class procedure and
// system controls free what they hold.
HWND CVyWnd::Detach()
{
    LINKLIST_NODE* pNode = OwnNode(*this);
    if (!pNode)
        return nullptr;
    RemoveRecord(pNode);
    RestoreClassProc();
    HWND hFormer = m_hWnd;
    m_hWnd = nullptr;
    return hFormer;
}

CVyWnd* CVyWnd::FromHandle(HWND hWnd)
{
    LINKLIST_NODE* pNode = FindNode(hWnd);
    return pNode ? static_cast<WND_OH*>(pNode->pData)->pWnd : nullptr;
}

CVyWnd::operator HWND() const
{
    return m_hWnd;
}

LONG_PTR CVyWnd::SetSuperWndProc()
{
    if (!m_hWnd)
        return 0;
    return ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SuperWndProcBus));
}

WNDPROC CVyWnd::GetWndProc()
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
}

// A window whose object let go while a procedure installed over ours stayed (a tooltip's subclass)
// still gets here: its class procedure takes over, so a system control sees WM_NCDESTROY and frees
// what it holds, as it does where our procedure could be taken out.
LRESULT CALLBACK CVyWnd::SuperWndProcBus(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return 0;
    CVyWnd* pWnd = FromHandle(hWnd);
    if (pWnd && pWnd->m_hWnd)
        return pWnd->WndProc(msg, wParam, lParam);
    WNDPROC pfnClass = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(hWnd, GCLP_WNDPROC));
    if (!pfnClass || pfnClass == SuperWndProcBus)
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    return ::CallWindowProcW(pfnClass, hWnd, msg, wParam, lParam);
}

// A class whose own procedure is the shared one would otherwise call itself for ever.
LRESULT CVyWnd::DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    if (!m_pfnSuper || m_pfnSuper == SuperWndProcBus)
        return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, msg, wParam, lParam);
}

LRESULT CVyWnd::ReflectMessageFromChild(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hFrom;
    if (msg == WM_NOTIFY)
        hFrom = GetHwndFromNotiCode(lParam);
    else if (msg == WM_CTLCOLORSTATIC)
        hFrom = reinterpret_cast<HWND>(lParam);
    else
        return 0;

    CVyWnd* pSender = FromHandle(hFrom);
    if (!pSender || pSender == this || !QualifiesAsSender(pSender))
        return 0;
    return pSender->WndProc(msg, wParam, lParam);
}

LRESULT CVyWnd::LiftMessageToParent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiftedToParent(msg, lParam))
        return 0;
    CVyWnd* pParent = FromHandle(m_hParent);
    if (!pParent || pParent == this)
        return 0;
    return pParent->WndProc(msg, wParam, lParam);
}

HWND CVyWnd::GetHwndFromNotiCode(LPARAM lParam)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    return pHdr ? pHdr->hwndFrom : nullptr;
}

LRESULT CVyWnd::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, msg, wParam, lParam);
}

LRESULT CVyWnd::OnDestroy(WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    if (::IsWindow(m_hWnd))
        DefWndProc(WM_DESTROY, wParam, lParam);
    if (m_hWnd == m_hMain && !m_hParent)
        ::PostQuitMessage(0);
    Detach();
    // The back buffer holds the window's font selected: free the buffer first, or the font stays.
    if (m_dcMem.m_bOwnsDC)
        m_dcMem.DeleteDC();
    ReleaseFont();
    return 0;
}

LRESULT CVyWnd::OnSize(WPARAM wParam, LPARAM lParam)
{
    return DefWndProc(WM_SIZE, wParam, lParam);
}

LRESULT CVyWnd::OnPaint(WPARAM wParam, LPARAM lParam)
{
    if (m_dcMem.m_hDC && m_dcMem.m_bOwnsDC) {
        m_dcPaint.BeginPaint();
        m_dcMem.BitBlt(&m_dcPaint, 0, SRCCOPY);
        m_dcPaint.EndPaint();
    }
    return DefWndProc(WM_PAINT, wParam, lParam);
}

LRESULT CVyWnd::OnGetFont(WPARAM wParam, LPARAM lParam)
{
    LRESULT lr = DefWndProc(WM_GETFONT, wParam, lParam);
    return lr ? lr : reinterpret_cast<LRESULT>(m_hFont);
}

LRESULT CVyWnd::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    return DefWndProc(WM_MOUSEMOVE, wParam, lParam);
}

void CVyWnd::SetText(const wchar_t* pszText)
{
    ::SetWindowTextW(m_hWnd, pszText);
}

void CVyWnd::SetText(UINT nTextId)
{
    ::SetWindowTextW(m_hWnd, vylang::Text(nTextId));
}

// The request goes through the object's own WndProc, so a derived class can supply the text; the
// count passed is the buffer's capacity, so a text that grew meanwhile is cut.
CVyString CVyWnd::GetText()
{
    CVyString text;
    LRESULT nLength = TextLength();
    text.New(nLength > 0 ? static_cast<int>(nLength) : 0);
    text.SetAt(0, L'\0');
    WndProc(WM_GETTEXT, static_cast<WPARAM>(text.GetSize()),
            reinterpret_cast<LPARAM>(text.GetBuffer()));
    return text;
}

LRESULT CVyWnd::TextLength()
{
    return SendMessageW(WM_GETTEXTLENGTH, 0, 0);
}

CVyString CVyWnd::GetClassNameW()
{
    wchar_t szClass[kClassNameChars] = L"";
    if (m_hWnd)
        ::GetClassNameW(m_hWnd, szClass, kClassNameChars);
    szClass[kClassNameChars - 1] = L'\0';
    return CVyString(szClass);
}

UINT CVyWnd::GetID()
{
    return static_cast<UINT>(::GetWindowLongPtrW(m_hWnd, GWLP_ID));
}

bool CVyWnd::SetID(UINT nId)
{
    ::SetLastError(0);
    LONG_PTR prev = ::SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nId));
    DWORD dwError = ::GetLastError();
    if (prev || !dwError)
        return true;
    vy_ReportError(L"cannot set WndID\r\r ErrCode=%d\r IDPrev=%d\r ID=%d", dwError, 0, nId);
    return false;
}

HINSTANCE CVyWnd::GetInst()
{
    return GetInst(m_hWnd);
}

HINSTANCE CVyWnd::GetInst(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hWnd, GWLP_HINSTANCE));
}

HFONT CVyWnd::GetFont(HWND hWnd)
{
    HWND hTarget = hWnd ? hWnd : m_hWnd;
    if (!hTarget)
        return nullptr;
    return reinterpret_cast<HFONT>(::SendMessageW(hTarget, WM_GETFONT, 0, 0));
}

// A menu that cannot be loaded leaves the current one attached.
HMENU CVyWnd::SetMenu(const wchar_t* pszMenuName)
{
    HMENU hMenu = ::LoadMenuW(m_hInst, pszMenuName);
    if (hMenu)
        ::SetMenu(m_hWnd, hMenu);
    return hMenu;
}

ULONG_PTR CVyWnd::SetClassBrush(HBRUSH hBrush)
{
    return ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(hBrush));
}

// A numeric id names a resource, never a file: LR_LOADFROMFILE would read the id as a path.
void* CVyWnd::LoadImageW(UINT nId, UINT nType, int cx, int cy, UINT fuLoad)
{
    fuLoad &= ~static_cast<UINT>(LR_LOADFROMFILE);
    return vymodule::FindInModules(
        [&](HINSTANCE hInst) { return ::LoadImageW(hInst, MAKEINTRESOURCEW(LOWORD(nId)), nType, cx, cy, fuLoad); });
}

HICON CVyWnd::LoadIconW(UINT nId, int cx, int cy, UINT fuLoad)
{
    return static_cast<HICON>(LoadImageW(nId, IMAGE_ICON, cx, cy, fuLoad));
}

HICON CVyWnd::GetIcon(UINT nType)
{
    return reinterpret_cast<HICON>(SendMessageW(WM_GETICON, nType, 0));
}

// Non-zero when the icon was found and sent: the former icon is null the first time, which says
// nothing about success.
int CVyWnd::SetIcon(UINT nId)
{
    HICON hIcon = LoadIconW(nId, 0, 0, 0);
    if (!hIcon)
        return 0;
    SendMessageW(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    return 1;
}

HICON CVyWnd::SetCursor(const wchar_t* pszSystemCursor)
{
    HCURSOR hCursor = ::LoadCursorW(nullptr, pszSystemCursor);
    if (!hCursor)
        return nullptr;
    return ::SetCursor(hCursor);
}

HICON CVyWnd::SetCursor(unsigned short nCursorId)
{
    HCURSOR hCursor =
        vymodule::FindInModules([&](HINSTANCE hInst) { return ::LoadCursorW(hInst, MAKEINTRESOURCEW(nCursorId)); });
    if (hCursor)
        ::SetCursor(hCursor);
    return hCursor;
}

int CVyWnd::FindOwnRecord()
{
    return OwnNode(*this) ? 1 : 0;
}

// Only a stale record of a window that died bound can hold a fresh handle: that window goes again.
// A window that cannot be subclassed stays bound, and its messages reach its class procedure.
bool CVyWnd::BindCreated(HWND hWnd)
{
    if (!Attach(hWnd)) {
        ::DestroyWindow(hWnd);
        return false;
    }
    m_pfnSuper = GetWndProc();
    SetSuperWndProc();
    return GetWndProc() == SuperWndProcBus;
}

// A child takes its module and main window from its parent; a top-level window without a
// module takes that of its main window.
void CVyWnd::TakeOrigin(WND_CREATE* pwc)
{
    if (pwc->hParent) {
        pwc->hInstance = GetInst(pwc->hParent);
        pwc->hMain = GetMainOf(pwc->hParent);
    } else if (!pwc->hInstance) {
        pwc->hInstance = GetInst(pwc->hMain);
    }
    m_hInst = pwc->hInstance;
    m_hParent = pwc->hParent;
    m_hMain = pwc->hMain;
    if (!m_hMain && m_hParent)
        m_hMain = GetMainOf(m_hParent);
}

HFONT CVyWnd::ChooseFace(const WND_CREATE* pwc)
{
    if (pwc->hFont)
        return pwc->hFont;
    if (pwc->hParent)
        return GetFont(pwc->hParent);
    if (m_hMain)
        return GetFont(m_hMain);
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

bool CVyWnd::QualifiesAsSender(CVyWnd* pSender)
{
    if (IsParentOf(pSender->m_hWnd))
        return true;
    if (m_hMain && ::GetParent(pSender->m_hWnd) == m_hMain)
        return IsParentOf(pSender->m_hParent) || (m_hWnd && pSender->m_hParent == m_hWnd);
    return m_hWnd && pSender->m_hParent == m_hWnd;
}

// The face of hFace at 9 points for the main window's resolution (the screen's without one).
HFONT CVyWnd::MakeWindowFont(HFONT hFace)
{
    return VyMakeWindowFontForDpi(hFace, vy_GetWindowDpi(m_hMain));
}

void CVyWnd::ReleaseFont()
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
    m_hFont = nullptr;
}

// Only our own subclassing is undone: a procedure installed over ours stays in place.
void CVyWnd::RestoreClassProc()
{
    if (!m_pfnSuper || m_pfnSuper == SuperWndProcBus || !::IsWindow(m_hWnd))
        return;
    if (GetWndProc() != SuperWndProcBus)
        return;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
}
