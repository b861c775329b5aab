// Internal: loads and stores of a shared word that other threads write without a lock. Only the
// library's own sources include this header.
#ifndef VYCLASS_THREADS_INTERNAL_ATOMICWORD_H
#define VYCLASS_THREADS_INTERNAL_ATOMICWORD_H

#include <type_traits>

namespace vyatomic {

// The words keep their declared types (they sit in exported classes); the order is sequentially
// consistent, so a flag set on one side and a flag read on the other after its own store (a sleeper
// announcing its sleep, then looking for work once more) never both miss each other.
template <class T> T Load(const volatile T& word)
{
    static_assert(std::is_integral<T>::value && sizeof(T) == 4, "a 32-bit word");
    return __atomic_load_n(&word, __ATOMIC_SEQ_CST);
}

template <class T> void Store(volatile T& word, typename std::remove_cv<T>::type value)
{
    static_assert(std::is_integral<T>::value && sizeof(T) == 4, "a 32-bit word");
    __atomic_store_n(&word, value, __ATOMIC_SEQ_CST);
}

}

#endif
