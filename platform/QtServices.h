// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt implementations of the platform services, and QtPlatform, which owns one of each for
// the running program.

#include "platform/SequenceRandom.h"
#include "platform/Services.h"
#include "platform/SoundTheme.h"
#include "platform/WaylandShell.h"

#include <memory>

namespace tobrella::platform {

class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(const AppInfo& appInfo) : appInfo_(appInfo) {}
    MsgBoxResult MsgBox(const Text& prompt, MsgBoxStyle style, std::optional<Text> title,
                        const std::string& spokenAfter) override;

private:
    const AppInfo& appInfo_;
};

// The desktop's bell. Qt 6.4's Wayland plugin has none (QApplication::beep() does nothing
// there), so under Wayland the compositor's bell rings where it offers one, and the sound
// theme's bell plays where it does not.
class QtSpeaker final : public Speaker {
public:
    void Beep() override;

private:
    bool waylandAsked_ = false;
    std::unique_ptr<WaylandShell> wayland_; // found at the first beep
    SoundTheme soundTheme_;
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

class QtPlatform {
public:
    Services services() {
        return {messageBoxes_, speaker_, screen_, appInfo_, random_, programEnd_};
    }

private:
    QtAppInfo appInfo_;
    QtMessageBoxes messageBoxes_{appInfo_};
    QtSpeaker speaker_;
    QtScreen screen_;
    SequenceRandom random_;
    QtProgramEnd programEnd_;
};

} // namespace tobrella::platform
