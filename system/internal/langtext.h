// Inside the library only: the one way the library fetches its texts in the current language (g_Lang),
// each as a copy that the next lookup leaves alone.
#ifndef VYCLASS_SYSTEM_INTERNAL_LANGTEXT_H
#define VYCLASS_SYSTEM_INTERNAL_LANGTEXT_H

#include "../../core/vystring.h"

#include <windows.h>

namespace vylang {

// The text of string resource id through the language file's section "String"; the English text when
// the file has none, empty for an id the table lacks.
CVyString Text(UINT id);

// The translation of an English text through the section "String" (the text itself when there is
// none); empty for a null text.
CVyString Translate(const wchar_t* english);

// Text(id) with each %1 replaced by arg. The translation is no format string: a language file's %s
// or %n is shown as written, never read as an argument.
CVyString Text(UINT id, const wchar_t* arg);

}

#endif
