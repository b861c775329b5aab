/*
 * Adds a copy and a move command to the shell's context menu and runs the chosen one on the
 * selected files. Initialize reads the selection into m_pszFiles, a list of NUL-terminated paths
 * ended by an empty one, which the object owns. QueryContextMenu inserts the items, and
 * InvokeCommand takes the chosen offset, asks for a destination folder and passes both to
 * SHFileOperationW. That offset from the first menu id is also the index into kCommands, which
 * ties together item text, help text and operation. Without a readable selection the items still
 * appear, but InvokeCommand fails.
 */
#include "contextmenu.h"
#include "../system/report.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

// Help text is held in both character sets because GetCommandString may be asked for either.
struct MENU_COMMAND {
    const wchar_t* pszText;
    const wchar_t* pszHelpW;
    const char* pszHelpA;
    UINT wFunc;
    const wchar_t* pszProgress;
};

const UINT kCommandCount = 2;

// By offset from the first id: offset 0 is left unused.
const MENU_COMMAND kCommands[kCommandCount + 1] = {
    {nullptr, nullptr, nullptr, 0, nullptr},
    {L"Veltar's Copy To...", L"Copy to the Selected Destination", "Copy to the Selected Destination",
     FO_COPY, L"Copying......"},
    {L"Veltar's Move To...", L"Move to the Selected Destination", "Move to the Selected Destination",
     FO_MOVE, L"Moving......"},
};

bool IsCommand(UINT_PTR uOffset)
{
    return uOffset >= 1 && uOffset <= kCommandCount;
}

// Units of a NUL-terminated list ended by an empty entry, counting every terminator, within cUnits
// units read from p (which need not be aligned); 0 when the list does not end inside them.
template <typename Unit>
size_t ListUnits(const BYTE* p, size_t cUnits)
{
    Unit prev = 1;
    for (size_t i = 0; i < cUnits; ++i) {
        Unit unit;
        std::memcpy(&unit, p + i * sizeof(Unit), sizeof(Unit));
        // Two terminators in a row end the list, and so does a terminator in first place. The
        // units a,0,b,0,0 give 5, a lone 0 gives 1, and a,0 without more gives 0.
        if (unit == 0 && (prev == 0 || i == 0)) return i + 1;
        prev = unit;
    }
    return 0;
}

wchar_t* CopyList(const wchar_t* pszList)
{
    if (!pszList) return nullptr;
    // This bound is no real limit, so the list must be properly ended. The readers below ensure
    // that by copying only up to an end they have found.
    size_t cUnits = ListUnits<wchar_t>(reinterpret_cast<const BYTE*>(pszList), SIZE_MAX / sizeof(wchar_t));
    wchar_t* pszCopy = new (std::nothrow) wchar_t[cUnits];
    if (pszCopy) std::memcpy(pszCopy, pszList, cUnits * sizeof(wchar_t));
    return pszCopy;
}

wchar_t* ReadWideList(const BYTE* pList, size_t cbList)
{
    size_t cUnits = ListUnits<wchar_t>(pList, cbList / sizeof(wchar_t));
    // 0 means no end was found and 1 means an empty list; both yield null. The division before the
    // call drops an odd last byte: 7 bytes are searched as 3 units.
    if (cUnits < 2) return nullptr;
    wchar_t* pszFiles = new (std::nothrow) wchar_t[cUnits];
    if (pszFiles) std::memcpy(pszFiles, pList, cUnits * sizeof(wchar_t));
    return pszFiles;
}

wchar_t* ReadAnsiList(const BYTE* pList, size_t cbList)
{
    size_t cBytes = ListUnits<char>(pList, cbList);
    // MultiByteToWideChar takes its length as an int, hence the upper bound.
    if (cBytes < 2 || cBytes > INT_MAX) return nullptr;
    const char* pszList = reinterpret_cast<const char*>(pList);
    const int cbMulti = static_cast<int>(cBytes);
    // This first call only measures. The explicit byte count carries the conversion past the
    // terminators between paths; a length of -1 would stop at the first one.
    int cUnits = ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, pszList, cbMulti, nullptr, 0);
    if (cUnits <= 0) return nullptr;
    wchar_t* pszFiles = new (std::nothrow) wchar_t[cUnits];
    if (pszFiles && ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, pszList, cbMulti, pszFiles, cUnits) != cUnits) {
        delete[] pszFiles;
        return nullptr;
    }
    return pszFiles;
}

HRESULT SuccessCount(UINT uCount)
{
    // Packs the count into the code field of a success HRESULT, the form in which the shell
    // expects QueryContextMenu's answer.
    return MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_NULL, uCount);
}

// The window the shell names for the command's dialogs, else the foreground window when it is one of
// this process: a dialog owned by another program's window may not come up at all.
HWND OwnerFor(LPCMINVOKECOMMANDINFO pici)
{
    if (pici->hwnd && ::IsWindow(pici->hwnd)) return pici->hwnd;
    HWND hForeground = ::GetForegroundWindow();
    // If the lookup fails, pid stays 0, which does not match this process, and the dialogs get no
    // owner.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hForeground, &pid);
    return pid == ::GetCurrentProcessId() ? hForeground : nullptr;
}

