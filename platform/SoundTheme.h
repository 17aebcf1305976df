// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's sound theme (the freedesktop.org sound naming), played through the sound
// server as desktops play their event sounds: for a bell where the compositor rings none.

struct ca_context;

namespace tobrella::platform {

class SoundTheme {
public:
    SoundTheme() = default;
    ~SoundTheme();
    SoundTheme(const SoundTheme&) = delete;
    SoundTheme& operator=(const SoundTheme&) = delete;

    // Starts the theme's bell and returns at once; silent where no sound can be played.
    void PlayBell();

private:
    // Opened at the first sound: most games never need one.
    ca_context* context_ = nullptr;
};

} // namespace tobrella::platform
