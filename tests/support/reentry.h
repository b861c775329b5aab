// Re-entry checks: a parent that destroys a control, and deletes its object too, from inside each
// notification the control sends for one user action. Faults are caught by a vectored handler
// (Wine's window-procedure wrapper swallows them), deleted objects are poisoned and kept, and a
// message that reaches one of them afterwards is recorded.
#ifndef VYCLASS_TESTS_SUPPORT_REENTRY_H
#define VYCLASS_TESTS_SUPPORT_REENTRY_H

#include "support/formtest.h"
#include "support/keyform.h"
#include "support/ownedwindows.h"
#include "window/app.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vytest {

const UINT kReentryId = 0x5E1;

// Counts the access violations and other hardware faults raised on any thread while alive. Faults
// inside the system's own controls (a system control destroyed inside its own notification that
// goes on with its freed state) are the platform's, counted apart: the library cannot mend them.
class FaultWatch {
public:
    FaultWatch() : m_hHandler(::AddVectoredExceptionHandler(1, HandlerBus)) { Reset(); }
    ~FaultWatch() { ::RemoveVectoredExceptionHandler(m_hHandler); }
    FaultWatch(const FaultWatch&) = delete;
    FaultWatch& operator=(const FaultWatch&) = delete;

    static long& Count()
    {
        static long n = 0;
        return n;
    }

    // The module the first fault was raised in, for the failure message.
    static std::string& Where()
    {
        static std::string where;
        return where;
    }

    static long& PlatformCount()
    {
        static long n = 0;
        return n;
    }

    static std::string& PlatformWhere()
    {
        static std::string where;
        return where;
    }

