// High-resolution one-shot and periodic callbacks from the platform's multimedia timer service.
// The callbacks run on the platform's timer thread; whatever they touch, the host guards.
#ifndef VYCLASS_THREADS_TIMER_H
#define VYCLASS_THREADS_TIMER_H

#include "../core/vydefs.h"

#include <mmsystem.h>

// What a CVyMediaTimer calls: the host's value given to SetEvent; the result is ignored.
typedef int (*VYMEDIATIMERPROC)(DWORD_PTR dwUserData);

// Passes the host's timer procedure to the platform and raises the system timer resolution to its
// finest value while it runs. Start on a running timer stops it first; the destructor stops it.
class VYCLASS_API CVyTimer {
public:
    CVyTimer();
    ~CVyTimer();
    CVyTimer(const CVyTimer&) = delete;
    CVyTimer& operator=(const CVyTimer&) = delete;

    // 1 when the timer exists; eventType is TIME_ONESHOT or TIME_PERIODIC with other TIME_ flags
    int Start(UINT uDelay, LPTIMECALLBACK pfnProc, DWORD_PTR dwUser, UINT uEventType);
    // 1 when a running timer was cancelled, once no call of its procedure is running; a raised
    // resolution is restored in every case
    int Stop();

    UINT m_uTimerId;              // 0 when none
    UINT m_uResolution;           // period Start raised, 0 when none
    LPTIMECALLBACK m_pfnProc;     // the procedure of the running timer
};

// Calls a host procedure with a value of the host's choosing. Cancelling waits for a callback in
// progress, so the object may be destroyed at any time, its own callback included.
class VYCLASS_API CVyMediaTimer {
public:
    CVyMediaTimer();
    ~CVyMediaTimer();
    CVyMediaTimer(const CVyMediaTimer&) = delete;
    CVyMediaTimer& operator=(const CVyMediaTimer&) = delete;

    // 1 when created; a running timer is cancelled first
    int SetEvent(UINT uDelay, UINT uResolution, DWORD_PTR dwUserData, VYMEDIATIMERPROC pfnCallback,
                 UINT uEventType);
    // 1 when a running timer was cancelled
    int KillEvent();

    static void CALLBACK MediaTimeProc(UINT uTimerId, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                       DWORD_PTR dw2);
        // the platform's callback: calls m_pfnCallback(m_dwUserData) of the object in dwUser

    DWORD_PTR m_dwUserData;          // value handed to the callback
    VYMEDIATIMERPROC m_pfnCallback;  // the host's procedure, null when none
    UINT m_uDelay;                // delay or period given to SetEvent, in milliseconds
    UINT m_uResolution;           // resolution given to SetEvent, in milliseconds
    UINT m_uTimerId;              // 0 when none
};

#endif
