// SPDX-License-Identifier: GPL-3.0-or-later
// The round trip at the end of the program that Qt's Wayland event thread needs: see
// WaylandExit.h.
#include "workarounds/WaylandExit.h"

#include "workarounds/WaylandShell.h"

#include <QDeadlineTimer>

#include <poll.h>
#include <wayland-client.h>

namespace tobrella::workarounds {

namespace {

constexpr int kLongestWaitMs = 1000;

void Answered(void* data, wl_callback*, uint32_t) {
    *static_cast<bool*>(data) = true;
}

} // namespace

// wl_display_roundtrip_queue() would wait for ever for a compositor that does not answer, and
// libwayland 1.21 has no dispatch with a time limit: its steps, with one.
WaylandExit::~WaylandExit() {
    wl_display* display = QtsWaylandDisplay();
    if (display == nullptr) {
        return;
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_callback* sync = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    bool answered = false;
    static constexpr wl_callback_listener kListener{&Answered};
    wl_callback_add_listener(sync, &kListener, &answered);
    const QDeadlineTimer deadline(kLongestWaitMs);
    while (!answered) {
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            if (wl_display_dispatch_queue_pending(display, queue) < 0) {
                break;
            }
            continue;
        }
        wl_display_flush(display);
        pollfd socket{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&socket, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) < 0 ||
            wl_display_dispatch_queue_pending(display, queue) < 0) {
            break;
        }
    }
    wl_callback_destroy(sync);
    wl_event_queue_destroy(queue);
}

} // namespace tobrella::workarounds
