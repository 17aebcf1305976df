// SPDX-License-Identifier: GPL-3.0-or-later
// The repeats of a held key that Qt's X11 plugin (Qt 6.4 and 6.8) lets through as new
// presses: see KeyRepeat.h.
#include "workarounds/KeyRepeat.h"

#include <QKeyEvent>

namespace tobrella::workarounds {

bool KeyRepeat::IsUnmarkedRepeat(const QEvent& event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    // Only the window system's events carry a key code and a time: events made or copied inside
    // the program, which may have neither, are passed over.
    const Stamp stamp{key.nativeScanCode(), key.timestamp()};
    if (stamp.nativeScanCode == 0 || stamp.timestamp == 0) {
        return false;
    }
    if (event.type() == QEvent::KeyRelease) {
        lastRelease_ = stamp;
        return false;
    }
    const bool repeat = lastRelease_ == stamp;
    lastRelease_.reset();
    return repeat && !key.isAutoRepeat();
}

} // namespace tobrella::workarounds
