// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client rectangle of a window in pixels, as the board layout expects it: the area the
// window can draw in, below its menu bar.

class QWidget;

namespace tobrella::platform {

struct ClientRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// `clientArea` is the widget that makes up the window's client area.
ClientRect GetClientRect(const QWidget& clientArea);

} // namespace tobrella::platform