    static void Reset()
    {
        Count() = 0;
        Where().clear();
        PlatformCount() = 0;
        PlatformWhere().clear();
    }

private:
    static LONG CALLBACK HandlerBus(EXCEPTION_POINTERS* pInfo)
    {
        DWORD code = pInfo && pInfo->ExceptionRecord ? pInfo->ExceptionRecord->ExceptionCode : 0;
        if (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
            code == EXCEPTION_PRIV_INSTRUCTION || code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED) {
            std::string where = Describe(pInfo);
            bool bPlatform = IsSystemModule(where);
            if (::InterlockedIncrement(bPlatform ? &PlatformCount() : &Count()) == 1)
                (bPlatform ? PlatformWhere() : Where()) = where;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static bool IsSystemModule(std::string where)
    {
        for (char& ch : where)
            ch = static_cast<char>(::tolower(static_cast<unsigned char>(ch)));
        return where.find("\\windows\\system32\\") != std::string::npos ||
               where.find("\\windows\\syswow64\\") != std::string::npos ||
               where.find("\\windows\\winsxs\\") != std::string::npos;
    }

    // A call through a null or stale pointer faults at an address of no module: the caller, whose
    // return address tops the stack, is named instead.
    static std::string Describe(const EXCEPTION_POINTERS* pInfo)
    {
        const void* pAddress = pInfo->ExceptionRecord->ExceptionAddress;
        if (ModuleAt(pAddress) || !pInfo->ContextRecord)
            return ModuleOf(pAddress);
#ifdef _WIN64
        const void* const* pStack = reinterpret_cast<const void* const*>(pInfo->ContextRecord->Rsp);
#else
        const void* const* pStack = reinterpret_cast<const void* const*>(pInfo->ContextRecord->Esp);
#endif
        return "a call to no module from " + ModuleOf(*pStack);
    }

    static HMODULE ModuleAt(const void* pAddress)
    {
        HMODULE hModule = nullptr;
        DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
        if (!pAddress || !::GetModuleHandleExA(flags, static_cast<LPCSTR>(pAddress), &hModule))
            return nullptr;
        return hModule;
    }

    static std::string ModuleOf(const void* pAddress)
    {
        char path[MAX_PATH] = "unknown";
        HMODULE hModule = ModuleAt(pAddress);
        if (!hModule)
            return path;
        ::GetModuleFileNameA(hModule, path, MAX_PATH);
        std::ostringstream out;
        out << path << "+0x" << std::hex
            << static_cast<const char*>(pAddress) - reinterpret_cast<const char*>(hModule);
        return out.str();
    }

    PVOID m_hHandler;
};

// Objects whose destructor has run, and their poisoned memory, kept until Release().
class DeadObjects {
public:
    static std::set<const void*>& Set()
    {
        static std::set<const void*> dead;
        return dead;
    }
    static std::vector<void*>& Kept()
    {
        static std::vector<void*> kept;
        return kept;
    }
    static int& LateMessages()
    {
        static int n = 0;
        return n;
    }
    static void Release()
    {
        for (void* p : Kept())
            ::HeapFree(::GetProcessHeap(), 0, p);
        Kept().clear();
        Set().clear();
    }
};

// A control class that tells when a message reaches it during or after its destruction, and whose
// memory reads as garbage once deleted, so that a later virtual call faults.
template <class TBase>
class Watched : public TBase {
public:
    ~Watched() override { DeadObjects::Set().insert(this); }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (DeadObjects::Set().count(this))
            ++DeadObjects::LateMessages();
        return TBase::WndProc(msg, wParam, lParam);
    }

    static void* operator new(size_t n)
    {
        void* p = ::HeapAlloc(::GetProcessHeap(), 0, n);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p, size_t n)
    {
        if (!p)
            return;
        memset(p, 0xDD, n);
        DeadObjects::Kept().push_back(p);
    }
};

// One notification: the message (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL) and its code.
struct Notice {
    UINT msg;
    UINT code;
    bool operator<(const Notice& o) const { return msg != o.msg ? msg < o.msg : code < o.code; }
    bool operator==(const Notice& o) const { return msg == o.msg && code == o.code; }
};

inline Notice Command(UINT code)
{
    return {WM_COMMAND, code};
}

inline Notice Notify(int code)
{
    return {WM_NOTIFY, static_cast<UINT>(code)};
}

inline Notice Scroll(UINT code)
{
    return {WM_HSCROLL, code};
}

// A key pressed and released in the window without the queue, as a control's own test sends it.
inline void Key(HWND hWnd, WORD vk)
{
    ::SendMessageW(hWnd, WM_KEYDOWN, vk, 1);
    ::SendMessageW(hWnd, WM_KEYUP, vk, 0xC0000001);
}

inline std::string NoticeName(const Notice& n)
{
    std::ostringstream out;
    const char* kind = n.msg == WM_COMMAND ? "command" : n.msg == WM_NOTIFY ? "notify" : "scroll";
    out << kind << ' ' << static_cast<int>(n.code);
    return out.str();
}

inline void PrintTo(const Notice& n, std::ostream* os)
{
    *os << NoticeName(n);
}

inline std::string NoticeList(const std::map<Notice, int>& counts)
{
    std::ostringstream out;
    for (const auto& kv : counts)
        out << NoticeName(kv.first) << " x" << kv.second << "; ";
    return out.str();
}

// Notifications the system sends while painting or for tips, any number of times: not counted.
inline bool IsBackgroundNotice(const Notice& n)
{
    if (n.msg != WM_NOTIFY)
        return false;
    static const UINT codes[] = {
        static_cast<UINT>(NM_CUSTOMDRAW), static_cast<UINT>(NM_TOOLTIPSCREATED),
        static_cast<UINT>(TTN_GETDISPINFOW), static_cast<UINT>(TTN_GETDISPINFOA),
        static_cast<UINT>(LVN_GETDISPINFOW), static_cast<UINT>(LVN_GETDISPINFOA),
        static_cast<UINT>(TVN_GETDISPINFOW), static_cast<UINT>(TVN_GETDISPINFOA),
        static_cast<UINT>(LVN_ODCACHEHINT), static_cast<UINT>(LVN_GETINFOTIPW),
        static_cast<UINT>(TVN_GETINFOTIPW),
    };
    for (UINT code : codes)
        if (n.code == code)
            return true;
    return false;
}

// A form that records what the control with kReentryId tells it and, when armed, destroys the
// control (and deletes its object) inside the first notification of the armed kind. What comes from
// the control after that is kept apart: the system controls finish the action they were in.
class ReentryParent : public CVyForm {
public:
    enum Mode { Count, Destroy, DestroyAndDelete };

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        Notice n = {};
        if (IsFromControl(msg, wParam, lParam, n) && !IsBackgroundNotice(n))
            OnNotice(n);
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    void Arm(CVyWnd* pControl, Mode mode, Notice target)
    {
        m_pControl = pControl;
        m_hControl = pControl ? pControl->m_hWnd : nullptr;
        m_mode = mode;
        m_target = target;
        m_bFired = false;
        m_counts.clear();
        m_late.clear();
    }

