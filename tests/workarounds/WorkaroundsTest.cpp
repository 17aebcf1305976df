// SPDX-License-Identifier: GPL-3.0-or-later
// The workarounds for one window system, desktop or Qt version, each with the versions it
// names, on the offscreen platform.

#include "workarounds/KeyRepeat.h"
#include "workarounds/MessageBoxAccessible.h"
#include "workarounds/WaylandBell.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace tobrella::workarounds {
namespace {

// Orca 48 reads the text of a box it reads before the focus is in it, Orca 43 the description
// of an alert: the text is the description, so both read the same.
TEST(MessageBoxAccessibleTest, ABoxIsAnAlertWhoseTextIsItsDescription) {
    InstallMessageBoxAccessible();
    QMessageBox box;
    box.setText("Again?");
    box.setAccessibleDescription("Again?\nFour in a row: column 1 row 8, …");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), box.accessibleDescription().size());
    EXPECT_EQ(text->text(0, text->characterCount()), box.accessibleDescription());
    EXPECT_EQ(text->text(7, 11), "Four");
}

TEST(WaylandBellTest, QtRingsTheStandardBellFromQt611WhereTheCompositorOffersIt) {
    const struct {
        const char* what;
        QVersionNumber qt;
        bool standard;
        bool gtkShell;
        WaylandBell expected;
    } cases[] = {
        {"Qt 6.11, KWin 6", {6, 11, 2}, true, false, WaylandBell::Qts},
        {"Qt 6.11, a compositor with both", {6, 11}, true, true, WaylandBell::Qts},
        {"Qt 6.11, mutter 48", {6, 11, 2}, false, true, WaylandBell::GtkShell},
        {"Qt 6.11, sway", {6, 11, 2}, false, false, WaylandBell::SoundTheme},
        {"Qt 6.8, KWin 6", {6, 8, 2}, true, false, WaylandBell::SoundTheme},
        {"Qt 6.8, mutter 48", {6, 8, 2}, false, true, WaylandBell::GtkShell},
        {"Qt 6.4, mutter 43", {6, 4, 2}, false, true, WaylandBell::GtkShell},
        {"Qt 6.4, KWin 5", {6, 4, 2}, false, false, WaylandBell::SoundTheme},
    };
    for (const auto& [what, qt, standard, gtkShell, expected] : cases) {
        EXPECT_EQ(WaylandBellFor(qt, standard, gtkShell), expected) << what;
    }
}

struct KeyRepeatCase {
    const char* what;
    quint32 releaseCode;
    quint64 releaseTime;
    quint32 pressCode;
    quint64 pressTime;
    bool pressMarkedRepeat; // as Qt delivered it
    bool unmarkedRepeat;
};

// Whether a key event of key 3 is an unmarked repeat.
bool UnmarkedRepeat(KeyRepeat& keyRepeat, QEvent::Type type, quint32 code, quint64 time,
                    bool markedRepeat = false) {
    QKeyEvent event(type, Qt::Key_3, Qt::NoModifier, code, 0, 0, "3", markedRepeat);
    event.setTimestamp(time);
    return keyRepeat.IsUnmarkedRepeat(event);
}

TEST(KeyRepeatTest, APressAtTheTimeOfTheSameKeysReleaseIsARepeat) {
    const KeyRepeatCase cases[] = {
        {"half of a repeat pair Qt missed", 12, 1000, 12, 1000, false, true},
        {"a repeat Qt found", 12, 1000, 12, 1000, true, false},
        {"pressed again later", 12, 1000, 12, 1001, false, false},
        {"another key at the same time", 12, 1000, 13, 1000, false, false},
        {"made inside the program, with no key code", 0, 1000, 0, 1000, false, false},
        {"copied without its time", 12, 0, 12, 0, false, false},
    };
    for (const KeyRepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyRepeat keyRepeat;
        EXPECT_FALSE(UnmarkedRepeat(keyRepeat, QEvent::KeyRelease, c.releaseCode, c.releaseTime));
        EXPECT_EQ(UnmarkedRepeat(keyRepeat, QEvent::KeyPress, c.pressCode, c.pressTime,
                                 c.pressMarkedRepeat),
                  c.unmarkedRepeat);
    }
}

TEST(KeyRepeatTest, ComparesAPressWithTheLastKeyEventOfTheWindowSystemOnly) {
    KeyRepeat keyRepeat;
    // A copy without a time between the halves of a pair does not part them.
    UnmarkedRepeat(keyRepeat, QEvent::KeyRelease, 12, 1000);
    UnmarkedRepeat(keyRepeat, QEvent::KeyRelease, 12, 0);
    EXPECT_TRUE(UnmarkedRepeat(keyRepeat, QEvent::KeyPress, 12, 1000));
    // Another press between them does.
    UnmarkedRepeat(keyRepeat, QEvent::KeyRelease, 12, 2000);
    UnmarkedRepeat(keyRepeat, QEvent::KeyPress, 13, 2000);
    EXPECT_FALSE(UnmarkedRepeat(keyRepeat, QEvent::KeyPress, 12, 2000));
}

} // namespace
} // namespace tobrella::workarounds