// Position after pos, where the "append" position stays the same.
UINT NextPosition(UINT pos)
{
    // As a UINT, -1 plus 1 would wrap to 0 and put the next item at the top of the menu.
    return pos == static_cast<UINT>(-1) ? pos : pos + 1;
}

}

CVyContextMenu::CVyContextMenu() : m_pszFiles(nullptr)
{
}

CVyContextMenu::CVyContextMenu(const CVyContextMenu& src)
    : CVyComObj(src), IContextMenu(src), IShellExtInit(src), m_pszFiles(CopyList(src.m_pszFiles))
{
}

CVyContextMenu& CVyContextMenu::operator=(const CVyContextMenu& src)
{
    if (this == &src) return *this;
    CVyComObj::operator=(src);
    // The copy is made before the former list is freed. When memory runs out the target ends up
    // with no files.
    SetFiles(CopyList(src.m_pszFiles));
    return *this;
}

CVyContextMenu::~CVyContextMenu()
{
    delete[] m_pszFiles;
}

STDMETHODIMP CVyContextMenu::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (::IsEqualIID(riid, IID_IUnknown))
        *ppv = static_cast<CVyComObj*>(this);
    else if (::IsEqualIID(riid, IID_IContextMenu))
        *ppv = static_cast<IContextMenu*>(this);
    else if (::IsEqualIID(riid, IID_IShellExtInit))
        *ppv = static_cast<IShellExtInit*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CVyContextMenu::AddRef()
{
    return CVyComObj::AddRef();
}

STDMETHODIMP_(ULONG) CVyContextMenu::Release()
{
    return ReleaseAndDestroy();
}

// Only the commands whose ids fit up to idCmdLast are added; the separators frame whatever fits.
STDMETHODIMP CVyContextMenu::QueryContextMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                              UINT uFlags)
{
    if (uFlags & CMF_DEFAULTONLY) return SuccessCount(0);
    if (!::IsMenu(hMenu)) return E_INVALIDARG;
    if (idCmdLast <= idCmdFirst) return SuccessCount(0);
    // Offset 0 is unused, so the difference itself is the number of usable ids. With first 100 and
    // last 101 only the copy command fits, as id 101; from last 102 on, both do.
    UINT uFit = idCmdLast - idCmdFirst < kCommandCount ? idCmdLast - idCmdFirst : kCommandCount;
    UINT pos = indexMenu;
    ::InsertMenuW(hMenu, pos, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    for (UINT uOffset = 1; uOffset <= uFit; ++uOffset) {
        pos = NextPosition(pos);
        ::InsertMenuW(hMenu, pos, MF_BYPOSITION | MF_STRING, idCmdFirst + uOffset, kCommands[uOffset].pszText);
    }
    ::InsertMenuW(hMenu, NextPosition(pos), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // The shell wants the largest offset used plus one, not the number of items: with both
    // commands 2 + 1 = 3, so the ids it assigns next do not collide with these.
    return SuccessCount(uFit + 1);
}

// A string verb is a name, not an offset: this extension publishes no names.
STDMETHODIMP CVyContextMenu::InvokeCommand(LPCMINVOKECOMMANDINFO pici)
{
    if (!pici) return E_INVALIDARG;
    if (!IS_INTRESOURCE(pici->lpVerb)) return E_FAIL;
    UINT uOffset = LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb));
    if (!IsCommand(uOffset) || !m_pszFiles) return E_FAIL;
    HRESULT hrInit = ::CoInitialize(nullptr);
    HRESULT hr = RunFileOperation(uOffset, OwnerFor(pici));
    // CoInitialize also succeeds with S_FALSE when the thread was already initialized, and that
    // call must be balanced too. A failed one, as on a thread of another concurrency model, must
    // not be.
    if (SUCCEEDED(hrInit)) ::CoUninitialize();
    return hr;
}

STDMETHODIMP CVyContextMenu::GetCommandString(UINT_PTR idCmd, UINT uFlags, UINT*, LPSTR pszName, UINT cchMax)
{
    switch (uFlags) {
    case GCS_HELPTEXTA:
    case GCS_HELPTEXTW: {
        if (!IsCommand(idCmd)) return E_NOTIMPL;
        if (!pszName || cchMax == 0) return E_INVALIDARG;
        // lstrcpyn takes its size as an int; a larger cchMax would turn negative in the cast.
        int cch = cchMax > INT_MAX ? INT_MAX : static_cast<int>(cchMax);
        // For the wide request the shell passes a wchar_t buffer through the LPSTR parameter, and
        // cchMax counts characters. Both copies cut long text and terminate it.
        if (uFlags == GCS_HELPTEXTW)
            ::lstrcpynW(reinterpret_cast<LPWSTR>(pszName), kCommands[idCmd].pszHelpW, cch);
        else
            ::lstrcpynA(pszName, kCommands[idCmd].pszHelpA, cch);
        return S_OK;
    }
    case GCS_VALIDATEA:
    case GCS_VALIDATEW:
        return IsCommand(idCmd) ? S_OK : S_FALSE;
    case GCS_VERBA:
    case GCS_VERBW:
        return E_NOTIMPL;
    default:
        return E_INVALIDARG;
    }
}

