// SPDX-License-Identifier: GPL-3.0-or-later
// The window states no Qt flag sets (Qt 6.4 to 6.11): see X11TaskBar.h.
#include "workarounds/X11TaskBar.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace tobrella::workarounds {

namespace {

// Asks and waits at once, so each call costs a round trip to the X server; a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    // The 0 has the server create an atom it does not know yet.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // xcb leaves the reply to its caller to free; free() takes null too.
    std::free(reply);
    return atom;
}

// Qt's connection to the X server; none on other platforms.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

void LeaveOutOfX11TaskBar(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    const std::array<xcb_atom_t, 2> states{InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Written directly, as window managers read this property when the window is mapped; later
    // changes need a client message to the root window. The length counts 32-bit items, not bytes:
    // 2 here.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()),
                        InternAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    // xcb buffers requests; this sends the change without waiting for an answer.
    xcb_flush(connection);
}

} // namespace tobrella::workarounds
