// SPDX-License-Identifier: GPL-3.0-or-later
// No box tied to the window kept out of the task bar: see BoxOwner.h.
#include "workarounds/BoxOwner.h"

#include <QWidget>

namespace tobrella::workarounds {

bool MayOwnBoxes(const QWidget& window) {
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

} // namespace tobrella::workarounds
