// One platform thread owned by one object: start, wait, suspend, priority, and two ways to end it.
#ifndef VYCLASS_THREADS_THREAD_H
#define VYCLASS_THREADS_THREAD_H

#include "../core/vydefs.h"

// Owns the handle of one started thread. A routine that may have to end early reaches its object
// through its parameter, polls IsStopRequested (or waits on GetStopEvent) and returns; Stop asks
// for that, waits a bounded time and only then ends the thread by force. Terminate is the bare
// forced end: a thread ended while it holds a lock (the process heap's included) leaves that lock
// held for good, so it is meant for threads blocked in a wait.
class VYCLASS_API CVyThread {
public:
    // Results of Stop
    enum { STOP_FAILED = 0, STOP_ENDED = 1, STOP_FORCED = 2 };
    static const DWORD STOP_WAIT = 5000;  // default bound of Stop, in milliseconds

    CVyThread();
    CVyThread(const CVyThread&) = delete;
    CVyThread& operator=(const CVyThread&) = delete;

    // Overridable, in slot order (hosts derive from this class: never reorder). The destructor
    // comes after them so their slots stay first; it closes the handle and leaves the thread running.
    virtual DWORD Suspend();
    virtual DWORD Resume();
    virtual DWORD Join();
    virtual UINT GetPriority();
    virtual ~CVyThread();

    // Starting and waiting (Create clears an earlier stop request and does not close a held handle)
    HANDLE Create(LPTHREAD_START_ROUTINE pfnRoutine, LPVOID pParam);
    DWORD Wait(DWORD dwTimeout);

    // Priority: SetPriority takes the platform value, GetPriority returns the index 0..6
    int SetPriority(int nPriority);

    // Identity
    int IsMe();
    static void Exit(DWORD dwExitCode);

    // Cooperative stop, seen by the routine through its object
    int RequestStop();
    int IsStopRequested();
    DWORD WaitForStop(DWORD dwTimeout);
    HANDLE GetStopEvent();
    int Stop(DWORD dwTimeout = STOP_WAIT, BOOL bForce = TRUE);

    // Ending by force and release
    int Terminate();
    int Close();

    HANDLE m_hThread;     // null when none
    DWORD m_dwThreadId;   // 0 when none
    HANDLE m_hStop;       // manual-reset stop request, lives as long as the object
    HANDLE m_hStarted;    // signalled once the started thread has entered its routine
};

#endif
