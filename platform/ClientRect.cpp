// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClientRect.h"

#include <QWidget>

namespace tobrella::platform {

// Measures from the widget's own top-left corner, so right and bottom lie one past the last pixel.
ClientRect GetClientRect(const QWidget& clientArea) {
    return {0, 0, clientArea.width(), clientArea.height()};
}

} // namespace tobrella::platform
