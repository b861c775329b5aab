// A main window of a demo page shown on its own, which can take its own picture once shown and close.
#ifndef VYCLASS_DEMO_SHOTFORM_H
#define VYCLASS_DEMO_SHOTFORM_H

#include "vyclass.h"

class CShotForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // With a file: after delayMs, saves the window as a BMP there and destroys it; without, nothing.
    void ShootAfter(const wchar_t* pszShotFile, UINT delayMs);

private:
    const wchar_t* m_pszShotFile = nullptr;
};

#endif
