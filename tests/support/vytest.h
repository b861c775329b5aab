// Test helpers shared by every test executable: message boxes, message pumping, sandbox folders and
// their files, GDI object counts.
#ifndef VYCLASS_TESTS_SUPPORT_VYTEST_H
#define VYCLASS_TESTS_SUPPORT_VYTEST_H

#include "core/vydefs.h"

#include <functional>
#include <string>
#include <vector>

namespace vytest {

// One message box as the catcher saw it. The style is rebuilt from the box's buttons (MB_OK,
// MB_OKCANCEL, MB_YESNO, ...), since a shown box no longer carries the flags it was made with.
struct MsgBox {
    HWND hOwner;
    std::wstring caption;
    std::wstring text;
    UINT style;
};

// While alive, every message box raised on the creating thread is recorded and closed at once, with
// the given button or, for 0, the one that makes no choice (Cancel, No or OK).
class MsgBoxCatcher {
public:
    explicit MsgBoxCatcher(int answer = 0);
    ~MsgBoxCatcher();
    MsgBoxCatcher(const MsgBoxCatcher&) = delete;
    MsgBoxCatcher& operator=(const MsgBoxCatcher&) = delete;

    size_t Count() const { return m_boxes.size(); }
    const MsgBox& Last() const { return m_boxes.back(); }
    const std::vector<MsgBox>& All() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    static LRESULT CALLBACK HookBus(int code, WPARAM wParam, LPARAM lParam);
    void Catch(HWND hBox);

    HHOOK m_hHook;
    MsgBoxCatcher* m_pOuter;
    int m_nAnswer;
    std::vector<MsgBox> m_boxes;
};

// How many times longer than usual the programs run (VY_TIME_SCALE; the heap check sets it): bounds on
// waiting for something to happen are multiplied by it, never fixed waits.
DWORD TimeScale();

// Pumps this thread's messages until cond() holds or maxMs (times TimeScale()) pass; returns cond()'s
// last value.
bool PumpUntil(const std::function<bool()>& cond, DWORD maxMs = 2000);

// Pumps whatever arrives for ms milliseconds.
void Pump(DWORD ms = 50);

// A fresh, empty folder for the running test, inside the build folder (with a trailing backslash).
std::wstring SandboxDir();

// The bytes of a file as they stand (empty when it cannot be opened), and a file made of bytes; a
// file that cannot be made fails the running test.
std::string ReadAll(const std::wstring& path);
void WriteAll(const std::wstring& path, const std::string& bytes);

// The GDI objects this process holds, for tests that must leave the count flat.
DWORD GdiObjectCount();

// How many top-level windows of the class this thread has (owned pop-ups included).
int ThreadWindowsOfClass(const wchar_t* cls);

// A hidden top-level window to parent test windows; destroyed with the object.
class HiddenParent {
public:
    HiddenParent();
    ~HiddenParent();
    HiddenParent(const HiddenParent&) = delete;
    HiddenParent& operator=(const HiddenParent&) = delete;

    HWND hwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

}

#endif
