// Internal: a token for each thread that a reused thread id cannot fool, and whether the thread
// that had a token has ended. Only the library's own sources include this header.
#ifndef VYCLASS_THREADS_THREADMARK_H
#define VYCLASS_THREADS_THREADMARK_H

#include "../../core/vydefs.h"

namespace vythreadmark {

// The calling thread's token, never 0; the first call on a thread reaches the kernel, later
// ones do not. A thread that ends gives its token up.
LONG Current();

// Whether the thread that had the token has ended (it may have ended without a word); looking
// costs a kernel call.
bool HasEnded(LONG lToken);

}

#endif
