// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bell under Wayland, where Qt rings none. Qt's Wayland plugin rang none up to Qt 6.8 (its
// QApplication::beep() did nothing, seen with Qt 6.4 and 6.8); Qt 6.11 rings the compositor's
// through the standard xdg-system-bell protocol, where the compositor offers it (6.9 and 6.10
// not checked), and the version is checked at run time. Otherwise the compositor's bell rings
// through GNOME's shell protocol where it is offered (mutter), and the sound theme's bell plays
// where neither is (KWin, sway). On X11 Qt rings the window manager's bell, in every version.

#include "workarounds/SoundTheme.h"
#include "workarounds/WaylandShell.h"

#include <QVersionNumber>

#include <memory>

namespace tobrella::workarounds {

enum class WaylandBell { Qts, GtkShell, SoundTheme };
WaylandBell WaylandBellFor(const QVersionNumber& qt, bool standardBellOffered,
                           bool gtkShellBellOffered);

// Handed to the platform's speaker by main: rings the bell Qt does not ring.
class WaylandBellRinger {
public:
    // True when it rang a bell; false where Qt's own rings (X11, or Qt 6.11 with the standard
    // bell offered).
    bool Ring();

private:
    bool waylandAsked_ = false;
    std::unique_ptr<WaylandShell> wayland_; // found at the first ring
    SoundTheme soundTheme_;
};

} // namespace tobrella::workarounds
