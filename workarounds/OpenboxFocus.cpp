// SPDX-License-Identifier: GPL-3.0-or-later
// The focus openbox gives no window kept out of the task bar: see OpenboxFocus.h.
#include "workarounds/OpenboxFocus.h"

#include <QGuiApplication>
#include <QWidget>

namespace tobrella::workarounds {

void AskForX11Focus(QWidget& window) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        window.activateWindow();
    }
}

} // namespace tobrella::workarounds
