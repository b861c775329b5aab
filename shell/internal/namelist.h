// Inside the library only: a list string of file names built in one pass, for the clipboard's and the
// file list's lists.
#ifndef VYCLASS_SHELL_NAMELIST_H
#define VYCLASS_SHELL_NAMELIST_H

#include "../../core/vystring.h"

#include <string>

namespace vyshell {

// 1 when a name holds a * or ? that the shell would expand; the ? of a leading \\?\ prefix is none.
int HasWildcard(const wchar_t* name);

// Names gathered in one growing block and handed out as one list string (names separated by one
// terminator, closed by a second), the same list that assigning the first name, adding the others
// with CVyString::Add and closing with AddNull gives, without copying the list once per name.
class NameList {
public:
    NameList();

    // Trailing blanks are cut as CVyString::Add cuts them; a name left empty is not added.
    void Add(const wchar_t* name, size_t length);
    void Add(const wchar_t* name);
    // The list into out, emptied when no name was added; the collected names are dropped.
    void MoveTo(CVyString& out);

private:
    std::wstring m_text;
    int m_nNames;
};

}

#endif
