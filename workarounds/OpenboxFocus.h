// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// openbox (3.6) gives no keyboard focus to a new normal window kept out of the task bar
// (X11TaskBar.h), as it would to a dialog, unless the window asks for it; mutter, KWin, xfwm4
// and metacity focus it anyway. No version is checked: asking does no harm where the window
// manager focuses the window by itself.

class QWidget;

namespace tobrella::workarounds {

// Once the window is shown: asks for the keyboard focus on X11. Nothing elsewhere: a Wayland
// compositor alone decides, and Qt 6.4 cannot ask there.
void AskForX11Focus(QWidget& window);

} // namespace tobrella::workarounds
