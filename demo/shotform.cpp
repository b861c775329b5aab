#include "shotform.h"
#include "screenshot.h"

namespace {

const UINT_PTR kShotTimer = 0x5307;

}

LRESULT CShotForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == kShotTimer) {
        ::KillTimer(m_hWnd, kShotTimer);
        SaveWindowBitmap(m_hWnd, m_pszShotFile);
        Destroy();
        return 0;
    }
    return CVyForm::WndProc(msg, wParam, lParam);
}

void CShotForm::ShootAfter(const wchar_t* pszShotFile, UINT delayMs)
{
    m_pszShotFile = pszShotFile;
    if (pszShotFile)
        ::SetTimer(m_hWnd, kShotTimer, delayMs, nullptr);
}
