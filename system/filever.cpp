#include "filever.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const int kTranslationBytes = 4;  // one entry: language and code page, a 16-bit word each

// The block holds NULs from its third unit on, so a string copy would stop there.
void CopyBlock(CVyString& to, const CVyString& from)
{
    int nSlots = from.GetSize();
    if (nSlots < 1) {
        to.Empty();
        return;
    }
    to.New(nSlots - 1);
    int nCopied = to.GetSize() < nSlots ? to.GetSize() : nSlots;
    memcpy(to.GetBuffer(), from.GetBuffer(), nCopied * sizeof(wchar_t));
}

// The bytes of the block as its own length gives them; 0 when there is none or the length does
// not fit the buffer holding it.
size_t BlockBytes(const CVyString& info)
{
    if (info.IsEmpty())
        return 0;
    size_t nBytes = *reinterpret_cast<const WORD*>(info.GetBuffer());
    return nBytes <= info.GetSize() * sizeof(wchar_t) ? nBytes : 0;
}

// Bytes of the block from p to its end; 0 when p lies outside it.
size_t BytesAfter(const CVyString& info, const void* p)
{
    uintptr_t begin = reinterpret_cast<uintptr_t>(info.GetBuffer());
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    size_t nBytes = BlockBytes(info);
    return at >= begin && at - begin <= nBytes ? nBytes - (at - begin) : 0;
}

}

CVyFileVer::CVyFileVer()
{
}

CVyFileVer::CVyFileVer(const CVyFileVer& other)
    : m_strFile(other.m_strFile), m_strTrans(other.m_strTrans), m_strVer(other.m_strVer)
{
    CopyBlock(m_strInfo, other.m_strInfo);
}

CVyFileVer& CVyFileVer::operator=(const CVyFileVer& other)
{
    if (this == &other)
        return *this;
    m_strFile = other.m_strFile;
    CopyBlock(m_strInfo, other.m_strInfo);
    m_strTrans = other.m_strTrans;
    m_strVer = other.m_strVer;
    return *this;
}

CVyFileVer::~CVyFileVer()
{
}

void CVyFileVer::SetFile(const wchar_t* pszPath)
{
    m_strFile = pszPath;
}

int CVyFileVer::GetVerInfoSize()
{
    return static_cast<int>(::GetFileVersionInfoSizeW(m_strFile, nullptr));
}

BOOL CVyFileVer::GetVerInfo()
{
    // Emptied first: a block kept from an earlier file would answer for this one.
    m_strInfo.Empty();
    int nBytes = GetVerInfoSize();
    if (nBytes < 1)
        return FALSE;
    // Rounded up to whole units, so an odd size keeps its last byte.
    m_strInfo.New((nBytes + 1) / 2);
    if (!::GetFileVersionInfoW(m_strFile, 0, nBytes, m_strInfo.GetBuffer())) {
        m_strInfo.Empty();
        return FALSE;
    }
    return TRUE;
}

BOOL CVyFileVer::VerQueryValueW(const wchar_t* pszSubBlock, void** ppValue, int* pnLength)
{
    if (pnLength != nullptr)
        *pnLength = 0;
    if (ppValue == nullptr)
        return FALSE;
    *ppValue = nullptr;
    // The platform answers for an empty block with a length past it.
    if (pszSubBlock == nullptr || !BlockBytes(m_strInfo))
        return FALSE;
    UINT uLength = 0;
    if (!::VerQueryValueW(m_strInfo.GetBuffer(), pszSubBlock, ppValue, &uLength) || *ppValue == nullptr)
        return FALSE;
    // The platform trusts the length fields inside the block: a value running past its end is
    // not in it.
    if (uLength > BytesAfter(m_strInfo, *ppValue) || (uLength && !BytesAfter(m_strInfo, *ppValue))) {
        *ppValue = nullptr;
        return FALSE;
    }
    if (pnLength != nullptr)
        *pnLength = static_cast<int>(uLength);
    return TRUE;
}

CVyString CVyFileVer::GetTrans()
{
    void* pValue = nullptr;
    int nLength = 0;
    if (!VerQueryValueW(L"\\VarFileInfo\\Translation", &pValue, &nLength) || nLength < kTranslationBytes)
        return CVyString();
    const WORD* pwEntry = static_cast<const WORD*>(pValue);
    wchar_t szTrans[16] = {0};
    _snwprintf(szTrans, 15, L"%04x%04x", pwEntry[0], pwEntry[1]);
    m_strTrans = szTrans;
    return m_strTrans;
}

CVyString CVyFileVer::GetVer()
{
    CVyString path = CVyString(L"\\StringFileInfo\\") + m_strTrans + L"\\FileVersion";
    void* pValue = nullptr;
    int nLength = 0;
    if (!VerQueryValueW(path, &pValue, &nLength)) {
        m_strVer.Empty();
        return m_strVer;
    }
    // The length counts characters; the text is taken no further, NUL or not, nor past the block.
    const wchar_t* pszValue = static_cast<const wchar_t*>(pValue);
    size_t nRoom = BytesAfter(m_strInfo, pValue) / sizeof(wchar_t);
    std::wstring text(pszValue, wcsnlen(pszValue, static_cast<size_t>(nLength) < nRoom ? nLength : nRoom));
    m_strVer = text.c_str();
    return m_strVer;
}

int CVyFileVer::GetMajorVer(const wchar_t* pszPath)
{
    if (pszPath != nullptr) {
        SetFile(pszPath);
        GetVerInfo();
        GetTrans();
        GetVer();
    }
    int nDot = m_strVer.Find(L'.');
    if (nDot < 0)
        return 0;
    CVyString major = m_strVer.Left(nDot);
    major.TrimRight();
    return _wtoi(major);
}
