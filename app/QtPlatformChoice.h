// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of Qt's window-system platforms the game runs on when nobody has named one.
//
// In GNOME's Wayland session Qt makes the game a native Wayland client, and there mutter lists
// the splash in the overview, Alt+Tab and the dash: xdg-shell can ask for none of that, and
// mutter offers no protocol that can (seen with GNOME 43 and GNOME 48, Qt 6.4 and Qt 6.8).
// Natively mutter also draws no title bars: Qt 6.4 draws stand-ins that look like nothing else
// on GNOME, Qt 6.8 GNOME-like ones, without buttons where no desktop portal tells it which.
// Through XWayland mutter decorates, centres and leaves out the splash by its X11 rules, and
// rings its bell: what Qt 5 programs got there by default. The price is a blurred picture at
// fractional scales. Elsewhere, KDE and sway among them, Qt's own choice stands.

#include <functional>
#include <optional>
#include <string_view>

namespace tobrella::app {

// Reads one environment variable: nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The platforms the game asks Qt for, in Qt's form ("xcb;wayland": the first that starts), or
// nothing for Qt's own choice. QT_QPA_PLATFORM, when
// set, is always left as it is.
std::optional<std::string_view> PlatformToChoose(const Environment& environment);

// Before QApplication: sets QT_QPA_PLATFORM to the choice above. A -platform option on the
// command line still wins, as Qt reads it over the environment.
void ChooseQtPlatform();

} // namespace tobrella::app
