// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's sound theme (the freedesktop.org sound naming), played through the sound
// server as desktops play their event sounds: the bell under a Wayland compositor that rings
// none for its clients. KWin 5.27 and sway (1.7 and 1.10) offer no bell protocol; KWin 6.3 offers
// the standard one (xdg-system-bell), which Qt's Wayland plugin rings from Qt 6.11 on and the
// game leaves to it. WaylandBell.h says when the theme's bell is played.

#include <QLibrary>

struct ca_context;

namespace tobrella::workarounds {

class SoundTheme {
public:
    SoundTheme() = default;
    ~SoundTheme();
    SoundTheme(const SoundTheme&) = delete;
    SoundTheme& operator=(const SoundTheme&) = delete;

    // Starts the theme's bell and returns at once; silent where no sound can be played,
    // libcanberra missing included.
    void PlayBell();

private:
    // libcanberra and its codecs are read at the first sound, not at start-up: most games
    // never need one, and most desktops ring the bell themselves.
    QLibrary library_{QStringLiteral("canberra"), 0};
    ca_context* context_ = nullptr;
};

} // namespace tobrella::workarounds
