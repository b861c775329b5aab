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
    enum { STOP_FAILED = 0, STOP_ENDED = 1, STOP_FORCED = 2 };  // Stop's results: the thread could not be
                                                                // ended, returned by itself, was ended by
                                                                // force
    static const DWORD STOP_WAIT = 5000;  // default bound of Stop, in milliseconds

    CVyThread();
    CVyThread(const CVyThread&) = delete;
    CVyThread& operator=(const CVyThread&) = delete;

    // Overridable, in slot order (hosts derive from this class: never reorder). The destructor
    // comes after them so their slots stay first; it closes the handle and leaves the thread running.
    virtual DWORD Suspend();  // the suspend count before, (DWORD)-1 without a thread
    virtual DWORD Resume();  // the suspend count before, (DWORD)-1 without a thread
    virtual DWORD Join();  // waits for the thread to end; WAIT_FAILED when called from the thread itself
    // index 0..6 of the thread's priority (idle to time-critical), the platform value when not one of those
    virtual UINT GetPriority();
    virtual ~CVyThread();    // closes the handle and leaves the thread running

    // Starting and waiting (Create clears an earlier stop request and does not close a held handle)
    HANDLE Create(LPTHREAD_START_ROUTINE pfnRoutine, LPVOID pParam);  // starts pfnRoutine(pParam); the
                                                                      // thread's handle (owned: Close
                                                                      // releases it), null on failure
    // waits for the thread's end: the platform's wait result, WAIT_FAILED without a thread
    DWORD Wait(DWORD dwTimeout);

    // Priority: SetPriority takes the platform value, GetPriority returns the index 0..6
    int SetPriority(int nPriority);

    // Identity
    int IsMe();                          // 1 when called on the object's thread
    static void Exit(DWORD dwExitCode);  // ends the calling thread with dwExitCode

    // Cooperative stop, seen by the routine through its object
    int RequestStop();      // sets the stop request; 0 without a stop event
    int IsStopRequested();  // 1 while a stop is requested
    // waits for a stop request: WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_FAILED without an event
    DWORD WaitForStop(DWORD dwTimeout);
    HANDLE GetStopEvent();  // the manual-reset stop event (owned by the object) for the routine's own waits
    // asks the thread to stop and waits dwTimeout ms, then ends it by force when bForce: STOP_*
    int Stop(DWORD dwTimeout = STOP_WAIT, BOOL bForce = TRUE);

    // Ending by force and release
    int Terminate();      // ends the thread by force and closes the handle; 1 when it is gone
    int Close();          // closes the handle, leaving the thread running; 1, or 0 when closing failed

    HANDLE m_hThread;     // null when none
    DWORD m_dwThreadId;   // 0 when none
    HANDLE m_hStop;       // manual-reset stop request, lives as long as the object
    HANDLE m_hStarted;    // signalled once the started thread has entered its routine
};

#endif
