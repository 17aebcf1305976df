// SPDX-License-Identifier: GPL-3.0-or-later
// The game in other languages: which catalogue the environment's languages choose, the texts
// and Qt's buttons in that language, the splash's labels fitting in every shipped language, and
// a right-to-left language mirroring the menu while the board keeps its columns.

#include "platform/Translations.h"
#include "board_window/BoardAccessible.h"
#include "board_window/Form1.h"
#include "splash/frmSplash.h"
#include "tests/support/Catalogue.h"
#include "tests/support/FakeServices.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;
using platform::Translations;

TEST(TranslationsTest, TakesTheFirstPreferredLanguageThatIsEnglishOrShipped) {
    const struct {
        QStringList preferred;
        const char* chosen; // empty: English, nothing loaded
    } cases[] = {
        {{"de-DE"}, "de"},
        {{"de"}, "de"},
        {{"pt-BR"}, "pt_BR"},
        {{"zh-CN"}, "zh_CN"},
        {{"he-IL"}, "he"},
        {{"eo", "fr-CA", "de"}, "fr"}, // a language without a catalogue is passed over
        {{"en-GB", "de"}, ""},         // English before German keeps the code's texts
        {{"C"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const Translations translations(c.preferred);
        EXPECT_EQ(translations.Language(), c.chosen) << c.preferred.join(':').toStdString();
    }
}

TEST(TranslationsTest, EveryCataloguedLanguageShips) {
    QStringList shipped = Translations::Shipped();
    QStringList expected = QString(TOBRELLA_LANGUAGES).split(' ');
    shipped.sort();
    expected.sort();
    EXPECT_EQ(shipped, expected);
}

// The board window with the catalogue installed before it is built, as main() does.
class TranslatedForm1Test : public ::testing::Test {
protected:
    explicit TranslatedForm1Test(const QStringList& languages) : translations(languages) {}

    void Open() {
        fakes.messageBoxes.answers.push_back(MsgBoxResult::No);
        form.show();
    }

    Translations translations;
    FakeServices fakes;
    Form1 form{fakes.services()};
};

class GermanForm1Test : public TranslatedForm1Test {
protected:
    GermanForm1Test() : TranslatedForm1Test({"de-DE"}) {}
};

TEST_F(GermanForm1Test, CaptionMenuScreenReaderAndQtsButtonsSpeakGerman) {
    Open();
    EXPECT_EQ(form.windowTitle(), CatalogueText("Module1", "Next move player 1 (Red)"));
    EXPECT_EQ(form.NewGameItem().text(), CatalogueText("Form1", "New game"));
    EXPECT_EQ(form.ExitItem().text(), CatalogueText("Form1", "Exit"));
    EXPECT_EQ(CellName(2, 7, kPlayer2Colour),
              CatalogueText("BoardAccessible", "Column %1, row %2: %3")
                  .arg(3)
                  .arg(8)
                  .arg(CatalogueText("BoardAccessible", "yellow")));
    // Qt's own catalogue, from Debian's qt6-translations-l10n.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Nein");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

class HebrewForm1Test : public TranslatedForm1Test {
protected:
    HebrewForm1Test() : TranslatedForm1Test({"he-IL"}) {}

    QPoint CentreOf(int column, int row) {
        return form.ClientArea().CircleOf(form.Shape1()[DiscIndex(column, row)]).center().toPoint();
    }
};

// The board is a picture of the upright grid: the menu and dialogs mirror, the board does not.
TEST_F(HebrewForm1Test, TheMenuMirrorsWhileTheBoardKeepsColumnOneAtTheLeft) {
    Open();
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.menuBar()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.ClientArea().layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(form.windowTitle(), CatalogueText("Module1", "Next move player 1 (Red)"));

    // A click at the far left drops into column 1, digit 2 into the next column to the right.
    QTest::mouseClick(&form.ClientArea(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_2);
    EXPECT_EQ(form.Rules().Board[0][7], kPlayer1);
    EXPECT_EQ(form.Rules().Board[1][7], kPlayer2);
    // The cursor stands on column 2 after the key: Right moves it to column 3, Left back.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Right);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    EXPECT_EQ(form.Rules().Board[2][7], kPlayer1);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    EXPECT_EQ(form.Rules().Board[1][6], kPlayer2);

    // Drawn where the rules put them: red at the bottom left, yellow beside it.
    const QImage drawn = form.ClientArea().grab().toImage();
    EXPECT_EQ(drawn.pixelColor(CentreOf(0, 7)), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(CentreOf(1, 7)), QColor(255, 255, 0));
    EXPECT_EQ(drawn.pixelColor(CentreOf(7, 7)), QColor(255, 255, 255));

    // Screen readers count the columns from the left too.
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&form.ClientArea());
    ASSERT_NE(board, nullptr);
    QAccessibleInterface* bottomLeft = board->tableInterface()->cellAt(7, 0);
    QAccessibleInterface* bottomRight = board->tableInterface()->cellAt(7, 7);
    EXPECT_EQ(bottomLeft->text(QAccessible::Name),
              CatalogueText("BoardAccessible", "Column %1, row %2: %3")
                  .arg(1)
                  .arg(8)
                  .arg(CatalogueText("BoardAccessible", "red")));
    EXPECT_LT(bottomLeft->rect().center().x(), bottomRight->rect().center().x());
}

// Shrinking the tagline stops here: smaller is no longer comfortably legible at 96 DPI.
constexpr qreal kLegiblePoints = 7;

TEST(TranslatedSplashTest, EveryLabelFitsItsBoxInEveryShippedLanguage) {
    const QStringList languages = Translations::Shipped();
    ASSERT_FALSE(languages.isEmpty());
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        const Translations translations({language});
        ASSERT_EQ(translations.Language(), language);
        FakeServices fakes;
        frmSplash splash(fakes.services(), [] {});
        splash.show();

        const QRect frame = splash.Frame1().contentsRect();
        for (const QLabel* label : {&splash.lblCompanyProduct(), &splash.lblProductName(),
                                    &splash.Label1(), &splash.lblVersion()}) {
            SCOPED_TRACE(label->text().toStdString());
            const QFontMetricsF metrics(label->font());
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
            EXPECT_LE(metrics.height(), label->contentsRect().height() + 1);
            EXPECT_TRUE(frame.contains(label->geometry()));
            EXPECT_GE(label->font().pointSizeF(), kLegiblePoints);
        }
        // The version grows to the left, never into the picture.
        EXPECT_GT(splash.lblVersion().geometry().left(), splash.imgLogo().geometry().right());
        EXPECT_NE(splash.Label1().text(), "For those fleeting moments of frustration or tedium!");
    }
}

} // namespace
} // namespace tobrella::testing
