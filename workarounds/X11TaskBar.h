// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window kept out of the task bar on X11, where Qt has no word for it. No Qt window flag
// (Qt 6.4 to 6.11) keeps a window out of the task bar and the pager; the window states do
// (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER), and Qt keeps the states it finds on a window
// when it maps it. mutter, KWin, openbox, xfwm4 and metacity all keep them (openbox then gives
// the window no focus: OpenboxFocus.h). Under Wayland see WaylandShell.h. No version is checked:
// a Qt that adds such a flag would set the same states.

class QWidget;

namespace tobrella::workarounds {

// Before the window is first shown; it makes the window's X11 window, where the window stands
// then. Nothing where Qt does not run on X11.
void LeaveOutOfX11TaskBar(QWidget& window);

} // namespace tobrella::workarounds
