// SPDX-License-Identifier: GPL-3.0-or-later
// The compositors' protocols that Qt's Wayland plugin does not speak (Qt 6.4 to 6.11): see
// WaylandShell.h.
#include "workarounds/WaylandShell.h"

#include "gtk-shell-client-protocol.h"
#include "plasma-shell-client-protocol.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace tobrella::workarounds {

namespace {

// The first versions with the requests used here: the bell, and skip-taskbar (2) and
// skip-switcher (5) of a Plasma surface.
constexpr unsigned kGtkShellVersion = 1;
constexpr unsigned kPlasmaShellVersion = 5;
constexpr unsigned kPlasmaSkipTaskbarSince = 2;
constexpr unsigned kPlasmaSkipSwitcherSince = 5;

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void NoGlobalRemoved(void*, wl_registry*, unsigned) {}

constexpr int kLongestRoundTripMs = 1000;

void Answered(void* data, wl_callback*, uint32_t) {
    *static_cast<bool*>(data) = true;
}

} // namespace

// Qt's own connection to the compositor: through Qt's public interface from Qt 6.5; Qt 6.4 has
// none, only its private native interface.
wl_display* QtsWaylandDisplay() {
    if (!OnWayland()) {
        return nullptr;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#else
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(
            QByteArrayLiteral("wl_display")));
#endif
}

// libwayland 1.21 has no dispatch with a time limit: wl_display_roundtrip_queue()'s steps, with
// one.
void RoundTrip(wl_display* display, wl_event_queue* queue) {
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_callback* sync = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    bool answered = false;
    static constexpr wl_callback_listener kListener{&Answered};
    wl_callback_add_listener(sync, &kListener, &answered);
    const QDeadlineTimer deadline(kLongestRoundTripMs);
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
}

std::unique_ptr<WaylandShell> WaylandShell::Connect() {
    wl_display* display = QtsWaylandDisplay();
    if (display == nullptr) {
        return nullptr;
    }
    std::unique_ptr<WaylandShell> shell(
        new WaylandShell(display, wl_display_create_queue(display)));
    // The registry is made through a wrapper, so that its events go to the queue of our own
    // from the first one on.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), shell->queue_);
    shell->registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static constexpr wl_registry_listener kListener{&WaylandShell::Global, &NoGlobalRemoved};
    wl_registry_add_listener(shell->registry_, &kListener, shell.get());
    RoundTrip(display, shell->queue_);
    return shell;
}

WaylandShell::WaylandShell(wl_display* display, wl_event_queue* queue)
    : display_(display), queue_(queue) {}

WaylandShell::~WaylandShell() {
    if (plasmaSurface_ != nullptr) {
        org_kde_plasma_surface_destroy(plasmaSurface_);
    }
    if (plasmaShell_ != nullptr) {
        org_kde_plasma_shell_destroy(plasmaShell_);
    }
    if (gtkShell_ != nullptr) {
        gtk_shell1_destroy(gtkShell_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
    wl_display_flush(display_);
    wl_event_queue_destroy(queue_);
}

void WaylandShell::Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                          unsigned version) {
    auto& shell = *static_cast<WaylandShell*>(data);
    if (std::strcmp(interface, gtk_shell1_interface.name) == 0) {
        shell.gtkShell_ = static_cast<gtk_shell1*>(
            wl_registry_bind(registry, name, &gtk_shell1_interface, kGtkShellVersion));
    } else if (std::strcmp(interface, "xdg_system_bell_v1") == 0) {
        shell.standardBell_ = true; // Qt binds it itself, where it rings it
    } else if (std::strcmp(interface, org_kde_plasma_shell_interface.name) == 0 &&
               version >= kPlasmaSkipTaskbarSince) {
        shell.plasmaShell_ = static_cast<org_kde_plasma_shell*>(
            wl_registry_bind(registry, name, &org_kde_plasma_shell_interface,
                             std::min(version, kPlasmaShellVersion)));
    }
}

void WaylandShell::RingGtkShellBell() {
    if (gtkShell_ == nullptr) {
        return;
    }
    // For no window in particular: naming one needs a gtk_surface1 made for Qt's surface, and
    // only changes which part of the screen a visual bell flashes.
    gtk_shell1_system_bell(gtkShell_, nullptr);
    wl_display_flush(display_);
}

void WaylandShell::LeaveOutOfTaskBar(QWindow& window) {
    if (plasmaShell_ == nullptr || plasmaSurface_ != nullptr) {
        return;
    }
    // A window's surface has no public interface in any Qt up to 6.11: the private native
    // interface gives it.
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            QByteArrayLiteral("surface"), &window));
    if (surface == nullptr) {
        return;
    }
    plasmaSurface_ = org_kde_plasma_shell_get_surface(plasmaShell_, surface);
    org_kde_plasma_surface_set_skip_taskbar(plasmaSurface_, 1);
    if (org_kde_plasma_surface_get_version(plasmaSurface_) >= kPlasmaSkipSwitcherSince) {
        org_kde_plasma_surface_set_skip_switcher(plasmaSurface_, 1);
    }
    wl_display_flush(display_);
}

} // namespace tobrella::workarounds
