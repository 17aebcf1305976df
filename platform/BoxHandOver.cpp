// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BoxHandOver.h"

#include <QAccessible>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace tobrella::platform {

namespace {

bool FocusIsBack() {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && focus->isVisible();
}

void MeetEventsFirst(QObject* filter) {
    // The filter installed last meets events first; installed again, it moves to the front.
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

BoxHandOver::BoxHandOver() {
    MeetEventsFirst(this);
}

void BoxHandOver::AwaitTurn() {
    if (answered_.isValid()) {
        Await();
    }
    // A key whose release went to another program must not hold up the boxes to come.
    heldKeys_.clear();
    readerBehind_ = false;
    // Ahead of Qt's screen reader bridge, which may have started since: so the original of each
    // key event it holds comes here first, and the time until its copy tells whether the screen
    // reader answered.
    MeetEventsFirst(this);
}

void BoxHandOver::Answered() {
    answered_.start();
}

void BoxHandOver::Await() {
    const auto done = [this] { return Settled() || Deadline().hasExpired(); };
    if (done()) {
        return;
    }
    QEventLoop loop;
    waiting_ = true;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(std::chrono::milliseconds(10));
    loop.exec();
    waiting_ = false;
}

bool BoxHandOver::Settled() const {
    return FocusIsBack() && heldKeys_.isEmpty() && !readerBehind_;
}

QDeadlineTimer BoxHandOver::Deadline() const {
    const auto longest = readerBehind_ ? kLongestWaitForAReaderBehind : kLongestWait;
    return QDeadlineTimer(longest - std::chrono::milliseconds(answered_.elapsed()));
}

void BoxHandOver::KeyReleased(const QKeyEvent& key) {
    if (key.spontaneous() && QAccessible::isActive()) {
        // The original, which the bridge is about to hold for the screen reader; its copy, not
        // spontaneous, follows.
        releaseWithReader_.start();
        return;
    }
    if (!heldKeys_.remove(key.key())) {
        return;
    }
    readerBehind_ = releaseWithReader_.isValid() &&
                    std::chrono::milliseconds(releaseWithReader_.elapsed()) >= kBridgeWait;
    releaseWithReader_.invalidate();
}

bool BoxHandOver::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!key.isAutoRepeat()) {
            heldKeys_.insert(key.key());
        }
        return waiting_;
    }
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!key.isAutoRepeat()) {
            KeyReleased(key);
        }
        return false;
    }
    case QEvent::ShortcutOverride:
        // Taken, so that no menu shortcut fires either.
        if (waiting_) {
            event->accept();
        }
        return waiting_;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return waiting_;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tobrella::platform
