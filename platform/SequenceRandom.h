// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's random source: a Mersenne Twister with its standard default seed, turned into a
// double with the generator's own 53-bit recipe. Both are fixed by the C++ standard and the
// original algorithm, so every run on every standard library draws the same sequence
// (std::uniform_real_distribution is not portable in that way).

#include "platform/Services.h"

#include <random>

namespace tobrella::platform {

class SequenceRandom final : public RandomSource {
public:
    double Rnd() override {
        const auto high = static_cast<double>(generator_() >> 5); // 27 bits
        const auto low = static_cast<double>(generator_() >> 6);  // 26 bits
        return (high * 67108864.0 + low) / 9007199254740992.0;    // / 2^53
    }

private:
    std::mt19937 generator_; // default seed 5489, never reseeded
};

} // namespace tobrella::platform
