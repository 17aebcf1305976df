// SPDX-License-Identifier: GPL-3.0-or-later
// The workarounds for one window system, desktop, screen reader or Qt version, each with the
// versions it names, on the offscreen platform.

#include "platform/QtServices.h"
#include "tests/support/WhenABoxShows.h"
#include "workarounds/BoxHandOver.h"
#include "workarounds/KeyRepeat.h"
#include "workarounds/MessageBoxAccessible.h"
#include "workarounds/WaylandBell.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

using platform::MessageBoxes;
using platform::MsgBoxResult;
using platform::MsgBoxStyle;
using platform::QtAppInfo;
using platform::QtMessageBoxes;

// A box that follows an answered one at once, the winner message by "New game?" say, comes once
// the window manager has given the focus back to the window beneath, so that screen readers meet
// it as a new window rather than as the answered box's stand-in.
TEST(BoxHandOverTest, ABoxRightAfterAnAnsweredOneWaitsForTheFocusToComeBack) {
    QtAppInfo info;
    BoxHandOver handOver;
    QtMessageBoxes qtBoxes(info, &handOver);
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

// A box answered by a key press comes once that key is up too, so that a screen reader meets
// the release while the window beneath is active. Keys pressed in between go nowhere: the
// window beneath is in the middle of its move, and the question is not up yet.
TEST(BoxHandOverTest, ABoxAnsweredByAKeyHandsOverOnceTheKeyIsUp) {
    QtAppInfo info;
    BoxHandOver handOver;
    QtMessageBoxes qtBoxes(info, &handOver);
    MessageBoxes& boxes = qtBoxes;
    struct Board : QWidget {
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
        std::vector<int> keys;
    } board;
    board.show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));

    std::vector<std::string> seen;
    testing::WhenABoxShows([&](QMessageBox& box) {
        QTest::keyPress(&box, Qt::Key_Return);
        QTimer::singleShot(50, &board, [&board] { board.activateWindow(); });
        QTimer::singleShot(100, &board, [&board] { QTest::keyClick(&board, Qt::Key_5); });
        QTimer::singleShot(200, &board, [&] {
            seen.push_back("Return up");
            QTest::keyRelease(&board, Qt::Key_Return);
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

// An answered box lives out its half second, one that another box followed within it too; the
// program may end sooner, and every box still living goes with the hand-over.
TEST(BoxHandOverTest, EveryBoxStillLivingOutItsHalfSecondGoesWithIt) {
    std::vector<QPointer<QWidget>> answered;
    {
        BoxHandOver handOver;
        for (int box = 0; box < 2; ++box) {
            auto widget = std::make_unique<QWidget>();
            answered.emplace_back(widget.get());
            handOver.Answered(std::move(widget));
        }
        ASSERT_TRUE(answered[0] && answered[1]) << "a box went before its half second was out";
    }
    EXPECT_FALSE(answered[0]) << "the box answered first outlived the hand-over";
    EXPECT_FALSE(answered[1]) << "the box answered last outlived the hand-over";
}

// Qt's screen reader bridge, with a screen reader that takes `readerTakes` over each key event,
// one at a time. The bridge holds each key event from the window system until the screen reader
// has answered for it, then passes a copy on to the event's target if the target still exists;
// 100 ms after an event it has had no answer for, it gives up and passes on all it holds.
class ScreenReaderBridge final : public QObject {
public:
    explicit ScreenReaderBridge(std::chrono::milliseconds readerTakes) : readerTakes_(readerTakes) {
        clock_.start();
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const int number = ++taken_;
        held_.push_back(
            {number, target,
             std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.text())});
        const std::chrono::milliseconds now(clock_.elapsed());
        readerFree_ = std::max(readerFree_, now) + readerTakes_;
        if (readerFree_ - now < kGivesUpAfter) {
            QTimer::singleShot(readerFree_ - now, this, [this, number] { PassOn(number); });
        } else {
            QTimer::singleShot(kGivesUpAfter, this, [this] { PassOn(taken_); });
        }
        return true;
    }

private:
    static constexpr std::chrono::milliseconds kGivesUpAfter{100};

    struct Held {
        int number;
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> copy;
    };

    // Passes on the copies of the events held up to the one with that number.
    void PassOn(int last) {
        while (!held_.empty() && held_.front().number <= last) {
            if (held_.front().target) {
                QCoreApplication::postEvent(held_.front().target, held_.front().copy.release());
            }
            held_.pop_front();
        }
    }

    std::chrono::milliseconds readerTakes_;
    QElapsedTimer clock_;
    std::chrono::milliseconds readerFree_{0};
    int taken_ = 0;
    std::deque<Held> held_;
};

// A box on the board, answered by Return, whose release comes 40 ms after the press (as xdotool
// types), through the bridge. Returns how many key releases reached the box.
int AnswerByReturn(BoxHandOver& handOver, QWidget& board) {
    struct CountingBox : QMessageBox {
        using QMessageBox::QMessageBox;
        void keyReleaseEvent(QKeyEvent* event) override {
            ++*releases;
            QMessageBox::keyReleaseEvent(event);
        }
        std::shared_ptr<int> releases = std::make_shared<int>(0);
    };
    auto box = std::make_unique<CountingBox>(QMessageBox::NoIcon, "Test", "Player 1 Won!!!",
                                             QMessageBox::Ok, &board);
    const std::shared_ptr<int> releases = box->releases;
    testing::WhenABoxShows([](QMessageBox& shown) {
        QTest::keyPress(&shown, Qt::Key_Return);
        QTimer::singleShot(40, &shown, [&shown] { QTest::keyRelease(&shown, Qt::Key_Return); });
    });
    box->exec();
    handOver.Answered(std::move(box));
    handOver.AwaitTurn(); // the next box's
    return *releases;
}

struct BoxHandOverBridgeTest : ::testing::Test {
    void SetUp() override {
        board.show();
        board.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    }
    QWidget board;
    BoxHandOver handOver{[] { return true; }}; // key events go through the bridge
};

// Where the bridge gives up on the screen reader, the screen reader meets the keys late: the
// next box waits its second.
TEST_F(BoxHandOverBridgeTest, AScreenReaderTooSlowForTheBridgeGetsASecondBeforeTheNextBox) {
    ScreenReaderBridge bridge(std::chrono::milliseconds(150));
    handOver.AwaitTurn(); // ahead of the bridge, as before each box
    QElapsedTimer sincePress;
    sincePress.start();
    AnswerByReturn(handOver, board);
    // Answered when the bridge gave up, 100 ms after the press.
    EXPECT_GE(sincePress.elapsed(), 1050) << "the next box came before the second was out";
}

// The screen reader answers for the press in time, and the box goes; the bridge still holds the
// release, for the box. The box lives on, so the release reaches it (a copy whose target has
// gone is lost, and Qt does not free it).
TEST_F(BoxHandOverBridgeTest, TheReleaseOfTheKeyThatAnsweredABoxStillReachesIt) {
    ScreenReaderBridge bridge(std::chrono::milliseconds(60));
    handOver.AwaitTurn();
    EXPECT_EQ(AnswerByReturn(handOver, board), 1);
}

} // namespace
} // namespace tobrella::workarounds
