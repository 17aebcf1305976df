// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Accessibility events that Qt 6.4's AT-SPI bridge, which carries them to Linux screen readers,
// sends wrong, or that Orca 48 needs and no Qt sends. Where the bridge is running they go out by
// hand over its own bus connection; elsewhere (other platforms, the tests' offscreen platform)
// Qt's events go out.

class QAccessibleInterface;

namespace tobrella::workarounds {

// The description of `object` changed, or is to be said again. The same text again is
// sent as Orca 48 needs it (ScreenReaderEvents.cpp), by hand on every Qt.
void NotifyDescriptionChanged(QAccessibleInterface* object);

// Whether the AT-SPI bridge of the Qt the player runs sends a changed description with its text.
// Qt 6.4's sends the object's reference where the text belongs (Debian 12), and Orca 43 ignores
// such a change, so there the event goes out by hand, with the text; Qt 6.8's sends the text
// (Debian 13, heard with Orca 48). The versions between were not tried.
bool BridgeSendsTheNewDescription();

} // namespace tobrella::workarounds
