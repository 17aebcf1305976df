// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A display that counts the win scan's probes on their way to the real one. The benchmarks take
// their platform services and plain display from the tests' fakes.

#include "rules/BoardDisplay.h"

namespace tobrella::bench {

// Passes every call on to `target` and counts the probes: each probe reads its disc's colour
// exactly once, and nothing else in the scan reads one.
class CountingDisplay final : public BoardDisplay {
public:
    explicit CountingDisplay(BoardDisplay& target) : target_(target) {}

    Colour FillColour(std::int16_t disc) const override {
        ++reads;
        return target_.FillColour(disc);
    }
    void SetFillColour(std::int16_t disc, Colour colour) override {
        target_.SetFillColour(disc, colour);
    }
    void SetCaption(const platform::Text& caption) override { target_.SetCaption(caption); }

    mutable long reads = 0;

private:
    BoardDisplay& target_;
};

} // namespace tobrella::bench
