// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tobrella::app {

namespace {

using platform::Text;
using platform::Translatable;

// Where the build puts the compiled catalogues: tobrella_<language>.qm for the game's texts,
// qtbase_<language>.qm for Qt's texts where Debian's qt6-translations-l10n lacks them.
const QString kCatalogueFolder = QStringLiteral(":/i18n");
const QString kCatalogueName = QStringLiteral("tobrella");
const QString kQtCatalogueName = QStringLiteral("qtbase");

// Qt reads the direction of the whole user interface from this entry of any installed
// catalogue; the game's carries it too, so menus and dialogs mirror even without Qt's own.
//: Write RTL for a language written from right to left, else LTR.
[[maybe_unused]] constexpr Text kLayoutDirection =
    Translatable("QGuiApplication", "QT_LAYOUT_DIRECTION");

// "tobrella_pt_BR.qm" is the catalogue of "pt_BR".
QString LanguageOf(const QString& catalogue) {
    return QFileInfo(catalogue).completeBaseName().mid(kCatalogueName.size() + 1);
}

bool IsEnglish(const QString& language) {
    const QLocale::Language spoken = QLocale(language).language();
    return spoken == QLocale::English || spoken == QLocale::C;
}

} // namespace

// The catalogues of one language: the game's, Qt's own (message box buttons, the command line's
// headings and errors, key names), and the game's stand-in for the texts Qt's lacks.
class Translations::Catalogues {
public:
    explicit Catalogues(const QString& language) : locale_(language) {}

    bool LoadGame() {
        return game_.load(locale_, kCatalogueName, QStringLiteral("_"), kCatalogueFolder);
    }

    // Either may be missing: Debian's when qt6-translations-l10n is not installed (Qt's texts
    // then stay English, but for those the game brings), the game's own for every language
    // that Debian's serves.
    void LoadQt() {
        static_cast<void>(qt_.load(locale_, kQtCatalogueName, QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        static_cast<void>(
            qtFallback_.load(locale_, kQtCatalogueName, QStringLiteral("_"), kCatalogueFolder));
    }

    // Qt asks the translator installed last first: the game's, then Qt's, then the stand-in.
    void Install() {
        for (QTranslator* catalogue : {&qtFallback_, &qt_, &game_}) {
            if (!catalogue->isEmpty()) {
                QCoreApplication::installTranslator(catalogue);
            }
        }
    }

    QString GameFile() const { return game_.filePath(); }

    QString TranslateGame(const Text& text) const {
        return game_.translate(text.context, text.source);
    }

private:
    const QLocale locale_;
    QTranslator game_;
    QTranslator qt_;
    QTranslator qtFallback_;
};

// Nothing for English, the code's own.
std::unique_ptr<Translations::Catalogues> Translations::Choose(const QStringList& uiLanguages) {
    for (const QString& language : uiLanguages) {
        if (IsEnglish(language)) {
            return nullptr;
        }
        auto catalogues = std::make_unique<Catalogues>(language);
        if (catalogues->LoadGame()) {
            return catalogues;
        }
    }
    return nullptr;
}

Translations::Translations(const QStringList& uiLanguages) : catalogues_(Choose(uiLanguages)) {
    if (catalogues_) {
        language_ = LanguageOf(catalogues_->GameFile());
        catalogues_->LoadQt();
        catalogues_->Install();
    }
}

Translations::~Translations() = default;

QString Translations::Translate(const QStringList& uiLanguages, const platform::Text& text) {
    const std::unique_ptr<Catalogues> catalogues = Choose(uiLanguages);
    QString translated;
    if (catalogues) {
        translated = catalogues->TranslateGame(text);
    }
    return translated.isNull() ? QString::fromUtf8(text.source) : translated;
}

QStringList Translations::Shipped() {
    QStringList languages;
    for (const QString& file : QDir(kCatalogueFolder).entryList({kCatalogueName + "_*.qm"})) {
        languages.append(LanguageOf(file));
    }
    return languages;
}

} // namespace tobrella::app
