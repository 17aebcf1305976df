// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the windows' coordinate unit, the twip (1/1440 inch), and pixels. Every
// conversion of the program goes through these, so that all windows agree on where an edge falls.

#include <cmath>

namespace tobrella::platform {

inline constexpr float kTwipsPerInch = 1440.0f;

constexpr float TwipsPerPixel(double logicalDotsPerInch) {
    return static_cast<float>(kTwipsPerInch / logicalDotsPerInch);
}

// Exact: a pixel count or a pixel's left edge, in twips.
constexpr double PixelsToTwips(double pixels, float twipsPerPixel) {
    return pixels * twipsPerPixel;
}

// Exact: where a length in twips ends in pixels, fractions included, for painting.
constexpr double TwipsToPixels(double twips, float twipsPerPixel) {
    return twips / twipsPerPixel;
}

// The nearest pixel edge, halves away from zero, for the geometry of windows and controls.
// Convert edges rather than sizes, so that neighbouring controls meet as designed. Divided in
// single precision, that of twipsPerPixel: its error (1440 / 51 DPI is no float) then rounds
// away, and an edge that lies on half a pixel at the screen's true density rounds as such.
inline int TwipsToWholePixels(float twips, float twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

} // namespace tobrella::platform
