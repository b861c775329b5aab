#include "screenshot.h"

namespace {

// A bottom-up 24-bit DIB section of the given size; its rows are padded to 4 bytes.
HBITMAP CreateDib(HDC hScreen, int cx, int cy, BITMAPINFOHEADER& header, void*& pBits)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    header = bi.bmiHeader;
    pBits = nullptr;
    return ::CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
}

bool WriteBmp(const wchar_t* pszFile, const BITMAPINFOHEADER& header, const void* pBits)
{
    const DWORD cbImage = ((header.biWidth * 3 + 3) & ~3) * header.biHeight;
    BITMAPFILEHEADER bf = {};
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(header);
    bf.bfSize = bf.bfOffBits + cbImage;
    HANDLE hFile = ::CreateFileW(pszFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD cb = 0;
    bool ok = ::WriteFile(hFile, &bf, sizeof(bf), &cb, nullptr) &&
              ::WriteFile(hFile, &header, sizeof(header), &cb, nullptr) &&
              ::WriteFile(hFile, pBits, cbImage, &cb, nullptr);
    ::CloseHandle(hFile);
    return ok;
}

}

bool SaveWindowBitmap(HWND hWnd, const wchar_t* pszFile)
{
    RECT rc;
    if (!::GetWindowRect(hWnd, &rc))
        return false;
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFOHEADER header;
    void* pBits = nullptr;
    HBITMAP hBmp = CreateDib(hScreen, cx, cy, header, pBits);
    bool ok = false;
    if (hBmp) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ok = WriteBmp(pszFile, header, pBits);
        ::DeleteObject(hBmp);
    }
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return ok;
}
