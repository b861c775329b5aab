// Internal: which page addresses the browser site counts as the host's own. Addresses are parsed
// (scheme, host, port, path), never matched as text, and anything a resolver might read in more than
// one way counts as foreign. Only the DLL's own sources include this header.
#ifndef VYCLASS_COM_PAGEURL_H
#define VYCLASS_COM_PAGEURL_H

namespace vyurl {

// An in-memory page (about:), or a module resource (res:) or a file (file:) whose path names no
// server, in any spelling of slashes, backslashes and escapes.
bool IsLocalPage(const wchar_t* pszUrl);

// Whether pszPrefix is scheme://host[:port][/path] without user, query or fragment, and its path
// does not step out of itself.
bool IsTrustPrefix(const wchar_t* pszPrefix);

// Whether the page has the prefix's scheme, host and port (default ports filled in) and a path
// equal to the prefix's or below it at a '/' boundary (paths compared without regard to case).
bool IsUnderPrefix(const wchar_t* pszUrl, const wchar_t* pszPrefix);

}

#endif