    CVyWnd* m_pControl = nullptr;
    HWND m_hControl = nullptr;
    Mode m_mode = Count;
    Notice m_target = {};
    bool m_bFired = false;
    std::map<Notice, int> m_counts;
    std::map<Notice, int> m_late;

private:
    bool IsFromControl(UINT msg, WPARAM wParam, LPARAM lParam, Notice& n) const
    {
        n.msg = msg;
        if (msg == WM_NOTIFY && lParam) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            n.code = pHdr->code;
            return pHdr->idFrom == kReentryId || IsControlOrChild(pHdr->hwndFrom);
        }
        if (msg == WM_COMMAND) {
            n.code = HIWORD(wParam);
            bool bFromId = LOWORD(wParam) == kReentryId && (lParam || HIWORD(wParam) > 1);
            return bFromId || (lParam && IsControlOrChild(reinterpret_cast<HWND>(lParam)));
        }
        if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
            n.code = LOWORD(wParam);
            return lParam && IsControlOrChild(reinterpret_cast<HWND>(lParam));
        }
        return false;
    }

    bool IsControlOrChild(HWND hFrom) const
    {
        return hFrom && m_hControl && (hFrom == m_hControl || ::IsChild(m_hControl, hFrom));
    }

    void OnNotice(const Notice& n)
    {
        if (m_bFired) {
            ++m_late[n];
            return;
        }
        ++m_counts[n];
        if (m_mode == Count || !(n == m_target))
            return;
        m_bFired = true;
        ::DestroyWindow(m_hControl);
        if (m_mode == DestroyAndDelete) {
            delete m_pControl;
            m_pControl = nullptr;
        }
    }
};

// A case of a row that fails for a fault known and not yet mended: the parent destroying (or, with
// bDeleteOnly, deleting) the control in the notification.
struct KnownFault {
    Notice at;
    bool bDeleteOnly;
    const char* what;
};

// One class: how to make it (a Watched<> object from new, child of the parent with kReentryId),
// one user action on it (which must not touch the object after its last call into it), and what
// that action sends, each notification exactly so many times.
struct ReentryRow {
    const char* what;                   // a test name: letters and digits
    std::function<CVyWnd*(HWND hParent)> make;
    std::function<void(CVyWnd& control, HWND hControl)> act;
    std::map<Notice, int> notices;
    std::function<void()> after = nullptr;  // ends what make() made besides the control, after each case
    std::vector<KnownFault> faults = {};    // cases skipped until their fault is mended
};

inline const KnownFault* FindKnownFault(const ReentryRow& row, const Notice& at, bool bDelete)
{
    for (const KnownFault& fault : row.faults) {
        if (fault.at == at && (bDelete || !fault.bDeleteOnly))
            return &fault;
    }
    return nullptr;
}

inline void SettleMessages()
{
    Pump(0);
}

inline void EndCase(const ReentryRow& row)
{
    SettleMessages();
    if (row.after)
        row.after();
    SettleMessages();
}

