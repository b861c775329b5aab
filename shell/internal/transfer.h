// Inside the library only: CVyFileSys's copy and move, checked as a whole before the first name moves
// and then carried out name by name, merging folders where the user agrees.
#ifndef VYCLASS_SHELL_INTERNAL_TRANSFER_H
#define VYCLASS_SHELL_INTERNAL_TRANSFER_H

#include <windows.h>

#include <string>
#include <vector>

namespace vyshell {

// One name of a copy or move: where it is and where it goes, both canonical.
struct Transfer {
    std::wstring source;
    std::wstring target;
};

// The attributes of a path, INVALID_FILE_ATTRIBUTES when it is missing.
DWORD AttributesOf(const std::wstring& path);
// 1 for the attributes of an existing folder.
bool IsDir(DWORD attributes);
// The names in a folder, gathered before anything in it changes.
std::vector<std::wstring> EntriesOf(const std::wstring& folder);

// The names of the list from (names separated by one terminator, ending in two) as transfers into the
// folder to; 0, or the reason they are refused before anything changes.
DWORD PlanTransfers(const wchar_t* from, const wchar_t* to, std::vector<Transfer>& plan);

// The shell reads every name list up to two terminators: a single text gets its second one here.
std::wstring DoubleNul(const std::wstring& text);

// CVyFileSys::Copy (FO_COPY) and Move (FO_MOVE): the result and last error that they document.
int TransferAll(UINT func, const wchar_t* from, const wchar_t* to);

}

#endif
