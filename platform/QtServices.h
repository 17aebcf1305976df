// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt implementations of the platform services, and QtPlatform, which owns one of each for
// the running program.

#include "platform/BoxWorkarounds.h"
#include "platform/SequenceRandom.h"
#include "platform/Services.h"

#include <functional>
#include <utility>

namespace tobrella::platform {

class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(const AppInfo& appInfo, BoxWorkarounds workarounds = {})
        : appInfo_(appInfo), workarounds_(std::move(workarounds)) {}
    MsgBoxResult MsgBox(const Text& prompt, MsgBoxStyle style, std::optional<Text> title,
                        const std::string& spokenAfter) override;

private:
    const AppInfo& appInfo_;
    BoxWorkarounds workarounds_;
};

// The desktop's bell as Qt rings it (on X11 the window manager's), unless the bell handed in
// rings one instead: main hands one in for the window systems where Qt rings none.
class QtSpeaker final : public Speaker {
public:
    // Rings a bell and returns true, or returns false and leaves the bell to Qt.
    using OwnBell = std::function<bool()>;
    explicit QtSpeaker(OwnBell ownBell = {}) : ownBell_(std::move(ownBell)) {}
    void Beep() override;

private:
    OwnBell ownBell_;
};

class QtScreen final : public Screen {
public:
    float TwipsPerPixelX() const override;
    float TwipsPerPixelY() const override;
};

class QtAppInfo final : public AppInfo {
public:
    AppVersion Version() const override;
    std::string Title() const override;
};

class QtProgramEnd final : public ProgramEnd {
public:
    void End() override;
};

// main hands in what the window systems and screen readers need beyond Qt: a bell where Qt
// rings none, and what message boxes need.
class QtPlatform {
public:
    explicit QtPlatform(QtSpeaker::OwnBell ownBell = {}, BoxWorkarounds boxWorkarounds = {})
        : messageBoxes_(appInfo_, std::move(boxWorkarounds)), speaker_(std::move(ownBell)) {}

    Services services() {
        return {messageBoxes_, speaker_, screen_, appInfo_, random_, programEnd_};
    }

private:
    QtAppInfo appInfo_;
    QtMessageBoxes messageBoxes_;
    QtSpeaker speaker_;
    QtScreen screen_;
    SequenceRandom random_;
    QtProgramEnd programEnd_;
};

} // namespace tobrella::platform
