// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks the repeats of a held key as repeats where Qt's X11 plugin takes one for a new press.
//
// The X server repeats a held key as a release and a press stamped with the same time. Qt 6.4
// tells such a pair from a real release by looking for the press among the events it has
// already read when it handles the release; on a busy machine the press may not have been read
// yet, and the repeat then reaches the widgets as a new press (seen under openbox and mutter:
// a held digit dropped two to four discs). A press with the key code and time of the release
// just before it is a repeat whatever Qt found.

#include <QObject>

#include <cstdint>
#include <optional>

namespace tobrella::platform {

class KeyRepeat final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Stamp {
        std::uint32_t nativeScanCode;
        std::uint64_t timestamp;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> lastRelease_;
};

} // namespace tobrella::platform