// A new selection replaces the former one, also when it cannot be read.
STDMETHODIMP CVyContextMenu::Initialize(PCIDLIST_ABSOLUTE, IDataObject* pDataObject, HKEY)
{
    SetFiles(nullptr);
    // S_OK is returned even when nothing could be read; m_pszFiles is then null, which
    // InvokeCommand checks.
    if (!pDataObject) return S_OK;
    FORMATETC fe = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM stg = {};
    if (FAILED(pDataObject->GetData(&fe, &stg))) return S_OK;
    if (stg.tymed == TYMED_HGLOBAL && stg.hGlobal) {
        // GlobalSize may exceed what was asked for at allocation, so it only bounds the search;
        // the list's own empty entry marks its end.
        SIZE_T cbBlock = ::GlobalSize(stg.hGlobal);
        const BYTE* pBlock = static_cast<const BYTE*>(::GlobalLock(stg.hGlobal));
        if (pBlock) {
            ReadDropFiles(pBlock, cbBlock);
            ::GlobalUnlock(stg.hGlobal);
        }
    }
    ::ReleaseStgMedium(&stg);
    return S_OK;
}

CVyComObj* CVyContextMenu::CreateObject()
{
    return new (std::nothrow) CVyContextMenu;
}

// Takes ownership of pszFiles, which must come from new[] or be null.
void CVyContextMenu::SetFiles(wchar_t* pszFiles)
{
    delete[] m_pszFiles;
    m_pszFiles = pszFiles;
}

// The list must lie behind the header and end inside the block.
bool CVyContextMenu::ReadDropFiles(const BYTE* pBlock, SIZE_T cbBlock)
{
    if (cbBlock < sizeof(DROPFILES)) return false;
    DROPFILES df;
    std::memcpy(&df, pBlock, sizeof(df));
    // Besides keeping the list off the header, this stops the subtraction below from wrapping.
    // With the 20-byte header, pFiles 20 and a block of 60, the list may take 40 bytes.
    if (df.pFiles < sizeof(DROPFILES) || df.pFiles >= cbBlock) return false;
    const BYTE* pList = pBlock + df.pFiles;
    SIZE_T cbList = cbBlock - df.pFiles;
    SetFiles(df.fWide ? ReadWideList(pList, cbList) : ReadAnsiList(pList, cbList));
    return m_pszFiles != nullptr;
}

HRESULT CVyContextMenu::RunFileOperation(UINT uOffset, HWND hOwner)
{
    IMalloc* pMalloc = nullptr;
    if (FAILED(::SHGetMalloc(&pMalloc)) || !pMalloc) return E_FAIL;
    wchar_t szDisplayName[MAX_PATH] = {};
    BROWSEINFOW bi = {};
    bi.hwndOwner = hOwner;
    bi.pszDisplayName = szDisplayName;
    bi.lpszTitle = L"Please select the Destination";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&bi);
    // One unit beyond the longest path, so that the destination is always double-NUL-terminated.
    const int kDestUnits = MAX_PATH + 1;
    wchar_t szDest[kDestUnits] = {};
    // pidl is null when the user cancels the folder dialog; nothing is run then and the result is
    // still S_OK.
    if (pidl && ::SHGetPathFromIDListW(pidl, szDest)) {
        SHFILEOPSTRUCTW op = {};
        op.hwnd = hOwner;
        op.wFunc = kCommands[uOffset].wFunc;
        // SHFileOperationW needs a list ended by an empty entry, the form in which m_pszFiles is
        // kept.
        op.pFrom = m_pszFiles;
        op.pTo = szDest;
        op.fFlags = FOF_ALLOWUNDO;
        op.lpszProgressTitle = kCommands[uOffset].pszProgress;
        int rc = ::SHFileOperationW(&op);
        // An operation the user aborted is no error to report.
        if (rc != 0 && !op.fAnyOperationsAborted) ErrMessage(static_cast<DWORD>(rc), hOwner);
    }
    // The folder dialog allocates the id list with the shell's allocator, and the caller must free
    // it through the same one.
    if (pidl) pMalloc->Free(pidl);
    pMalloc->Release();
    return S_OK;
}

void CVyContextMenu::ErrMessage(DWORD code, HWND hOwner)
{
    const int kTextUnits = 260;
    wchar_t szText[kTextUnits] = {};
    wchar_t* pszSystem = nullptr;
    // No insert arguments are passed, so inserts such as %1 must be ignored. The system allocates
    // the text, which is freed with LocalFree after the copy into szText; anything beyond 259
    // characters is cut.
    DWORD cch = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                 reinterpret_cast<LPWSTR>(&pszSystem), 0, nullptr);
    if (cch && pszSystem)
        ::lstrcpynW(szText, pszSystem, kTextUnits);
    else
        std::swprintf(szText, kTextUnits, L"Error %lu", static_cast<unsigned long>(code));
    if (pszSystem) ::LocalFree(pszSystem);
    vy_ReportErrorTo(hOwner, L"Oops! Error", MB_ICONERROR, szText);
}
