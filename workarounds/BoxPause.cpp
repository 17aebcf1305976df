// SPDX-License-Identifier: GPL-3.0-or-later
// The pause Orca 43 and 48 need between two message boxes: see BoxPause.h.
#include "workarounds/BoxPause.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtAlgorithms>

namespace tobrella::workarounds {

BoxPause::BoxPause() {
    // Installed before the event loop runs, and so before Qt's screen reader bridge starts: the
    // bridge's filter, installed later, meets key events first and holds each until the screen
    // reader has had it, so this one sees a key's release once the screen reader has.
    QCoreApplication::instance()->installEventFilter(this);
}

BoxPause::~BoxPause() {
    qDeleteAll(answeredBoxes_); // the program ended within their half second
}

void BoxPause::AwaitTurn() {
    if (!nextBox_.hasExpired() && !Settled()) {
        QEventLoop pause;
        pause_ = &pause;
        QTimer::singleShot(static_cast<int>(nextBox_.remainingTime()), &pause, &QEventLoop::quit);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, &pause, [this] {
            if (Settled()) {
                pause_->quit();
            }
        });
        pause.exec();
        pause_ = nullptr;
    }
    // A key whose release went to another program must not hold up the boxes to come.
    keysDown_.clear();
}

void BoxPause::Answered(std::unique_ptr<QWidget> box) {
    nextBox_.setRemainingTime(kLongestPause);
    // Qt's screen reader bridge (Qt 6.4 to 6.11) may still hold the release of the key that
    // answered the box, and drops its copy without freeing it where the box has gone.
    std::erase_if(answeredBoxes_, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    QWidget* answered = box.release();
    answeredBoxes_.emplace_back(answered);
    QTimer::singleShot(kLongestPause, answered, &QObject::deleteLater);
}

bool BoxPause::Settled() const {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && focus->isVisible() && keysDown_.isEmpty();
}

bool BoxPause::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool press = event->type() == QEvent::KeyPress;
        if (!key.isAutoRepeat()) {
            if (press) {
                keysDown_.insert(key.key());
            } else {
                keysDown_.remove(key.key());
            }
        }
        if (pause_ != nullptr && Settled()) {
            pause_->quit();
        }
        // Presses go nowhere while pausing; releases pass, to whoever had the press.
        return pause_ != nullptr && press;
    }
    case QEvent::ShortcutOverride:
        // Taken, so that no menu shortcut fires either.
        if (pause_ != nullptr) {
            event->accept();
        }
        return pause_ != nullptr;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return pause_ != nullptr;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tobrella::workarounds
