// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Accessibility events that Qt 6.4's AT-SPI bridge, which carries them to Linux screen readers,
// sends wrong. Where the bridge is running they go out by hand over its own bus connection;
// elsewhere (other platforms, the tests' offscreen platform) Qt's events go out.

class QAccessibleInterface;

namespace tobrella::workarounds {

// The description of `object` changed, or its news is to be said again. Qt 6.4's bridge sends the
// object's reference where the new text belongs, and Orca 43 ignores such a change; the event
// made here carries the text (whether Qt 6.8's own is right was not checked: this one works
// with Orca 48 too). The same text again is sent as Orca 48 needs it (ScreenReaderEvents.cpp).
void NotifyDescriptionChanged(QAccessibleInterface* object);

// Whether the AT-SPI bridge of the Qt the player runs gives screen readers each table cell's
// table (the TableCell interface): Qt 6.8 does (Debian 13), Qt 6.4 does not (Debian 12); the
// versions between were not tried.
bool BridgeGivesCellsTheirTable();

} // namespace tobrella::workarounds
