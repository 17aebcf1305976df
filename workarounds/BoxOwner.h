// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message box tied to a window kept out of the task bar is kept out with it: GNOME Shell (43
// and 48, on X11 and through XWayland) then lists the opening question in none of Alt+Tab, the
// overview and the dash while the splash waits behind it. So no box is tied to the splash, the
// program's one window kept out of the task bar and its one frameless window (DialogFrame.h).
// No version is checked: a box tied to no window is placed and listed by every desktop alike.

class QWidget;

namespace tobrella::workarounds {

// Whether a message box may be tied to `window`, the active one.
bool MayOwnBoxes(const QWidget& window);

} // namespace tobrella::workarounds
