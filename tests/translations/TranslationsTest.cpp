// SPDX-License-Identifier: GPL-3.0-or-later
// The game in other languages: which catalogue the environment's languages choose, the texts
// and Qt's buttons in that language, the splash's labels fitting in every shipped language, and
// a right-to-left language mirroring the menu while the board keeps its columns.

#include "app/Translations.h"
#include "board_window/BoardAccessible.h"
#include "board_window/Form1.h"
#include "platform/QtServices.h"
#include "splash/frmSplash.h"
#include "tests/board_window/Form1Fixture.h"
#include "tests/support/Catalogue.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/WhenABoxShows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVersionNumber>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace tobrella::testing {
namespace {

using app::Translations;
using platform::MsgBoxResult;
using platform::MsgBoxStyle;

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

// What a message box showed on one button, and the answer the box gave.
struct Pressed {
    QString text;
    MsgBoxResult answer;
};

// Opens a box as the game does and answers it as a player does from the keyboard: the letter
// the button's mnemonic marks, typed without Alt, or Enter where it has none (OK). A key that
// answers nothing fails, and the box is closed after five seconds.
Pressed PressOnKeyboard(platform::MessageBoxes& boxes, MsgBoxStyle style,
                        QMessageBox::StandardButton button) {
    Pressed pressed;
    testing::WhenABoxShows([&](QMessageBox& shown) {
        QMessageBox* box = &shown;
        pressed.text = box->button(button)->text();
        QTimer::singleShot(5000, box, [box, text = pressed.text] {
            ADD_FAILURE() << "the key for \"" << text.toStdString() << "\" answered nothing";
            box->done(QMessageBox::Ok);
        });
        const QKeySequence mnemonic = QKeySequence::mnemonic(pressed.text);
        const Qt::Key key = mnemonic.isEmpty() ? Qt::Key_Return : mnemonic[0].key();
        // The letter as typed, which may be Cyrillic or Hebrew.
        const QString typed =
            mnemonic.isEmpty() ? "\r" : QString(QChar(static_cast<char16_t>(key))).toLower();
        QTest::sendKeyEvent(QTest::Click, box, key, typed, Qt::NoModifier);
    });
    pressed.answer = boxes.MsgBox({"Module1", "Opponent"}, style, std::nullopt);
    return pressed;
}

// Qt's texts in the game: the buttons of its message boxes, and the headings and mistakes of
// the command line. Qt's own catalogue has them for most languages; the game brings those it
// lacks (Swedish, and Hebrew's command line), consulted after Qt's.
TEST(TranslationsTest, QtsTextsSpeakEveryShippedLanguageAndItsMnemonicsAnswer) {
    const QString qtsFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const auto qtHas = [&](const QString& language) {
        return QFile::exists(QStringLiteral("%1/qtbase_%2.qm").arg(qtsFolder, language));
    };
    // As the players see them: Qt's catalogues, and the game's own for Swedish where Qt has
    // none (Qt 6.4 and 6.8; Qt 6.11's own writes "Ok").
    const std::map<QString, std::array<const char*, 3>> buttons{
        {"cs", {"&Ano", "&Ne", "OK"}},
        {"de", {"&Ja", "&Nein", "OK"}},
        {"es", {"&Sí", "&No", "Aceptar"}},
        {"fr", {"&Oui", "&Non", "OK"}},
        {"he", {"&כן", "&לא", "אישור"}},
        {"it", {"&Sì", "&No", "OK"}},
        {"ja", {"はい(&Y)", "いいえ(&N)", "OK"}},
        {"ko", {"예(&Y)", "아니요(&N)", "확인"}},
        {"nl", {"&Ja", "&Nee", "OK"}},
        {"pl", {"&Tak", "&Nie", "OK"}},
        {"pt_BR", {"&Sim", "&Não", "OK"}},
        {"ru", {"&Да", "&Нет", "OK"}},
        {"sv", {"&Ja", "&Nej", qtHas(QStringLiteral("sv")) ? "Ok" : "OK"}},
        {"tr", {"&Evet", "&Hayır", "Tamam"}},
        {"uk", {"Т&ак", "&Ні", "OK"}},
        {"zh_CN", {"是(&Y)", "否(&N)", "确定"}},
    };
    const struct {
        const char* context;
        const char* english;
    } commandLineTexts[] = {
        {"QCommandLineParser", "Usage: %1"},
        {"QCommandLineParser", "Options:"},
        {"QCommandLineParser", "Unknown option '%1'."},
        {"QCommandLineParser", "Unknown options: %1."},
        {"QCommandLineParser", "Unexpected value after '%1'."},
    };
    QStringList withoutQtsCatalogue;
    for (const QString& language : Translations::Shipped()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(buttons.contains(language));
        const auto [yes, no, ok] = buttons.at(language);
        const Translations translations({language});
        if (!qtHas(language)) {
            withoutQtsCatalogue.append(language);
        }
        platform::QtAppInfo info;
        platform::QtMessageBoxes boxes(info);

        const Pressed yesPressed =
            PressOnKeyboard(boxes, MsgBoxStyle::YesNoQuestion, QMessageBox::Yes);
        EXPECT_EQ(yesPressed.text.toStdString(), yes);
        EXPECT_EQ(yesPressed.answer, MsgBoxResult::Yes);
        const Pressed noPressed =
            PressOnKeyboard(boxes, MsgBoxStyle::YesNoQuestion, QMessageBox::No);
        EXPECT_EQ(noPressed.text.toStdString(), no);
        EXPECT_EQ(noPressed.answer, MsgBoxResult::No);
        const Pressed okPressed = PressOnKeyboard(boxes, MsgBoxStyle::OkOnly, QMessageBox::Ok);
        EXPECT_EQ(okPressed.text.toStdString(), ok);
        EXPECT_EQ(okPressed.answer, MsgBoxResult::Ok);

        // Where Qt's catalogue has the text, its words come before the game's (Qt 6.11's
        // Swedish says "Alternativ:" for "Options:", the game's "Flaggor:").
        QTranslator qts;
        static_cast<void>(
            qts.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), qtsFolder));
        for (const auto& text : commandLineTexts) {
            const QString translated = QCoreApplication::translate(text.context, text.english);
            EXPECT_FALSE(translated.isEmpty()) << text.english;
            EXPECT_NE(translated.toStdString(), text.english);
            if (const QString qtsOwn = qts.translate(text.context, text.english);
                !qtsOwn.isEmpty()) {
                EXPECT_EQ(translated.toStdString(), qtsOwn.toStdString()) << text.english;
            }
        }
    }
    // Qt 6.11 brings a catalogue for every language the game ships; Qt 6.4 and 6.8 lack some,
    // and the game's own must then have been tried.
    if (QLibraryInfo::version() < QVersionNumber(6, 11)) {
        EXPECT_FALSE(withoutQtsCatalogue.isEmpty())
            << "Qt's catalogue was there for every language: the game's own went untried";
    }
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

