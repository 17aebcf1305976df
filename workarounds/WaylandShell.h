// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game asks of a Wayland compositor beyond what Qt's Wayland plugin speaks (Qt 6.4 to
// 6.11): the desktop's own bell (GNOME's gtk-shell; the standard bell only Qt 6.11 rings) and
// keeping a window out of the task bar (KDE's Plasma shell). Each is a protocol some compositors
// offer and others lack; the game uses what the compositor it runs under offers, on Qt's own
// connection to it.

#include <memory>

struct gtk_shell1;
struct org_kde_plasma_shell;
struct org_kde_plasma_surface;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
class QWindow;

namespace tobrella::workarounds {

// Qt's own connection to the compositor; nothing when Qt does not run on Wayland.
wl_display* QtsWaylandDisplay();

// Waits until the compositor has answered all that was sent before, dispatching the events of
// `queue` meanwhile, a second at most: wl_display_roundtrip_queue() would wait for ever for a
// compositor that does not answer.
void RoundTrip(wl_display* display, wl_event_queue* queue);

class WaylandShell {
public:
    // The compositor's extensions; nothing when Qt does not run on Wayland.
    static std::unique_ptr<WaylandShell> Connect();
    ~WaylandShell();
    WaylandShell(const WaylandShell&) = delete;
    WaylandShell& operator=(const WaylandShell&) = delete;

    // Whether the compositor offers the standard bell (xdg-system-bell), which newer Qt rings.
    bool OffersStandardBell() const { return standardBell_; }
    // Whether it offers GNOME's bell, and a ring of it: it follows the desktop's settings (a
    // sound, a flash of the screen, or both).
    bool OffersGtkShellBell() const { return gtkShell_ != nullptr; }
    void RingGtkShellBell();
    // Asks the compositor to leave the shown window out of its task bar and window switcher;
    // does nothing where no protocol allows it (xdg-shell has no such request). Holds until
    // this object is destroyed, which must come before the window's surface goes.
    void LeaveOutOfTaskBar(QWindow& window);

private:
    WaylandShell(wl_display* display, wl_event_queue* queue);
    static void Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                       unsigned version);

    wl_display* display_;
    // The extensions' events come on a queue of their own, so that they never run inside Qt's
    // dispatch of its own objects.
    wl_event_queue* queue_;
    wl_registry* registry_ = nullptr;
    gtk_shell1* gtkShell_ = nullptr;
    org_kde_plasma_shell* plasmaShell_ = nullptr;
    org_kde_plasma_surface* plasmaSurface_ = nullptr;
    bool standardBell_ = false;
};

} // namespace tobrella::workarounds
