// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtPlatformChoice.h"

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <string>
#include <string_view>

namespace tobrella::app {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// XDG_CURRENT_DESKTOP is a colon-separated list, such as "ubuntu:GNOME".
bool NamesGnome(std::string_view desktops) {
    return std::ranges::any_of(desktops | std::views::split(':'), [](auto desktop) {
        return std::string_view(desktop.begin(), desktop.end()) == "GNOME";
    });
}

} // namespace

std::optional<std::string_view> PlatformToChoose(const Environment& environment) {
    if (IsSet(environment("QT_QPA_PLATFORM"))) {
        return std::nullopt;
    }
    const char* session = environment("XDG_SESSION_TYPE");
    const char* desktops = environment("XDG_CURRENT_DESKTOP");
    // DISPLAY names the session's XWayland; without it only Wayland is there.
    if (IsSet(session) && std::string_view(session) == "wayland" && IsSet(desktops) &&
        NamesGnome(desktops) && IsSet(environment("DISPLAY"))) {
        // Qt tries them in turn: native Wayland still when XWayland refuses the connection.
        return "xcb;wayland";
    }
    return std::nullopt;
}

void ChooseQtPlatform() {
    if (const auto platform = PlatformToChoose(&std::getenv)) {
        setenv("QT_QPA_PLATFORM", std::string(*platform).c_str(), 0);
    }
}

} // namespace tobrella::app
