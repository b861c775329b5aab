// Inside the library only: reading a text whose length is not known in advance out of a control or
// the system, in one of the two ways a source allows.
#ifndef VYCLASS_CONTROLS_TEXTREAD_H
#define VYCLASS_CONTROLS_TEXTREAD_H

#include "../../core/vystring.h"

#include <stddef.h>

#include <vector>

namespace vyctl {

// A source that tells the length first, its text message taking no bound: read(buffer, slots) fills
// a buffer of nLength characters and a terminator and returns a negative count on failure. Empty for
// a length of 0 or below, or when the read failed.
template <class Read> CVyString ReadTold(LRESULT nLength, Read read)
{
    CVyString text;
    if (nLength <= 0)
        return text;
    text.New(static_cast<int>(nLength));
    text.SetAt(0, L'\0');
    if (read(text.GetBuffer(), text.GetSize()) < 0)
        text.SetAt(0, L'\0');
    return text;
}

// A source that tells no length and cuts the text to the room it is given: read(buffer, room) writes
// at most room characters, terminator included, and returns those before it, negative on failure.
// A text that fills the room may have been cut, so the room doubles and it reads again while the
// room stays within nMostRoom. The text is kept in buf; null on failure or for a longer text.
template <class Read>
const wchar_t* ReadGrowing(std::vector<wchar_t>& buf, size_t nFirstRoom, size_t nMostRoom, Read read)
{
    if (buf.size() < nFirstRoom)
        buf.assign(nFirstRoom, L'\0');
    while (buf.size() <= nMostRoom) {
        buf[0] = L'\0';
        long long n = read(buf.data(), buf.size());
        if (n < 0)
            return nullptr;
        if (static_cast<size_t>(n) + 1 < buf.size()) {
            buf[static_cast<size_t>(n)] = L'\0';
            return buf.data();
        }
        buf.assign(buf.size() * 2, L'\0');
    }
    return nullptr;
}

}

#endif
