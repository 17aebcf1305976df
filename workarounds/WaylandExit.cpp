// SPDX-License-Identifier: GPL-3.0-or-later
// The round trip at the end of the program that Qt's Wayland event thread needs: see
// WaylandExit.h.
#include "workarounds/WaylandExit.h"

#include "workarounds/WaylandShell.h"

#include <wayland-client.h>

namespace tobrella::workarounds {

WaylandExit::~WaylandExit() {
    wl_display* display = QtsWaylandDisplay();
    if (display == nullptr) {
        return;
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    RoundTrip(display, queue);
    wl_event_queue_destroy(queue);
}

} // namespace tobrella::workarounds
