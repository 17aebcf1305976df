// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What main hands in for message boxes where a desktop or a screen reader needs more than Qt's
// boxes give (each in workarounds/). Without any, a box is tied to the active window, shows at
// once, and goes when answered.

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>

namespace tobrella::platform {

// What comes between two message boxes.
class BetweenBoxes {
public:
    virtual ~BetweenBoxes() = default;
    // Returns once a box may show.
    virtual void AwaitTurn() = 0;
    // The box has been answered; takes it.
    virtual void Answered(std::unique_ptr<QWidget> box) = 0;
};

struct BoxWorkarounds {
    // Whether a box may be tied to this window, the active one.
    std::function<bool(const QWidget& window)> mayOwn;
    // Called on each box just before it shows.
    std::function<void(QMessageBox& box)> ready;
    BetweenBoxes* betweenBoxes = nullptr;
};

} // namespace tobrella::platform
