// SPDX-License-Identifier: GPL-3.0-or-later
#include "workarounds/BoxHandOver.h"

#include <QAccessible>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <QtAlgorithms>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace tobrella::workarounds {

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

BoxHandOver::BoxHandOver(ReaderListens readerListens)
    : readerListens_(readerListens ? std::move(readerListens) : &QAccessible::isActive) {
    MeetEventsFirst(this);
}

BoxHandOver::~BoxHandOver() {
    qDeleteAll(answeredBoxes_); // the program ended within their half second
}

void BoxHandOver::AwaitTurn() {
    if (answered_.isValid()) {
        Await();
    }
    // A key whose release went to another program must not hold up the boxes to come.
    keysDown_.clear();
    readerBehind_ = false;
    // Ahead of Qt's screen reader bridge, which may have started since: so that each key event
    // it holds comes here first, and the time until its copy tells whether the screen reader
    // answered.
    MeetEventsFirst(this);
}

void BoxHandOver::Answered(std::unique_ptr<QWidget> box) {
    answered_.start();
    std::erase_if(answeredBoxes_, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    QWidget* answered = box.release();
    answeredBoxes_.emplace_back(answered);
    QTimer::singleShot(kLongestWait, answered, &QObject::deleteLater);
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
    return FocusIsBack() && keysDown_.isEmpty() && !BridgeHoldsAny() && !readerBehind_;
}

QDeadlineTimer BoxHandOver::Deadline() const {
    const auto longest = readerBehind_ ? kLongestWaitForAReaderBehind : kLongestWait;
    return QDeadlineTimer(longest - std::chrono::milliseconds(answered_.elapsed()));
}

bool BoxHandOver::BridgeHoldsAny() const {
    // One done without a copy was taken by the screen reader.
    return !std::all_of(heldByBridge_.begin(), heldByBridge_.end(), std::mem_fn(&Held::Done));
}

void BoxHandOver::Track(const QKeyEvent& key, bool dropped) {
    const bool throughBridge = readerListens_();
    if (throughBridge && !key.spontaneous() && Copied(key)) {
        return;
    }
    if (key.type() == QEvent::KeyPress) {
        keysDown_.insert(key.key());
    } else {
        keysDown_.remove(key.key());
    }
    if (throughBridge && key.spontaneous() && !dropped) {
        // The original: the bridge, behind this filter, takes it next.
        std::erase_if(heldByBridge_, std::mem_fn(&Held::Done));
        heldByBridge_.push_back({key.type(), key.key(), {}});
        heldByBridge_.back().since.start();
    }
}

bool BoxHandOver::Copied(const QKeyEvent& copy) {
    // The bridge passes copies on in the order it took the originals; those before this one
    // that never came were taken by the screen reader.
    const auto original =
        std::find_if(heldByBridge_.begin(), heldByBridge_.end(), [&copy](const Held& held) {
            return held.type == copy.type() && held.key == copy.key();
        });
    if (original == heldByBridge_.end()) {
        return false;
    }
    if (std::chrono::milliseconds(original->since.elapsed()) >= kBridgeWait) {
        readerBehind_ = true;
    }
    heldByBridge_.erase(heldByBridge_.begin(), std::next(original));
    return true;
}

bool BoxHandOver::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Presses go nowhere while waiting; releases pass, to whoever had the press.
        const bool drop = waiting_ && event->type() == QEvent::KeyPress;
        if (!key.isAutoRepeat()) {
            Track(key, drop);
        }
        return drop;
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

} // namespace tobrella::workarounds
