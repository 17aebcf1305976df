// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answering a real message box in a test: the box may pause before it shows (one that follows
// an answered box waits for the focus to come back), so the answer waits for the box.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <utility>

namespace tobrella::testing {

// Calls `answer` with the next message box once it is up.
inline void WhenABoxShows(std::function<void(QMessageBox&)> answer) {
    class Watch final : public QObject {
    public:
        explicit Watch(std::function<void(QMessageBox&)> answer)
            : QObject(qApp), answer_(std::move(answer)) {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box != nullptr && event->type() == QEvent::Show) {
                qApp->removeEventFilter(this);
                deleteLater();
                // From the box's own event loop: an answer inside show() would come before it.
                QTimer::singleShot(0, box, [box, answer = std::move(answer_)] { answer(*box); });
            }
            return false;
        }

    private:
        std::function<void(QMessageBox&)> answer_;
    };
    new Watch(std::move(answer));
}

} // namespace tobrella::testing
