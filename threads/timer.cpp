#include "timer.h"

namespace {

// Without it timeKillEvent returns while a callback may still run on the timer thread, and the
// callback would then use an object already gone.
UINT KillsSynchronously(UINT uEventType)
{
    return uEventType | TIME_KILL_SYNCHRONOUS;
}

// Wine's timeKillEvent(0) reports success: a timer never made is not cancelled.
int Kill(UINT& uTimerId)
{
    if (uTimerId == 0 || ::timeKillEvent(uTimerId) != TIMERR_NOERROR)
        return 0;
    uTimerId = 0;
    return 1;
}

}

CVyTimer::CVyTimer() : m_uTimerId(0), m_uResolution(0), m_pfnProc(nullptr)
{
}

CVyTimer::~CVyTimer()
{
    Stop();
}

int CVyTimer::Start(UINT uDelay, LPTIMECALLBACK pfnProc, DWORD_PTR dwUser, UINT uEventType)
{
    // A second timeBeginPeriod would be undone only once, and the old timer left unkillable.
    Stop();
    TIMECAPS caps;
    if (::timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR &&
        ::timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR)
        m_uResolution = caps.wPeriodMin;
    m_pfnProc = pfnProc;
    if (pfnProc == nullptr)
        return 0;
    m_uTimerId = ::timeSetEvent(uDelay, m_uResolution, pfnProc, dwUser, KillsSynchronously(uEventType));
    return m_uTimerId != 0 ? 1 : 0;
}

int CVyTimer::Stop()
{
    int nCancelled = Kill(m_uTimerId);
    if (m_uResolution != 0) {
        ::timeEndPeriod(m_uResolution);
        m_uResolution = 0;
    }
    return nCancelled;
}

CVyMediaTimer::CVyMediaTimer() : m_dwUserData(0), m_pfnCallback(nullptr), m_uDelay(0), m_uResolution(0), m_uTimerId(0)
{
}

CVyMediaTimer::~CVyMediaTimer()
{
    KillEvent();
}

int CVyMediaTimer::SetEvent(UINT uDelay, UINT uResolution, DWORD_PTR dwUserData,
                            VYMEDIATIMERPROC pfnCallback, UINT uEventType)
{
    KillEvent();
    m_dwUserData = dwUserData;
    m_pfnCallback = pfnCallback;
    m_uDelay = uDelay;
    m_uResolution = uResolution;
    m_uTimerId = ::timeSetEvent(uDelay, uResolution, MediaTimeProc, reinterpret_cast<DWORD_PTR>(this),
                                KillsSynchronously(uEventType));
    return m_uTimerId != 0 ? 1 : 0;
}

int CVyMediaTimer::KillEvent()
{
    return Kill(m_uTimerId);
}

void CALLBACK CVyMediaTimer::MediaTimeProc(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    CVyMediaTimer* pTimer = reinterpret_cast<CVyMediaTimer*>(dwUser);
    if (pTimer != nullptr && pTimer->m_pfnCallback != nullptr)
        pTimer->m_pfnCallback(pTimer->m_dwUserData);
}
