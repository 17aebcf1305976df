// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt implementations of the platform services, twips and the random source, on the
// offscreen platform.

#include "platform/BoxHandOver.h"
#include "platform/QtServices.h"
#include "platform/Twips.h"
#include "tests/support/WhenABoxShows.h"

#include <QApplication>
#include <QElapsedTimer>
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
#include <chrono>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tobrella::platform {
namespace {

TEST(TwipsTest, TwipsPerPixelFollowTheScreensLogicalDpi) {
    EXPECT_EQ(TwipsPerPixel(96), 15.0f);
    EXPECT_EQ(TwipsPerPixel(120), 12.0f);
    EXPECT_EQ(TwipsPerPixel(144), 10.0f);
    QtScreen screen; // the offscreen platform reports 96 DPI
    EXPECT_EQ(screen.TwipsPerPixelX(), 15.0f);
    EXPECT_EQ(screen.TwipsPerPixelY(), 15.0f);
}

TEST(TwipsTest, ConvertsBothWaysAndRoundsWholePixelsHalvesAwayFromZero) {
    const struct {
        float twips;
        float twipsPerPixel;
        double pixels;
        int wholePixels;
    } cases[] = {
        {8280, 15, 552, 552},    // the board window's width at 96 DPI
        {6975, 12, 581.25, 581}, // its height at 120 DPI
        {2745, 10, 274.5, 275},  // a half: away from zero, not to the even 274
        {3075, 10, 307.5, 308},  // a half with an even neighbour below
        {7, 15, 7.0 / 15, 0},    // under half a pixel
        {0, 15, 0, 0},
        {1440, TwipsPerPixel(110), 110, 110}, // a twips-per-pixel that is no whole number
        {240, TwipsPerPixel(51), 8.5, 9},     // a half, though 1440 / 51 is no float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.twips << " twips at " << c.twipsPerPixel);
        EXPECT_NEAR(TwipsToPixels(c.twips, c.twipsPerPixel), c.pixels, 1e-4);
        EXPECT_EQ(TwipsToWholePixels(c.twips, c.twipsPerPixel), c.wholePixels);
        // Back from the exact pixels to the twips they came from.
        EXPECT_NEAR(PixelsToTwips(c.pixels, c.twipsPerPixel), c.twips, 1e-3);
    }
}

TEST(SequenceRandomTest, DrawsTheSameSequenceInEveryRunWithinZeroToOne) {
    SequenceRandom first;
    SequenceRandom second;
    // Pinned: a change of generator would change every game against the computer. These are
    // the well-known first draws of MT19937 from seed 5489 with 53-bit doubles.
    EXPECT_DOUBLE_EQ(first.Rnd(), 0.8147236863931789);
    EXPECT_DOUBLE_EQ(first.Rnd(), 0.9057919370756192);
    second.Rnd();
    second.Rnd();
    std::set<int> columns;
    for (int i = 0; i < 100000; ++i) {
        const double u = first.Rnd();
        ASSERT_EQ(u, second.Rnd());
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        columns.insert(static_cast<int>(u * 8));
    }
    EXPECT_EQ(columns, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The release as players read it, major.minor.revision, from the build's own version
// (TOBRELLA_RELEASE, set by tests/CMakeLists.txt from the project's version).
TEST(AppInfoTest, ReportsTheBuildsReleaseAndTitle) {
    QtAppInfo info;
    const AppVersion version = info.Version();
    EXPECT_EQ(std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
                  std::to_string(version.Revision),
              TOBRELLA_RELEASE);
    EXPECT_EQ(info.Title(), "Tobrella");
}

// What a message box showed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString spoken;                // what screen readers read of the box: its description
    bool textLabelsTheBox = false; // so that screen readers read the description, not the label
};

TEST(QtMessageBoxesTest, AskAndAnnounceInModalBoxes) {
    QtAppInfo info;
    QtMessageBoxes qtBoxes(info);
    MessageBoxes& boxes = qtBoxes;

    auto seen = std::make_shared<BoxSeen>();
    auto answer = [&](QMessageBox::StandardButton press) {
        testing::WhenABoxShows([seen, press](QMessageBox& box) {
            bool labels = false;
            for (const QLabel* label : box.findChildren<QLabel*>()) {
                labels = labels || (label->text() == box.text() && label->buddy() == &box);
            }
            *seen = {box.windowTitle(),           box.text(), box.icon(), box.standardButtons(),
                     box.accessibleDescription(), labels};
            box.button(press)->click();
        });
    };

    answer(QMessageBox::Yes);
    EXPECT_EQ(
        boxes.MsgBox({"Test", "New game?"}, MsgBoxStyle::YesNoQuestion, Text{"Test", "Game over"}),
        MsgBoxResult::Yes);
    EXPECT_EQ(seen->title, "Game over");
    EXPECT_EQ(seen->text, "New game?");
    EXPECT_EQ(seen->icon, QMessageBox::Question);
    EXPECT_EQ(seen->buttons, QMessageBox::Yes | QMessageBox::No);

    EXPECT_EQ(seen->spoken, "New game?");
    EXPECT_TRUE(seen->textLabelsTheBox);

    answer(QMessageBox::No);
    EXPECT_EQ(boxes.MsgBox({"Test", "Again?"}, MsgBoxStyle::YesNoQuestion,
                           Text{"Test", "Game over"}, "Four in a row: column 1 row 8, …"),
              MsgBoxResult::No);
    EXPECT_EQ(seen->text, "Again?") << "what screen readers read after it is not shown";
    EXPECT_EQ(seen->spoken, "Again?\nFour in a row: column 1 row 8, …");

    answer(QMessageBox::Ok);
    EXPECT_EQ(boxes.MsgBox({"Test", "Player 2 Won!!!"}, MsgBoxStyle::OkOnly), MsgBoxResult::Ok);
    EXPECT_EQ(seen->title, "Tobrella") << "without a title the application's title shows";
    EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen->buttons, QMessageBox::Ok);
}

// The splash is the one window that asks for no frame (splash/DialogFrame.h), and the one kept
// out of the task bar.
TEST(QtMessageBoxesTest, TieTheBoxToTheActiveWindowUnlessItStaysOutOfTheTaskBar) {
    QtAppInfo info;
    QtMessageBoxes qtBoxes(info);
    MessageBoxes& boxes = qtBoxes;
    QWidget board;
    QWidget splash(nullptr, Qt::Window | Qt::FramelessWindowHint);
    const std::pair<QWidget*, QWidget*> cases[] = {{&board, &board}, {&splash, nullptr}};
    for (const auto& [active, owner] : cases) {
        active->show();
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        auto parentSeen = std::make_shared<QWidget*>(&splash);
        testing::WhenABoxShows([parentSeen](QMessageBox& box) {
            *parentSeen = box.parentWidget();
            box.button(QMessageBox::Ok)->click();
        });
        boxes.MsgBox({"Test", "Player 1 Won!!!"}, MsgBoxStyle::OkOnly);
        EXPECT_EQ(*parentSeen, owner);
        active->hide();
    }
}

// A box that follows an answered one at once, the winner message by "New game?" say, comes once
// the window manager has given the focus back to the window beneath, so that screen readers meet
// it as a new window rather than as the answered box's stand-in.
TEST(QtMessageBoxesTest, ABoxRightAfterAnAnsweredOneWaitsForTheFocusToComeBack) {
    QtAppInfo info;
    QtMessageBoxes qtBoxes(info);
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
TEST(QtMessageBoxesTest, ABoxAnsweredByAKeyHandsOverOnceTheKeyIsUp) {
    QtAppInfo info;
    QtMessageBoxes qtBoxes(info);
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

struct BoxHandOverTest : ::testing::Test {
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
TEST_F(BoxHandOverTest, AScreenReaderTooSlowForTheBridgeGetsASecondBeforeTheNextBox) {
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
TEST_F(BoxHandOverTest, TheReleaseOfTheKeyThatAnsweredABoxStillReachesIt) {
    ScreenReaderBridge bridge(std::chrono::milliseconds(60));
    handOver.AwaitTurn();
    EXPECT_EQ(AnswerByReturn(handOver, board), 1);
}

// Where Qt rings no bell, main hands in one of its own; it rings at every beep of the game's.
TEST(QtSpeakerTest, TheBellHandedInRingsAtEveryBeep) {
    int rings = 0;
    QtPlatform platform([&rings] {
        ++rings;
        return true;
    });
    Speaker& speaker = platform.services().speaker;
    speaker.Beep();
    speaker.Beep();
    EXPECT_EQ(rings, 2);
}

} // namespace
} // namespace tobrella::platform
