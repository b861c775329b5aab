#include "internal/langtext.h"

#include "lang.h"

#include <string>

namespace vylang {

CVyString Text(UINT id)
{
    // Load's result is shared and overwritten by the next Load: the caller gets its own copy.
    return CVyString(g_Lang.Load(id, "String"));
}

CVyString Translate(const wchar_t* english)
{
    return CVyString(english ? g_Lang.Translate(english, "String") : L"");
}

CVyString Text(UINT id, const wchar_t* arg)
{
    const std::wstring kMark = L"%1";
    std::wstring text(static_cast<const wchar_t*>(Text(id)));
    std::wstring value(arg ? arg : L"");
    for (size_t at = text.find(kMark); at != std::wstring::npos; at = text.find(kMark, at + value.size()))
        text.replace(at, kMark.size(), value);
    return CVyString(text.c_str());
}

}
