// SPDX-License-Identifier: GPL-3.0-or-later
// The workarounds for one window system, desktop, screen reader or Qt version, each with the
// versions it names, on the offscreen platform.

#include "platform/QtServices.h"
#include "tests/support/WhenABoxShows.h"
#include "workarounds/BoxOwner.h"
#include "workarounds/BoxPause.h"
#include "workarounds/KeyRepeat.h"
#include "workarounds/ReadWhole.h"
#include "workarounds/WaylandBell.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tobrella::workarounds {
namespace {

// Orca 48 reads the text of a box it reads before the focus is in it, Orca 43 the description
// of an alert and the labels that label nothing: the text is the description, and the text's
// label labels the box, so both read the same.
TEST(ReadWholeTest, ABoxIsAnAlertWhoseDescriptionIsItsTextThenWhatFollowsIt) {
    InstallMessageBoxAccessible();
    const struct {
        const char* after;
        const char* described;
    } cases[] = {
        {"", "New game?"},
        {"Four in a row: column 1 row 8, …", "New game?\nFour in a row: column 1 row 8, …"},
    };
    for (const auto& [after, described] : cases) {
        SCOPED_TRACE(after);
        QMessageBox box;
        box.setText("New game?");
        box.setAccessibleDescription(after);
        ReadBoxWhole(box);
        EXPECT_EQ(box.accessibleDescription().toStdString(), described);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), described);
        EXPECT_EQ(text->text(4, 8).toStdString(), "game");
        std::vector<std::string> labelling;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->buddy() == &box) {
                labelling.push_back(label->text().toStdString());
            }
        }
        EXPECT_EQ(labelling, std::vector<std::string>{"New game?"});
    }
}

// The splash, the one frameless window, is kept out of the task bar, and a box tied to it would
// be too.
TEST(BoxOwnerTest, NoBoxIsTiedToTheFramelessSplash) {
    const QWidget board;
    const QWidget splash(nullptr, Qt::Window | Qt::FramelessWindowHint);
    EXPECT_TRUE(MayOwnBoxes(board));
    EXPECT_FALSE(MayOwnBoxes(splash));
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

using platform::MessageBoxes;
using platform::MsgBoxResult;
using platform::MsgBoxStyle;
using platform::QtAppInfo;
using platform::QtMessageBoxes;

// A box that follows an answered one at once, the winner message by "New game?" say, comes once
// the window manager has given the focus back to the window beneath, so that screen readers meet
// it as a new window rather than as the answered box's stand-in.
TEST(BoxPauseTest, ABoxRightAfterAnAnsweredOneWaitsForTheFocusToComeBack) {
    QtAppInfo info;
    BoxPause pause;
    QtMessageBoxes qtBoxes(info, {{}, {}, &pause});
    MessageBoxes& boxes = qtBoxes;
    QWidget board;
    board.show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));

    std::vector<std::string> focus;
    QObject logger;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &logger, [&](QWindow* window) {
        focus.push_back(window == board.windowHandle() ? "board" : "box");
    });
    // The window manager gives the focus back to the board a moment after a box has gone.
    const auto ok = [&board](QMessageBox& box) {
        box.button(QMessageBox::Ok)->click();
        QTimer::singleShot(100, &board, [&board] { board.activateWindow(); });
    };
    testing::WhenABoxShows(ok);
    boxes.MsgBox({"Test", "Player 1 Won!!!"}, MsgBoxStyle::OkOnly);
    testing::WhenABoxShows(ok);
    boxes.MsgBox({"Test", "New game?"}, MsgBoxStyle::OkOnly);
    EXPECT_EQ(focus, (std::vector<std::string>{"box", "board", "box"}));
}

