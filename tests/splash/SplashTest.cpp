// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window on the offscreen platform, handing over to a real board window whose
// opponent question is answered by the fake message boxes.

#include "board_window/Form1.h"
#include "resources/Images.h"
#include "splash/frmSplash.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/FakeServices.h"

#include <QAccessible>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

// Counts the close events a window receives.
class CloseCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            ++closes;
        }
        return false;
    }
    int closes = 0;
};

class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        fakes.messageBoxes.answers.push_back(MsgBoxResult::No);
        splash.installEventFilter(&closeCounter);
    }

    // What main does: create the board window on first use and show it.
    void ShowBoardWindow() {
        ++boardWindowShows;
        if (!board) {
            board.emplace(fakes.services());
        }
        board->show();
    }

public:
    // A tick of Timer1 as the event loop delivers it, without waiting two seconds.
    void Tick() { QMetaObject::invokeMethod(&splash.Timer1(), "timeout"); }

    // A click on the frame where no control lies.
    void ClickFrame() {
        const QPoint empty(splash.Frame1().width() / 2, 3);
        ASSERT_EQ(splash.Frame1().childAt(empty), nullptr);
        QTest::mouseClick(&splash.Frame1(), Qt::LeftButton, Qt::NoModifier, empty);
    }

protected:
    void ExpectHandedOverOnce() {
        EXPECT_EQ(boardWindowShows, 1);
        EXPECT_EQ(fakes.messageBoxes.shown.size(), 1U) << "the board window loads once";
        ASSERT_TRUE(board);
        EXPECT_TRUE(board->isVisible());
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(closeCounter.closes, 1);
        EXPECT_FALSE(splash.Timer1().isActive()) << "a closed splash does not tick";
    }

    FakeServices fakes;
    std::optional<Form1> board;
    int boardWindowShows = 0;
    CloseCounter closeCounter;
    frmSplash splash{fakes.services(), [this] { ShowBoardWindow(); }};
};

// The family fontconfig resolved, without the foundry Qt adds when two provide it ("Z003 [urw]").
QString ResolvedFamily(const QFont& font) {
    return QFontInfo(font).family().section(" [", 0, 0);
}

struct Trigger {
    const char* name;
    std::function<void(SplashTest&, frmSplash&)> fire;
};

class SplashTriggerTest : public SplashTest, public ::testing::WithParamInterface<Trigger> {};

TEST_P(SplashTriggerTest, HandsOverToTheBoardWindowWhoseQuestionComesWhileTheSplashIsShown) {
    splash.show();
    ASSERT_TRUE(splash.Timer1().isActive());
    EXPECT_EQ(splash.Timer1().interval(), 2000);
    EXPECT_EQ(splash.Timer1().timerType(), Qt::PreciseTimer) << "never sooner than two seconds";
    fakes.messageBoxes.onShow = [this](const FakeMessageBoxes::Shown& box) {
        EXPECT_EQ(box.prompt, english::kOpponentQuestion);
        EXPECT_TRUE(splash.isVisible());
        EXPECT_FALSE(board->isVisible());
    };

    GetParam().fire(*this, splash);

    ExpectHandedOverOnce();
}

