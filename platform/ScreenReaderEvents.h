// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Accessibility events that Qt 6.4's AT-SPI bridge, which carries them to Linux screen readers,
// sends wrong. Where the bridge is running they go out by hand over its own bus connection;
// elsewhere (other platforms, the tests' offscreen platform) Qt's events go out.

class QAccessibleInterface;

namespace tobrella::platform {

// The description of `object` changed. The bridge sends the object's reference where the new
// text belongs; Orca 43 fails on that and ignores the change.
void NotifyDescriptionChanged(QAccessibleInterface* object);

} // namespace tobrella::platform
