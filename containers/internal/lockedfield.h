// Internal: a single field read or written under the mutex that guards it. Only the library's
// own sources include this header.
#ifndef VYCLASS_CONTAINERS_LOCKEDFIELD_H
#define VYCLASS_CONTAINERS_LOCKEDFIELD_H

#include "../../threads/localmutex.h"
#include "../../threads/internal/scopedlock.h"

#include <type_traits>

namespace vylocked {

template <class T> T Read(CVyLocalMutex& lock, const volatile T& field)
{
    vysync::ScopedLock guard(lock);
    return field;
}

// The value's type follows the field's, so a literal needs no cast.
template <class T> void Write(CVyLocalMutex& lock, volatile T& field, typename std::remove_cv<T>::type value)
{
    vysync::ScopedLock guard(lock);
    field = value;
}

}

#endif
