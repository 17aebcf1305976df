// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundTheme.h"

#include "platform/Version.h"

#include <canberra.h>

namespace tobrella::platform {

SoundTheme::~SoundTheme() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

void SoundTheme::PlayBell() {
    if (context_ == nullptr) {
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return;
        }
        // Sound servers list the game's sounds under its name and desktop entry.
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, kApplicationTitle,
                                CA_PROP_APPLICATION_ID, kApplicationId, nullptr);
    }
    // The window system's bell; themes without one fall back to their plain "bell".
    ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr);
}

} // namespace tobrella::platform
