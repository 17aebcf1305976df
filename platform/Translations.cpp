// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace tobrella::platform {

namespace {

// Where qt_add_translations puts the compiled catalogues, as tobrella_<language>.qm.
const QString kCatalogueFolder = QStringLiteral(":/i18n");
const QString kCatalogueName = QStringLiteral("tobrella");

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

Translations::Translations(const QStringList& uiLanguages) {
    for (const QString& language : uiLanguages) {
        if (IsEnglish(language)) {
            return;
        }
        if (game_.load(QLocale(language), kCatalogueName, QStringLiteral("_"), kCatalogueFolder)) {
            language_ = LanguageOf(game_.filePath());
            // Missing when Debian's qt6-translations-l10n is not installed: Qt's buttons then
            // stay English.
            if (qt_.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(&qt_);
            }
            QCoreApplication::installTranslator(&game_);
            return;
        }
    }
}

QStringList Translations::Shipped() {
    QStringList languages;
    for (const QString& file : QDir(kCatalogueFolder).entryList({kCatalogueName + "_*.qm"})) {
        languages.append(LanguageOf(file));
    }
    return languages;
}

QString Translated(const Text& text) {
    return QCoreApplication::translate(text.context, text.source);
}

} // namespace tobrella::platform
