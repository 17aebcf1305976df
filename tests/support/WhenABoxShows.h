// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answering a real message box in a test: the box may wait a moment before it shows (one that
// follows an answered box waits for the focus to come back), so the answer waits for the box.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <utility>

namespace tobrella::testing {

// Calls `answer` with the next message box once it is up.
inline void WhenABoxShows(std::function<void(QMessageBox&)> answer) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start(5);
}

} // namespace tobrella::testing