INSTANTIATE_TEST_SUITE_P(
    , SplashTriggerTest,
    ::testing::Values(
        Trigger{"LetterKey", [](SplashTest&, frmSplash& s) { QTest::keyClick(&s, Qt::Key_A); }},
        Trigger{"SpaceOnTheFocusedLabel",
                [](SplashTest&, frmSplash& s) { QTest::keyClick(&s.Label1(), Qt::Key_Space); }},
        Trigger{"EnterTypesACarriageReturn",
                [](SplashTest&, frmSplash& s) { QTest::keyClick(&s, Qt::Key_Return); }},
        Trigger{"EscapeTypesAControlCharacter",
                [](SplashTest&, frmSplash& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
        // Neither moves the focus: there is nowhere to move it to.
        Trigger{"TabTypesATab",
                [](SplashTest&, frmSplash& s) { QTest::keyClick(&s, Qt::Key_Tab); }},
        Trigger{"ShiftTabTypesATabToo",
                [](SplashTest&, frmSplash& s) {
                    QTest::keyClick(&s, Qt::Key_Backtab, Qt::ShiftModifier);
                }},
        Trigger{"FrameClick", [](SplashTest& t, frmSplash&) { t.ClickFrame(); }},
        Trigger{"TimerTick", [](SplashTest& t, frmSplash&) { t.Tick(); }}),
    [](const ::testing::TestParamInfo<Trigger>& info) { return info.param.name; });

TEST_F(SplashTest, EveryTriggerAfterTheFirstIsIgnored) {
    splash.show();
    ClickFrame();
    QTest::keyClick(&splash, Qt::Key_B);
    ClickFrame();
    Tick();
    ExpectHandedOverOnce();
}

TEST_F(SplashTest, TriggersWhileTheOpponentQuestionIsOpenAreIgnored) {
    splash.show();
    fakes.messageBoxes.onShow = [this](const FakeMessageBoxes::Shown&) {
        Tick();
        QTest::keyClick(&splash, Qt::Key_X);
        ClickFrame();
    };
    Tick();
    ExpectHandedOverOnce();
}

TEST_F(SplashTest, AClosedSplashThatHasNotHandedOverEndsTheProgram) {
    splash.show();
    splash.close(); // what the window manager's close request comes to
    EXPECT_EQ(fakes.programEnd.ends, 1);
    EXPECT_EQ(boardWindowShows, 0);
    EXPECT_FALSE(splash.Timer1().isActive());
}

TEST_F(SplashTest, ClosingTheSplashOnceItHasHandedOverChangesNothing) {
    splash.show();
    // While the opponent question is open, and once the splash has gone.
    fakes.messageBoxes.onShow = [this](const FakeMessageBoxes::Shown&) { splash.close(); };
    Tick();
    splash.close();
    EXPECT_EQ(fakes.programEnd.ends, 0);
    EXPECT_EQ(boardWindowShows, 1);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isVisible());
}

TEST_F(SplashTest, KeysWithoutACharacterAndClicksOffTheFrameDoNothing) {
    splash.show();
    for (const Qt::Key key :
         {Qt::Key_Left, Qt::Key_F1, Qt::Key_Shift, Qt::Key_Control, Qt::Key_PageDown}) {
        QTest::keyClick(&splash, key);
    }
    // X11 reports Delete with the DEL character, which types nothing.
    QTest::sendKeyEvent(QTest::Click, &splash, Qt::Key_Delete, QChar(0x7f), Qt::NoModifier);
    for (QWidget* control : std::initializer_list<QWidget*>{
             &splash.imgLogo(), &splash.lblCompanyProduct(), &splash.lblProductName(),
             &splash.Label1(), &splash.lblVersion()}) {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
    QTest::mouseClick(&splash.ClientArea(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); // margin
    QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0)); // the border
    QTest::mouseClick(&splash.Frame1(), Qt::RightButton, Qt::NoModifier, QPoint(100, 3));

    EXPECT_EQ(boardWindowShows, 0);
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.Timer1().isActive());
}

TEST_F(SplashTest, TheVersionLabelJoinsMajorMinorAndRevisionInPlainDecimals) {
    fakes.appInfo.version = {3, 0, 7};
    splash.show();
    EXPECT_EQ(splash.lblVersion().text(), "Version 3.0.7");

    FakeServices other;
    other.appInfo.version = {12, 10, 300};
    frmSplash wider(other.services(), [] {});
    wider.show();
    EXPECT_EQ(wider.lblVersion().text(), "Version 12.10.300");
    EXPECT_EQ(wider.lblVersion().geometry().right() + 1, 457) << "the right edge stays put";
}

