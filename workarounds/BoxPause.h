// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pause before a message box that follows an answered one at once ("New game?" after the
// winner message): Orca 43 and 48 read only its button or title when it shows before the focus
// is back on the window beneath (Debian 12 and 13), and Orca 43 on a busy machine when it shows
// before Orca has had the release of the answering key (Debian 12). No version is checked: the
// program cannot tell which screen reader listens, and the pause waits only on events every
// desktop sends, half a second at most.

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
    // Watches key events from now on; needs the application object. Input goes nowhere during a
    // pause: the window beneath is in the middle of the move that brought the boxes up.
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
