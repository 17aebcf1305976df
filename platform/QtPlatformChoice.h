// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of Qt's window-system platforms the game runs on when nobody has named one.
//
// In GNOME's Wayland session Qt 6.4 makes the game a native Wayland client, and there mutter
// draws no title bars for it (Qt's plugin draws stand-ins that look like nothing else on that
// desktop), places the splash by its own rule, lists it in the overview and Alt+Tab (xdg-shell
// can ask for none of this), and Qt's plugin has no bell. Through XWayland mutter decorates,
// centres and leaves out the splash by its X11 rules, and rings its bell: what Qt 5 programs
// got there by default. The price is a blurred picture at fractional scales, which GNOME 43
// offers only as an experiment. Elsewhere, KDE and sway among them, Qt's own choice stands.

#include <functional>
#include <optional>
#include <string_view>

namespace tobrella::platform {

// Reads one environment variable: nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The platforms the game asks Qt for, in Qt's form ("xcb;wayland": the first that starts), or
// nothing for Qt's own choice. QT_QPA_PLATFORM, when
// set, is always left as it is.
std::optional<std::string_view> PlatformToChoose(const Environment& environment);

// Before QApplication: sets QT_QPA_PLATFORM to the choice above. A -platform option on the
// command line still wins, as Qt reads it over the environment.
void ChooseQtPlatform();

} // namespace tobrella::platform