TEST_F(SplashTest, ShowsTheTextsInTheirFacesAndThePictureFromTheResources) {
    splash.show();
    EXPECT_EQ(splash.lblCompanyProduct().text(), "Quenwick Designs");
    EXPECT_EQ(splash.lblProductName().text(), "Tobrella");
    EXPECT_EQ(splash.Label1().text(), english::kTagline);

    // The designed face or the stand-in the set-up script installs, never a fallback.
    const QStringList script{"Monotype Corsiva", "Z003", "URW Chancery L"};
    for (const QLabel* label : {&splash.lblCompanyProduct(), &splash.lblProductName()}) {
        EXPECT_TRUE(script.contains(ResolvedFamily(label->font())))
            << ResolvedFamily(label->font()).toStdString();
        EXPECT_TRUE(label->font().italic());
        EXPECT_TRUE(label->font().bold());
    }
    EXPECT_EQ(splash.lblCompanyProduct().font().pointSize(), 18);
    EXPECT_EQ(splash.lblProductName().font().pointSize(), 48);
    const QFont version = splash.lblVersion().font();
    EXPECT_TRUE(QStringList({"Arial", "Liberation Sans"}).contains(ResolvedFamily(version)));
    EXPECT_EQ(version.pointSize(), 12);
    EXPECT_TRUE(version.bold());

    // Screen readers say the name as the window appears, then its other texts.
    EXPECT_EQ(splash.accessibleName(), "Tobrella");
    // The version the build sets (TOBRELLA_RELEASE, from the project's version), as players read
    // it.
    EXPECT_EQ(splash.lblVersion().text(), QStringLiteral("Version ") + TOBRELLA_RELEASE);
    EXPECT_EQ(splash.accessibleDescription(), QStringLiteral("Quenwick Designs\n") +
                                                  english::kTagline + "\nVersion " +
                                                  TOBRELLA_RELEASE);
    // A dialog, read with its description; its labels label it, so none is read instead.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&splash);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);
    for (QLabel* label : {&splash.lblCompanyProduct(), &splash.lblProductName(), &splash.Label1(),
                          &splash.lblVersion()}) {
        EXPECT_EQ(label->buddy(), &splash) << label->text().toStdString();
    }

    EXPECT_EQ(QImageReader(resources::kSplashPicture).size(), QSize(562, 740));
    // Decoded at the size it is shown at, in device pixels.
    const QPixmap picture = splash.imgLogo().pixmap();
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), splash.imgLogo().size());
    EXPECT_TRUE(splash.imgLogo().hasScaledContents());
}

TEST_F(SplashTest, IsAFixedFramelessWindowCentredOnTheScreen) {
    splash.show();
    // A normal window, which window managers give the focus to when it appears, unlike a
    // splash type, and keep out of the task bar when asked, unlike a dialog without a parent.
    EXPECT_EQ(splash.windowType(), Qt::Window);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
    EXPECT_EQ(splash.ClientArea().size(), QSize(492, 219));
    EXPECT_EQ(splash.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
}

// Pixel rectangles at a given number of twips per pixel; the sized labels by their fixed edges.
struct GeometryCase {
    float twipsPerPixel;
    QSize client;
    QRect frame;
    QRect logo;
    QRect tagline;
    QPoint companyTopLeft;
    QPoint productTopLeft;
    QPoint versionTopRight; // x is one past the last pixel
};

TEST(SplashGeometryTest, PlacesTheControlsAtTheirDesignedTwips) {
    const GeometryCase cases[] = {
        {15,
         {492, 219},
         {10, 4, 472, 205},
         {16, 24, 121, 159},
         {152, 144, 305, 17},
         {168, 48},
         {168, 76},
         {457, 180}},
        // 120 DPI: twips that fall between pixels round to the nearest, halves away from zero.
        {12,
         {615, 274},
         {13, 5, 590, 256},
         {20, 30, 151, 199},
         {190, 180, 381, 21},
         {210, 60},
         {210, 95},
         {571, 225}},
    };
    for (const GeometryCase& c : cases) {
        FakeServices fakes;
        fakes.screen.twipsPerPixelX = fakes.screen.twipsPerPixelY = c.twipsPerPixel;
        frmSplash splash(fakes.services(), [] {});
        splash.show();
        SCOPED_TRACE(c.twipsPerPixel);

        EXPECT_EQ(splash.ClientArea().size(), c.client);
        EXPECT_EQ(splash.Frame1().geometry(), c.frame);
        EXPECT_EQ(splash.imgLogo().geometry(), c.logo);
        EXPECT_EQ(splash.Label1().geometry(), c.tagline);
        EXPECT_EQ(splash.lblCompanyProduct().pos(), c.companyTopLeft);
        EXPECT_EQ(splash.lblProductName().pos(), c.productTopLeft);
        const QRect version = splash.lblVersion().geometry();
        EXPECT_EQ(QPoint(version.right() + 1, version.top()), c.versionTopRight);

        // Sized to their texts: nothing is cut off.
        for (const QLabel* label : {&splash.lblCompanyProduct(), &splash.lblProductName(),
                                    &splash.lblVersion(), &splash.Label1()}) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
        }
    }
}

} // namespace
} // namespace tobrella::testing
