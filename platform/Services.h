// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services the game takes from its platform, each behind a small interface so that the
// rules and the windows can be driven by test doubles. Plain C++: the Qt implementations live
// in QtServices.h.

#include "platform/Text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tobrella::platform {

enum class MsgBoxStyle : std::int16_t {
    OkOnly = 0,
    YesNoQuestion = 36, // question icon (32) + Yes and No buttons (4)
};

enum class MsgBoxResult : std::int16_t {
    Ok = 1,
    Yes = 6,
    No = 7,
};

// Modal message boxes, in the player's language. Without a title the application's title is
// shown. `spokenAfter`, already in the player's language (UTF-8), is not shown: screen readers
// read it after the prompt.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgBoxResult MsgBox(const Text& prompt, MsgBoxStyle style,
                                std::optional<Text> title = std::nullopt,
                                const std::string& spokenAfter = {}) = 0;
};

class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void Beep() = 0;
};

// Twips are 1/1440 inch; the screen reports how many make one pixel on each axis.
class Screen {
public:
    virtual ~Screen() = default;
    virtual float TwipsPerPixelX() const = 0;
    virtual float TwipsPerPixelY() const = 0;
};

struct AppVersion {
    std::int16_t Major;
    std::int16_t Minor;
    std::int16_t Revision;
};

class AppInfo {
public:
    virtual ~AppInfo() = default;
    virtual AppVersion Version() const = 0;
    virtual std::string Title() const = 0;
};

// Uniform numbers in [0, 1), the same sequence in every run.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double Rnd() = 0;
};

// Ends the program at once, closing all windows.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void End() = 0;
};

// The whole platform as the game sees it; the objects are owned elsewhere.
struct Services {
    MessageBoxes& messageBoxes;
    Speaker& speaker;
    Screen& screen;
    AppInfo& appInfo;
    RandomSource& random;
    ProgramEnd& programEnd;
};

} // namespace tobrella::platform
