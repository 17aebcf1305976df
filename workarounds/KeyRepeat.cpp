// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyRepeat.h"

#include <QKeyEvent>

namespace tobrella::platform {

bool KeyRepeat::IsUnmarkedRepeat(const QEvent& event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    // Only the window system's events carry a key code and a time: events made or copied inside
    // the program, which may have neither, are passed over.
    const Stamp stamp{key.nativeScanCode(), key.timestamp()};
    if (stamp.nativeScanCode == 0 || stamp.timestamp == 0) {
        return false;
    }
    if (event.type() == QEvent::KeyRelease) {
        lastRelease_ = stamp;
        return false;
    }
    const bool repeat = lastRelease_ == stamp;
    lastRelease_.reset();
    return repeat && !key.isAutoRepeat();
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), onX11_(platformName() == QLatin1String("xcb")) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!onX11_ || !keyRepeat_.IsUnmarkedRepeat(*event)) {
        return QApplication::notify(receiver, event);
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    QKeyEvent repeat(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(),
                     key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                     /*autorep=*/true, key.count(), key.device());
    repeat.setTimestamp(key.timestamp());
    repeat.setAccepted(key.isAccepted());
    const bool handled = QApplication::notify(receiver, &repeat);
    event->setAccepted(repeat.isAccepted());
    return handled;
}

} // namespace tobrella::platform