// Runs the action once to count its notifications, then once per notification and mode with the
// parent destroying the control inside it.
inline void RunReentryRow(ReentryParent& parent, const ReentryRow& row)
{
    SCOPED_TRACE(row.what);
    FaultWatch faults;
    DeadObjects::LateMessages() = 0;
    {
        std::unique_ptr<CVyWnd> pControl(row.make(parent));
        OwnedWindows owned;
        ASSERT_TRUE(pControl && owned.Own(pControl->m_hWnd));
        parent.Arm(pControl.get(), ReentryParent::Count, Notice());
        row.act(*pControl, pControl->m_hWnd);
        SettleMessages();
        EXPECT_EQ(row.notices, parent.m_counts) << "one action, each notification once: got "
                                                << NoticeList(parent.m_counts);
        parent.Arm(nullptr, ReentryParent::Count, Notice());
        ::DestroyWindow(pControl->m_hWnd);
        EndCase(row);
    }
    std::string skipped;
    for (const auto& kv : row.notices) {
        for (ReentryParent::Mode mode : {ReentryParent::Destroy, ReentryParent::DestroyAndDelete}) {
            const char* how = mode == ReentryParent::Destroy ? "destroyed" : "destroyed and deleted";
            if (const KnownFault* pFault = FindKnownFault(row, kv.first, mode == ReentryParent::DestroyAndDelete)) {
                skipped += std::string(how) + " in " + NoticeName(kv.first) + ": " + pFault->what + "; ";
                continue;
            }
            std::unique_ptr<CVyWnd> pMade(row.make(parent));
            OwnedWindows owned;
            ASSERT_TRUE(pMade && owned.Own(pMade->m_hWnd));
            CVyWnd* pControl = pMade.release();
            HWND hControl = pControl->m_hWnd;
            parent.Arm(pControl, mode, kv.first);
            row.act(*pControl, hControl);
            SettleMessages();
            bool bFired = parent.m_bFired;
            bool bAlive = ::IsWindow(hControl) != FALSE;
            size_t nAgain = parent.m_late.count(kv.first);
            CVyWnd* pLeft = parent.m_pControl;
            parent.Arm(nullptr, ReentryParent::Count, Notice());
            if (bAlive)
                ::DestroyWindow(hControl);
            EndCase(row);
            delete pLeft;
            EXPECT_TRUE(bFired) << how << " in " << NoticeName(kv.first) << ": never sent";
            EXPECT_FALSE(bAlive) << how << " in " << NoticeName(kv.first);
            EXPECT_LT(nAgain, static_cast<size_t>(kv.second))
                << how << " in " << NoticeName(kv.first) << ", then sent it again";
            EXPECT_EQ(0, DeadObjects::LateMessages()) << how << " in " << NoticeName(kv.first);
            EXPECT_EQ(0, FaultWatch::Count()) << how << " in " << NoticeName(kv.first) << ": a fault in "
                                              << FaultWatch::Where();
            if (FaultWatch::PlatformCount())
                std::cout << "note: " << row.what << " " << how << " in " << NoticeName(kv.first)
                          << ": the system control faulted in " << FaultWatch::PlatformWhere() << "\n";
            FaultWatch::Reset();
            DeadObjects::LateMessages() = 0;
        }
    }
    DeadObjects::Release();
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// A hidden form as the parent of every row, made once per suite; the parameter is the row.
class ReentryTest : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite()
    {
        PrepareControls();
        s_pParent = new ReentryParent;
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(nullptr, WS_POPUP | WS_CLIPCHILDREN, 500, 400);
        s_pParent->Create(&fc);
    }
    static void TearDownTestSuite()
    {
        ::DestroyWindow(*s_pParent);
        delete s_pParent;
        s_pParent = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_pParent && s_pParent->m_hWnd); }

    static inline ReentryParent* s_pParent = nullptr;
};

// The rows' names, for the tests made from a table.
inline std::string ReentryRowName(const std::vector<ReentryRow>& rows, size_t i)
{
    return i < rows.size() ? rows[i].what : "none";
}

inline HMENU ReentryMenuId()
{
    return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kReentryId));
}

// A descriptor of a child with kReentryId at the place and size given.
template <class TDesc> TDesc ReentryChildDesc(HWND hParent, int x, int y, int cx, int cy)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.hMenu = ReentryMenuId();
    desc.x = x;
    desc.y = y;
    desc.cx = cx;
    desc.cy = cy;
    return desc;
}

// Positional creation takes no id: the control gets kReentryId afterwards.
template <class T> T* WithReentryId(T* p)
{
    if (p->m_hWnd)
        ::SetWindowLongPtrW(p->m_hWnd, GWLP_ID, kReentryId);
    return p;
}
}

#endif