// Qt's own buttons in German are checked with every other language's, above.
TEST_F(GermanForm1Test, CaptionMenuAndScreenReaderSpeakGerman) {
    Open();
    EXPECT_EQ(form.windowTitle(), CatalogueText("Module1", english::kNextMovePlayer1));
    EXPECT_EQ(form.NewGameItem().text(), CatalogueText("Form1", english::kNewGameItem));
    EXPECT_EQ(form.ExitItem().text(), CatalogueText("Form1", english::kExitItem));
    EXPECT_EQ(CellName(2, 7, kPlayer2Colour),
              CatalogueText("BoardAccessible", "Column %1, row %2: %3")
                  .arg(3)
                  .arg(8)
                  .arg(CatalogueText("BoardAccessible", "yellow")));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

class HebrewForm1Test : public TranslatedForm1Test {
protected:
    HebrewForm1Test() : TranslatedForm1Test({"he-IL"}) {}

    QPoint CentreOf(int column, int row) { return CircleAt(form, column, row).center().toPoint(); }
};

// The board is a picture of the upright grid: the menu and dialogs mirror, the board does not.
TEST_F(HebrewForm1Test, TheMenuMirrorsWhileTheBoardKeepsColumnOneAtTheLeft) {
    Open();
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.menuBar()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.ClientArea().layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(form.windowTitle(), CatalogueText("Module1", english::kNextMovePlayer1));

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
        EXPECT_NE(splash.Label1().text(), english::kTagline);
    }
}

} // namespace
} // namespace tobrella::testing
