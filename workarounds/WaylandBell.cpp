// SPDX-License-Identifier: GPL-3.0-or-later
// The bell Qt's Wayland plugin does not ring (up to Qt 6.8, and in 6.11 where the compositor
// offers no standard bell): see WaylandBell.h.
#include "workarounds/WaylandBell.h"

#include <QLibraryInfo>

namespace tobrella::workarounds {

WaylandBell WaylandBellFor(const QVersionNumber& qt, bool standardBellOffered,
                           bool gtkShellBellOffered) {
    static const QVersionNumber kFirstQtRingingTheStandardBell(6, 11);
    if (standardBellOffered && qt >= kFirstQtRingingTheStandardBell) {
        return WaylandBell::Qts;
    }
    return gtkShellBellOffered ? WaylandBell::GtkShell : WaylandBell::SoundTheme;
}

bool WaylandBellRinger::Ring() {
    if (!waylandAsked_) {
        waylandAsked_ = true;
        wayland_ = WaylandShell::Connect();
    }
    if (!wayland_) {
        return false; // X11: the window manager's bell, as the desktop sets it up
    }
    switch (WaylandBellFor(QLibraryInfo::version(), wayland_->OffersStandardBell(),
                           wayland_->OffersGtkShellBell())) {
    case WaylandBell::Qts:
        return false;
    case WaylandBell::GtkShell:
        wayland_->RingGtkShellBell();
        return true;
    case WaylandBell::SoundTheme:
        soundTheme_.PlayBell();
        return true;
    }
    return false;
}

} // namespace tobrella::workarounds
