// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What comes between two message boxes, where a desktop needs more than Qt's boxes give
// (workarounds/BoxPause.h). Without it each box shows at once and goes when answered.

#include <QWidget>

#include <memory>

namespace tobrella::platform {

class BetweenBoxes {
public:
    virtual ~BetweenBoxes() = default;
    // Returns once a box may show.
    virtual void AwaitTurn() = 0;
    // The box has been answered; takes it.
    virtual void Answered(std::unique_ptr<QWidget> box) = 0;
};

} // namespace tobrella::platform
