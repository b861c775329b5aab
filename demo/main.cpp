// vyclass demo host: a window drawn by a program linked to vyclass.dll.
//   vydemo.exe                      runs until the window is closed
//   vydemo.exe --screenshot FILE    saves the main window as a BMP once shown, then exits
#include "vyclass.h"

#include <cwchar>

namespace {

const wchar_t kClassName[] = L"vydemo_main";
const UINT_PTR kShotTimer = 1;
const UINT kShotDelayMs = 800;

const wchar_t* g_pszShotFile = nullptr;

bool SaveWindowBitmap(HWND hWnd, const wchar_t* pszFile)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBmp = ::CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    DWORD cbImage = ((cx * 3 + 3) & ~3) * cy;
    BITMAPFILEHEADER bf = {};
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi.bmiHeader);
    bf.bfSize = bf.bfOffBits + cbImage;
    HANDLE hFile = ::CreateFileW(pszFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD cb = 0;
    bool ok = hFile != INVALID_HANDLE_VALUE && ::WriteFile(hFile, &bf, sizeof(bf), &cb, nullptr) &&
              ::WriteFile(hFile, &bi.bmiHeader, sizeof(bi.bmiHeader), &cb, nullptr) &&
              ::WriteFile(hFile, pBits, cbImage, &cb, nullptr);
    if (hFile != INVALID_HANDLE_VALUE) ::CloseHandle(hFile);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return ok;
}

void Paint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hdc, &rc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    HICON hIcon = static_cast<HICON>(::LoadImageW(g_vyClass.hInst, MAKEINTRESOURCEW(30002), IMAGE_ICON,
                                                  24, 24, 0));
    if (hIcon) ::DrawIconEx(hdc, 16, 16, hIcon, 24, 24, 0, nullptr, DI_NORMAL);
    const wchar_t kText[] = L"Hello from a host of vyclass.dll";
    ::TextOutW(hdc, 56, 20, kText, static_cast<int>(wcslen(kText)));
    if (hIcon) ::DestroyIcon(hIcon);
    ::EndPaint(hWnd, &ps);
}

LRESULT CALLBACK MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        Paint(hWnd);
        return 0;
    case WM_TIMER:
        ::KillTimer(hWnd, kShotTimer);
        if (g_pszShotFile) SaveWindowBitmap(hWnd, g_pszShotFile);
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

}

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int nShow)
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; i + 1 < argc; ++i)
        if (wcscmp(argv[i], L"--screenshot") == 0) g_pszShotFile = argv[i + 1];

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MainProc;
    wc.hInstance = hInst;
    wc.hIcon = ::LoadIconW(g_vyClass.hInst, MAKEINTRESOURCEW(30001));
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    HWND hWnd = ::CreateWindowExW(0, kClassName, L"vyclass demo", WS_OVERLAPPEDWINDOW, 40, 40, 480, 240,
                                  nullptr, nullptr, hInst, nullptr);
    ::ShowWindow(hWnd, nShow);
    ::UpdateWindow(hWnd);
    if (g_pszShotFile) ::SetTimer(hWnd, kShotTimer, kShotDelayMs, nullptr);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::LocalFree(argv);
    return 0;
}
