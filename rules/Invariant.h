// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A condition the program's own logic guarantees. When it is false the program ends with the
// condition's text, in every build, so that a broken guarantee cannot pass silently: each check
// is a comparison or two on the way of a move, which costs nothing measurable (make bench).

#include <cstdio>
#include <cstdlib>

namespace tobrella {

[[noreturn]] inline void InvariantBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

} // namespace tobrella

#define TOBRELLA_INVARIANT(condition)                                                              \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::tobrella::InvariantBroken(#condition, __FILE__, __LINE__))
