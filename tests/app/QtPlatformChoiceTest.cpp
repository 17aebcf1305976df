// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of Qt's platform at start-up, from the environment alone.

#include "app/QtPlatformChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tobrella::app {
namespace {

// GNOME's Wayland session with its XWayland: the game goes through XWayland.
const std::map<std::string, std::string> kGnomeWayland{
    {"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}};

// Takes its map by value, so kGnomeWayland keeps its contents and each case starts from the same
// base. A name already in the map gets the new value, and one not there is added.
std::map<std::string, std::string> With(std::map<std::string, std::string> environment,
                                        const std::string& name, const std::string& value) {
    environment[name] = value;
    return environment;
}

// Also works on its own copy. Erasing is how a case gets an unset variable, which With cannot
// give: it can at most leave a name with an empty value.
std::map<std::string, std::string> Without(std::map<std::string, std::string> environment,
                                           const std::string& name) {
    environment.erase(name);
    return environment;
}

// The first case is the base environment itself, and each later one departs from it in a single
// variable, so a failing case points at the variable that decided it.
TEST(QtPlatformChoiceTest, XWaylandOnGnomesWaylandSessionOnlyWhenNobodyNamedAPlatform) {
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        std::optional<std::string_view> expected;
    } cases[] = {
        {"GNOME on Wayland", kGnomeWayland, "xcb;wayland"},
        {"Ubuntu's GNOME", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "ubuntu:GNOME"),
         "xcb;wayland"},
        {"GNOME Classic", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"),
         "xcb;wayland"},
        {"a platform named", With(kGnomeWayland, "QT_QPA_PLATFORM", "wayland"), std::nullopt},
        {"no XWayland", Without(kGnomeWayland, "DISPLAY"), std::nullopt},
        {"an empty DISPLAY", With(kGnomeWayland, "DISPLAY", ""), std::nullopt},
        {"GNOME on X11", With(kGnomeWayland, "XDG_SESSION_TYPE", "x11"), std::nullopt},
        {"KDE on Wayland", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "KDE"), std::nullopt},
        {"a desktop named like GNOME", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "GNOMEish"),
         std::nullopt},
        {"no desktop named", Without(kGnomeWayland, "XDG_CURRENT_DESKTOP"), std::nullopt},
        {"no session type", Without(kGnomeWayland, "XDG_SESSION_TYPE"), std::nullopt},
    };
    for (const auto& [what, environment, expected] : cases) {
        // Answers as getenv does: nullptr for an unset variable, "" for one set to nothing. That
        // keeps "no XWayland" and "an empty DISPLAY" apart. The pointers lead into this case's own
        // map, which outlives the call.
        const auto lookUp = [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found != environment.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(PlatformToChoose(lookUp), expected) << what;
    }
}

} // namespace
} // namespace tobrella::app
