// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A condition the program's own logic guarantees. Where the tests are built it ends the program
// with the condition's text when it is false, so that a broken guarantee cannot pass silently;
// a release build does not evaluate it.

#include <cstdio>
#include <cstdlib>

namespace tobrella {

[[noreturn]] inline void InvariantBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

} // namespace tobrella

#ifdef TOBRELLA_CHECK_INVARIANTS
#define TOBRELLA_INVARIANT(condition)                                                              \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::tobrella::InvariantBroken(#condition, __FILE__, __LINE__))
#else
#define TOBRELLA_INVARIANT(condition) static_cast<void>(0)
#endif
