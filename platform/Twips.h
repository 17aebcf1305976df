// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the windows' coordinate unit, the twip (1/1440 inch), and pixels.

namespace tobrella::platform {

inline constexpr float kTwipsPerInch = 1440.0f;

constexpr float TwipsPerPixel(double logicalDotsPerInch) {
    return static_cast<float>(kTwipsPerInch / logicalDotsPerInch);
}

} // namespace tobrella::platform
