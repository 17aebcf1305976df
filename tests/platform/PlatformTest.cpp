// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt implementations of the platform services, twips and the random source, on the
// offscreen platform.

#include "platform/QtServices.h"
#include "platform/Twips.h"
#include "tests/support/WhenABoxShows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
        {3075, 10, 307.5, 308},  // a half: up, where the even neighbour is too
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
    QString description; // what screen readers read after the text
};

TEST(QtMessageBoxesTest, AskAndAnnounceInModalBoxes) {
    QtAppInfo info;
    QtMessageBoxes qtBoxes(info);
    MessageBoxes& boxes = qtBoxes;

    auto seen = std::make_shared<BoxSeen>();
    auto answer = [&](QMessageBox::StandardButton press) {
        testing::WhenABoxShows([seen, press](QMessageBox& box) {
            *seen = {box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
                     box.accessibleDescription()};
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
    EXPECT_EQ(seen->description, "");

    answer(QMessageBox::No);
    EXPECT_EQ(boxes.MsgBox({"Test", "Again?"}, MsgBoxStyle::YesNoQuestion,
                           Text{"Test", "Game over"}, "Four in a row: column 1 row 8, …"),
              MsgBoxResult::No);
    EXPECT_EQ(seen->text, "Again?") << "what screen readers read after it is not shown";
    EXPECT_EQ(seen->description, "Four in a row: column 1 row 8, …");

    answer(QMessageBox::Ok);
    EXPECT_EQ(boxes.MsgBox({"Test", "Player 2 Won!!!"}, MsgBoxStyle::OkOnly), MsgBoxResult::Ok);
    EXPECT_EQ(seen->title, "Tobrella") << "without a title the application's title shows";
    EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen->buttons, QMessageBox::Ok);
}

// A box is tied to the active window unless the workarounds handed in refuse it (the splash,
// workarounds/BoxOwner.h), and reaches theirs ready to show: its texts, buttons and description
// set.
TEST(QtMessageBoxesTest, TheBoxWorkaroundsHandedInChooseTheOwnerAndReadyTheBox) {
    QtAppInfo info;
    QWidget board;
    QWidget refused;
    std::vector<std::string> readied;
    QtMessageBoxes qtBoxes(info, {[&refused](const QWidget& window) { return &window != &refused; },
                                  [&readied](QMessageBox& box) {
                                      readied.push_back(
                                          box.text().toStdString() + " / " +
                                          box.accessibleDescription().toStdString() + " / " +
                                          std::to_string(box.buttons().size()) + " buttons");
                                  }});
    MessageBoxes& boxes = qtBoxes;
    const std::pair<QWidget*, QWidget*> cases[] = {{&board, &board}, {&refused, nullptr}};
    for (const auto& [active, owner] : cases) {
        active->show();
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        auto parentSeen = std::make_shared<QWidget*>(&refused);
        testing::WhenABoxShows([parentSeen](QMessageBox& box) {
            *parentSeen = box.parentWidget();
            box.button(QMessageBox::Ok)->click();
        });
        boxes.MsgBox({"Test", "Player 1 Won!!!"}, MsgBoxStyle::OkOnly, std::nullopt, "line");
        EXPECT_EQ(*parentSeen, owner);
        active->hide();
    }
    EXPECT_EQ(readied, (std::vector<std::string>(2, "Player 1 Won!!! / line / 1 buttons")));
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
