// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogFrame.h"
#include "platform/KeyRepeat.h"
#include "platform/QtPlatformChoice.h"
#include "platform/QtServices.h"
#include "platform/Twips.h"
#include "tests/support/WhenABoxShows.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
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

TEST(AppInfoTest, ReportsTheBuildsVersionAndTitle) {
    QtAppInfo info;
    EXPECT_EQ(info.Version().Major, 1);
    EXPECT_EQ(info.Version().Minor, 0);
    EXPECT_EQ(info.Version().Revision, 2);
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
            // Screen readers that read no description read the box's text, which says as much.
            // (Checked without ASSERT: the box must still be answered.)
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
            QAccessibleTextInterface* text =
                accessible != nullptr ? accessible->textInterface() : nullptr;
            EXPECT_NE(text, nullptr);
            if (text != nullptr) {
                EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
                EXPECT_EQ(text->text(0, text->characterCount()), box.accessibleDescription());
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

TEST(QtMessageBoxesTest, TieTheBoxToTheActiveWindowUnlessItStaysOutOfTheTaskBar) {
    QtAppInfo info;
    QtMessageBoxes qtBoxes(info);
    MessageBoxes& boxes = qtBoxes;
    QWidget board;
    DialogFrame splash;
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

TEST(DialogFrameTest, DrawsAThinBorderOnEverySideAroundAnUnchangedClientArea) {
    DialogFrame frame;
    frame.SetFixedClientSize(QSize(492, 219));
    // The window manager is asked for no decoration, so no title bar: the border is the window's.
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frame.ClientArea().geometry(), QRect(2, 2, 492, 219));
    EXPECT_EQ(frame.size(), QSize(496, 223));
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());

    const QImage image = frame.grab().toImage();
    const auto role = [&frame](QPalette::ColorRole r) { return frame.palette().color(r).rgb(); };
    ASSERT_NE(role(QPalette::Shadow), role(QPalette::Window));
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint outer : {QPoint(0, 100), QPoint(right, 100), QPoint(200, 0),
                               QPoint(200, bottom), QPoint(0, 0), QPoint(right, bottom)}) {
        EXPECT_EQ(image.pixel(outer), role(QPalette::Shadow)) << outer.x() << ", " << outer.y();
    }
    // Raised: light on the top and left, dark on the bottom and right, inside the edge.
    EXPECT_EQ(image.pixel(1, 100), role(QPalette::Light));
    EXPECT_EQ(image.pixel(200, 1), role(QPalette::Light));
    EXPECT_EQ(image.pixel(right - 1, 100), role(QPalette::Dark));
    EXPECT_EQ(image.pixel(200, bottom - 1), role(QPalette::Dark));
    EXPECT_EQ(image.pixel(2, 100), role(QPalette::Window)) << "the client area starts inside";
}

// On a screen scaled by 2 (a Wayland output at scale 2, say) every line of the border is two
// device pixels wide and the outer one reaches the very edge on all four sides.
TEST(DialogFrameTest, KeepsItsBorderAtTheEdgesAtTwiceThePixels) {
    DialogFrame frame;
    frame.SetFixedClientSize(QSize(492, 219));
    QImage image(frame.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    frame.render(&image);
    const auto role = [&frame](QPalette::ColorRole r) { return frame.palette().color(r).rgb(); };
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const struct {
        QPoint pixel;
        QPalette::ColorRole role;
    } expected[] = {
        {{0, 200}, QPalette::Shadow},        {{1, 200}, QPalette::Shadow},
        {{2, 200}, QPalette::Light},         {{3, 200}, QPalette::Light},
        {{400, 0}, QPalette::Shadow},        {{400, 3}, QPalette::Light},
        {{right, 200}, QPalette::Shadow},    {{right - 1, 200}, QPalette::Shadow},
        {{right - 2, 200}, QPalette::Dark},  {{right - 3, 200}, QPalette::Dark},
        {{400, bottom}, QPalette::Shadow},   {{400, bottom - 1}, QPalette::Shadow},
        {{400, bottom - 3}, QPalette::Dark}, {{4, 200}, QPalette::Window},
    };
    for (const auto& [pixel, colour] : expected) {
        EXPECT_EQ(image.pixel(pixel), role(colour)) << pixel.x() << ", " << pixel.y();
    }
}

// GNOME's Wayland session with its XWayland: the game goes through XWayland.
const std::map<std::string, std::string> kGnomeWayland{
    {"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}};

std::map<std::string, std::string> With(std::map<std::string, std::string> environment,
                                        const std::string& name, const std::string& value) {
    environment[name] = value;
    return environment;
}

std::map<std::string, std::string> Without(std::map<std::string, std::string> environment,
                                           const std::string& name) {
    environment.erase(name);
    return environment;
}

TEST(QtPlatformChoiceTest, XWaylandOnGnomesWaylandSessionOnlyWhenNobodyNamedAPlatform) {
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        std::optional<std::string_view> expected;
    } cases[] = {
        {"GNOME on Wayland", kGnomeWayland, "xcb;wayland"},
        {"Ubuntu's GNOME", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "ubuntu:GNOME"),
         "xcb;wayland"},
        {"GNOME Classic", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"),
         "xcb;wayland"},
        {"a platform named", With(kGnomeWayland, "QT_QPA_PLATFORM", "wayland"), std::nullopt},
        {"no XWayland", Without(kGnomeWayland, "DISPLAY"), std::nullopt},
        {"an empty DISPLAY", With(kGnomeWayland, "DISPLAY", ""), std::nullopt},
        {"GNOME on X11", With(kGnomeWayland, "XDG_SESSION_TYPE", "x11"), std::nullopt},
        {"KDE on Wayland", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "KDE"), std::nullopt},
        {"a desktop named like GNOME", With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "GNOMEish"),
         std::nullopt},
        {"no desktop named", Without(kGnomeWayland, "XDG_CURRENT_DESKTOP"), std::nullopt},
        {"no session type", Without(kGnomeWayland, "XDG_SESSION_TYPE"), std::nullopt},
    };
    for (const auto& [what, environment, expected] : cases) {
        const auto lookUp = [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found != environment.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(PlatformToChoose(lookUp), expected) << what;
    }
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
} // namespace tobrella::platform
