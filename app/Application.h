// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's application object: on X11 every window gets the repeats of a held key marked
// as repeats (Qt's other platforms make and mark repeats themselves; see
// workarounds/KeyRepeat.h for the repeats Qt's X11 plugin misses). It marks them before any
// event filter sees them, so that filters that hold key events back and send copies without
// their time, as Qt's screen reader bridge does, pass them on marked.

#include "workarounds/KeyRepeat.h"

#include <QApplication>

namespace tobrella::app {

class Application final : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    const bool onX11_;
    workarounds::KeyRepeat keyRepeat_;
};

} // namespace tobrella::app
