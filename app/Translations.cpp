// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <mutex>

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

// Every catalogue of one language behind one translator, so that installing it sends Qt one
// language change. The game's texts come first; Qt's own (message box buttons, the command
// line's headings and errors, key names) are read from disk at the first text the game's
// catalogue does not have, which comes with the board window or a message on the command line:
// the splash shows none, so starting in any language costs what starting in English does.
class Translations::Catalogues final : public QTranslator {
public:
    explicit Catalogues(const QString& language) : locale_(language) {}

    bool LoadGame() {
        return game_.load(locale_, kCatalogueName, QStringLiteral("_"), kCatalogueFolder);
    }

    QString GameFile() const { return game_.filePath(); }

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        QString text = game_.translate(context, source, disambiguation, n);
        if (text.isNull()) {
            // Loading asks for texts itself from Qt 6.11 on (the message of a catalogue file it
            // does not find): those stay English, rather than wait for the load they are part
            // of, which would never end.
            thread_local bool loadingHere = false;
            if (loadingHere) {
                return text;
            }
            // Qt holds a read lock on its translators around this lookup; loading takes the
            // same lock for reading again, which cannot wait: only this thread installs them.
            std::call_once(qtLoaded_, [this] {
                loadingHere = true;
                LoadQt();
                loadingHere = false;
            });
            text = qt_.translate(context, source, disambiguation, n);
        }
        if (text.isNull()) {
            text = qtFallback_.translate(context, source, disambiguation, n);
        }
        return text;
    }

    // Its own tables are empty, the catalogues behind it are not.
    bool isEmpty() const override { return false; }

private:
    // Either may be missing: Debian's when qt6-translations-l10n is not installed (Qt's texts
    // then stay English, but for those the game brings), the game's own for every language
    // that Debian's serves.
    void LoadQt() const {
        static_cast<void>(qt_.load(locale_, kQtCatalogueName, QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        static_cast<void>(
            qtFallback_.load(locale_, kQtCatalogueName, QStringLiteral("_"), kCatalogueFolder));
    }

    const QLocale locale_;
    QTranslator game_;
    mutable std::once_flag qtLoaded_;
    mutable QTranslator qt_;
    mutable QTranslator qtFallback_;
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
        QCoreApplication::installTranslator(catalogues_.get());
    }
}

Translations::~Translations() = default;

QString Translations::Translate(const QStringList& uiLanguages, const platform::Text& text) {
    const std::unique_ptr<Catalogues> catalogues = Choose(uiLanguages);
    QString translated;
    if (catalogues) {
        translated = catalogues->translate(text.context, text.source, nullptr, -1);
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
