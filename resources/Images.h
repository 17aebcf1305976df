// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures, as compiled into it.

#include <QIcon>

namespace tobrella::resources {

// Resource path of the splash picture, 562 x 740 pixels.
inline constexpr const char* kSplashPicture = ":/splash.jpg";

// The icon of the board window and of the application: 16 and 32 pixels.
QIcon ApplicationIcon();

} // namespace tobrella::resources
