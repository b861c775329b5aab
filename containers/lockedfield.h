// Internal: a single field read or written under the mutex that guards it. Only the library's
// own sources include this header.
#ifndef VYCLASS_CONTAINERS_LOCKEDFIELD_H
#define VYCLASS_CONTAINERS_LOCKEDFIELD_H

#include "../threads/localmutex.h"

#include <type_traits>

namespace vylocked {

template <class T> T Read(CVyLocalMutex& lock, const volatile T& field)
{
    lock.Lock();
    T value = field;
    lock.Unlock();
    return value;
}

// The value's type follows the field's, so a literal needs no cast.
template <class T> void Write(CVyLocalMutex& lock, volatile T& field, typename std::remove_cv<T>::type value)
{
    lock.Lock();
    field = value;
    lock.Unlock();
}

}

#endif
