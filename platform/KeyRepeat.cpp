// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyRepeat.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tobrella::platform {

// Remembers each key release and compares the next press with it. A press that matches is held
// back and sent again to the same object as a repeat; other events pass unchanged.
bool KeyRepeat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Events made inside the program carry no key code: only the window system's are compared.
    const Stamp stamp{key->nativeScanCode(), key->timestamp()};
    if (event->type() == QEvent::KeyRelease) {
        lastRelease_ = stamp;
        return false;
    }
    const bool missedRepeat =
        !key->isAutoRepeat() && stamp.nativeScanCode != 0 && lastRelease_ == stamp;
    // A release counts for the next press only, repeat or not.
    lastRelease_.reset();
    if (!missedRepeat) {
        return false;
    }
    QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                     key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                     /*autorep=*/true, key->count(), key->device());
    repeat.setTimestamp(key->timestamp());
    // The copy passes through this filter again and is let through, being marked as a repeat.
    QCoreApplication::sendEvent(watched, &repeat);
    // Whoever sent the original learns from it whether the copy was accepted.
    event->setAccepted(repeat.isAccepted());
    return true;
}

} // namespace tobrella::platform
