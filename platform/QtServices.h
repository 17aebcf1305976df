// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt implementations of the platform services, and QtPlatform, which owns one of each for
// the running program.

#include "platform/SequenceRandom.h"
#include "platform/Services.h"
#include "platform/SoundTheme.h"
#include "platform/WaylandShell.h"

#include <QElapsedTimer>
#include <QVersionNumber>

#include <chrono>
#include <memory>

namespace tobrella::platform {

class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(const AppInfo& appInfo) : appInfo_(appInfo) {}
    MsgBoxResult MsgBox(const Text& prompt, MsgBoxStyle style, std::optional<Text> title,
                        const std::string& spokenAfter) override;

private:
    // How long a box shown right after another was answered waits for the focus to come back to
    // the window beneath (QtServices.cpp); past it, without a window manager say, it shows anyway.
    static constexpr std::chrono::milliseconds kFocusBackWait{500};
    const AppInfo& appInfo_;
    QElapsedTimer lastAnswer_;
};

// Which bell rings under Wayland. Qt's Wayland plugin rang none up to Qt 6.8 (its
// QApplication::beep() did nothing, seen with Qt 6.4 and 6.8); Qt 6.11 rings the compositor's
// through the standard xdg-system-bell protocol, where the compositor offers it (6.9 and 6.10
// not checked). Otherwise the compositor's bell rings through GNOME's shell protocol where it is
// offered, and the sound theme's bell plays where neither is.
enum class WaylandBell { Qts, GtkShell, SoundTheme };
WaylandBell WaylandBellFor(const QVersionNumber& qt, bool standardBellOffered,
                           bool gtkShellBellOffered);

// The desktop's bell: on X11 the window manager's, under Wayland as above.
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
