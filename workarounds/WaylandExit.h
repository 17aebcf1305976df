// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of the program under Wayland, where Qt's Wayland plugin can hang (seen with Qt 6.4.2 and
// 6.8.2, a few times in a thousand exits on a loaded machine). Qt's main thread prepares each read
// of the compositor's events for Qt's event thread, on every pass of its event loop
// (wl_display_prepare_read in QWaylandDisplay::flushRequests); the event thread then reads or
// cancels. When the application object stops that thread before it has woken to a read just
// prepared, it leaves without doing either (EventThread::run); libwayland's next read, in Qt's
// other event thread, that of the frame callbacks, then waits for it forever, and the application
// object's destructor waits for that thread. No version is checked: the loop is the same in every
// Qt source read, 6.4.2's, 6.8.2's and a later development version's, and where Qt mends it the
// wait below costs one round trip to the compositor.

namespace tobrella::workarounds {

// Made just after the application object, so that it goes just before it, after the event
// loop's last pass: its destructor waits for a round trip to the compositor on a queue of its
// own. libwayland ends a read only once every prepared one has been read or cancelled, so the
// event thread has taken up its read by then, and no pass of the event loop prepares another.
// A compositor that does not answer is waited for a second at most.
class WaylandExit {
public:
    WaylandExit() = default;
    ~WaylandExit();
    WaylandExit(const WaylandExit&) = delete;
    WaylandExit& operator=(const WaylandExit&) = delete;
};

} // namespace tobrella::workarounds
