// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pause between an answered message box and one that follows it at once (the winner
// message and "New game?"). Orca 43 and 48 read only the next box's button or title when it
// shows before the window manager has given the focus back to the window beneath, and Orca 43
// when it shows before Orca has had the release of the key that answered the box (Debian 12
// and 13). So the next box waits for both, half a second at most, and input meanwhile goes
// nowhere: the window beneath is in the middle of the move that brought the boxes up. No
// version is checked: the program cannot tell which screen reader listens, and the pause ends
// on the events themselves, at once where nothing is awaited.

#include "platform/BoxWorkarounds.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>
#include <vector>

class QEventLoop;

namespace tobrella::workarounds {

class BoxPause final : public QObject, public platform::BetweenBoxes {
public:
    // Watches key events from now on; needs the application object.
    BoxPause();
    ~BoxPause() override;
    void AwaitTurn() override;
    void Answered(std::unique_ptr<QWidget> box) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr std::chrono::milliseconds kLongestPause{500};

    bool Settled() const;

    QSet<int> keysDown_;
    QDeadlineTimer nextBox_; // when the box after the last answered one shows at the latest
    std::vector<QPointer<QWidget>> answeredBoxes_; // each living out its half second
    QEventLoop* pause_ = nullptr;
};

} // namespace tobrella::workarounds