// A box answered by a key press comes once that key is up too, so that a screen reader has had
// the release before the next box. The release reaches either the window beneath, or the
// answered box itself, hidden: Qt's screen reader bridge passes its copy on to the event's first
// target. Keys pressed in between go nowhere: the window beneath is in the middle of its move,
// and the question is not up yet.
TEST(BoxPauseTest, ABoxAnsweredByAKeyComesOnceTheKeyIsUp) {
    struct Board : QWidget {
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
        std::vector<int> keys;
    };
    for (const bool toTheAnsweredBox : {false, true}) {
        SCOPED_TRACE(toTheAnsweredBox ? "release to the answered box" : "release to the board");
        QtAppInfo info;
        BoxPause pause;
        QtMessageBoxes qtBoxes(info, {{}, {}, &pause});
        MessageBoxes& boxes = qtBoxes;
        Board board;
        board.show();
        board.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&board));

        std::vector<std::string> seen;
        testing::WhenABoxShows([&](QMessageBox& box) {
            QTest::keyPress(&box, Qt::Key_Return);
            const QPointer<QWidget> target =
                toTheAnsweredBox ? static_cast<QWidget*>(&box) : &board;
            QTimer::singleShot(50, &board, [&board] { board.activateWindow(); });
            QTimer::singleShot(100, &board, [&board] { QTest::keyClick(&board, Qt::Key_5); });
            QTimer::singleShot(200, &board, [&seen, target] {
                if (!target) {
                    seen.push_back("the answered box gone");
                    return;
                }
                seen.push_back("Return up");
                QCoreApplication::postEvent(
                    target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            });
        });
        EXPECT_EQ(boxes.MsgBox({"Test", "Player 1 Won!!!"}, MsgBoxStyle::OkOnly), MsgBoxResult::Ok);
        testing::WhenABoxShows([&](QMessageBox& box) {
            seen.push_back("box");
            box.button(QMessageBox::No)->click();
        });
        boxes.MsgBox({"Test", "New game?"}, MsgBoxStyle::YesNoQuestion);
        EXPECT_EQ(seen, (std::vector<std::string>{"Return up", "box"}));
        EXPECT_TRUE(board.keys.empty()) << "a key pressed between the boxes reached the board";
    }
}

// A release that never comes (it went to another program) holds the next box half a second
// from the answer, no longer.
TEST(BoxPauseTest, AKeyNeverReleasedHoldsTheNextBoxHalfASecond) {
    BoxPause pause;
    QWidget board;
    board.show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    QTest::keyPress(&board, Qt::Key_Return);
    // Released long after, where a pause without an end would wait for it.
    QTimer::singleShot(2000, &board, [&board] { QTest::keyRelease(&board, Qt::Key_Return); });
    QElapsedTimer sinceAnswer;
    sinceAnswer.start();
    pause.Answered(std::make_unique<QWidget>());
    pause.AwaitTurn();
    EXPECT_GE(sinceAnswer.elapsed(), 490);
    EXPECT_LT(sinceAnswer.elapsed(), 1500);
    // The pause is over: the key does not hold up the box after that.
    sinceAnswer.restart();
    pause.Answered(std::make_unique<QWidget>());
    pause.AwaitTurn();
    EXPECT_LT(sinceAnswer.elapsed(), 400);
}

// An answered box lives out its half second, one that another box followed within it too; the
// program may end sooner, and every box still living goes with the pause.
TEST(BoxPauseTest, EveryBoxStillLivingOutItsHalfSecondGoesWithIt) {
    std::vector<QPointer<QWidget>> answered;
    {
        BoxPause pause;
        for (int box = 0; box < 2; ++box) {
            auto widget = std::make_unique<QWidget>();
            answered.emplace_back(widget.get());
            pause.Answered(std::move(widget));
        }
        ASSERT_TRUE(answered[0] && answered[1]) << "a box went before its half second was out";
    }
    EXPECT_FALSE(answered[0]) << "the box answered first outlived the pause";
    EXPECT_FALSE(answered[1]) << "the box answered last outlived the pause";
}

} // namespace
} // namespace tobrella::workarounds
