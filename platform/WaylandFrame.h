#pragma once
// Dialog frames under a Wayland compositor. There the compositor decorates a window fully, title
// bar and border, or not at all (xdg-decoration knows no border-only mode), and a client cannot
// place its windows: a fixed-size window is centred by compositors that float it (sway, GNOME,
// KDE). A window framed without a title bar therefore goes undecorated and draws its own thin
// border.

class QWidget;

namespace tobrella::platform {

// Under Wayland: no decoration from the compositor, and a one-pixel border drawn by the window
// itself along its edges, over its margin. Elsewhere nothing changes. Call before the window is
// first shown.
void FrameWithoutTitleBarOnWayland(QWidget& window);

} // namespace tobrella::platform
