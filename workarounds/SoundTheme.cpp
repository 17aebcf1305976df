// SPDX-License-Identifier: GPL-3.0-or-later
// The sound theme's bell, for Wayland compositors that ring none for their clients (KWin, sway):
// see SoundTheme.h.
#include "workarounds/SoundTheme.h"

#include "platform/Version.h"

#include <canberra.h>

namespace tobrella::workarounds {

namespace {

template <typename Function> Function* Resolve(QLibrary& library, const char* name) {
    return reinterpret_cast<Function*>(library.resolve(name));
}

} // namespace

SoundTheme::~SoundTheme() {
    if (context_ != nullptr) {
        Resolve<decltype(ca_context_destroy)>(library_, "ca_context_destroy")(context_);
    }
}

void SoundTheme::PlayBell() {
    auto* play = Resolve<decltype(ca_context_play)>(library_, "ca_context_play");
    if (context_ == nullptr) {
        auto* create = Resolve<decltype(ca_context_create)>(library_, "ca_context_create");
        auto* changeProps =
            Resolve<decltype(ca_context_change_props)>(library_, "ca_context_change_props");
        if (play == nullptr || create == nullptr || changeProps == nullptr ||
            create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return;
        }
        // Sound servers list the game's sounds under its name and desktop entry.
        changeProps(context_, CA_PROP_APPLICATION_NAME, platform::kApplicationTitle,
                    CA_PROP_APPLICATION_ID, platform::kApplicationId, nullptr);
    }
    // The window system's bell; themes without one fall back to their plain "bell".
    play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr);
}

} // namespace tobrella::workarounds
