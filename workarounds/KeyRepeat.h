// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the repeats of a held key that Qt's X11 plugin takes for new presses.
//
// The X server repeats a held key as a release and a press stamped with the same time. Qt's X11
// plugin tells such a pair from a real release by looking for the press among the events it has
// already read when it handles the release; on a busy machine the press may not have been read
// yet, and the repeat then reaches the widgets as a new press. Seen with Qt 6.4 (Debian 12)
// under openbox and mutter, and with Qt 6.8 (Debian 13) under openbox: without this, a held
// digit dropped two to four discs. A press with the key code and time of the release just
// before it is a repeat whatever Qt found; where Qt marked it, nothing changes. So no version is
// checked: the check is each event's own, and a Qt that marks every repeat leaves this idle.

#include <cstdint>
#include <optional>

class QEvent;

namespace tobrella::workarounds {

class KeyRepeat {
public:
    // Takes note of every key event in the order they come; true for a press that is a repeat
    // Qt did not mark as one.
    bool IsUnmarkedRepeat(const QEvent& event);

private:
    struct Stamp {
        std::uint32_t nativeScanCode;
        std::uint64_t timestamp;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> lastRelease_;
};

} // namespace tobrella::workarounds
