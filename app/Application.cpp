// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QKeyEvent>

namespace tobrella::app {

// On X11, delivers an unmarked repeat of a held key as a copy flagged as auto-repeat; every other
// event goes through unchanged.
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
    // The constructor takes no timestamp, so the copy would otherwise lose the key's time.
    repeat.setTimestamp(key.timestamp());
    repeat.setAccepted(key.isAccepted());
    const bool handled = QApplication::notify(receiver, &repeat);
    // Receivers accept or ignore the copy, so their answer is carried back to the event the sender
    // holds.
    event->setAccepted(repeat.isAccepted());
    return handled;
}

} // namespace tobrella::app
