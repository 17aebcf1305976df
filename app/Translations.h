// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's language: the game's catalogue (compiled in from translations/) and Qt's own for
// its buttons and the command line's headings, chosen from the environment as every Qt program
// does. English is the language the code is written in, so for English nothing is loaded.

#include "platform/Text.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tobrella::app {

// Installed for as long as it lives.
class Translations {
public:
    // Takes the first of the languages, in order of preference, that is English or has a
    // catalogue of the game; the system's order is QLocale::system().uiLanguages(), which
    // follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    explicit Translations(const QStringList& uiLanguages);
    ~Translations();

    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The catalogue in use, e.g. "de" or "pt_BR"; empty for English.
    QString Language() const { return language_; }

    // The languages the game has catalogues for.
    static QStringList Shipped();

    // The text in the language the constructor would choose, read from the game's catalogue
    // without installing it: for a message while no application object can be made.
    static QString Translate(const QStringList& uiLanguages, const platform::Text& text);

private:
    class Catalogues;
    static std::unique_ptr<Catalogues> Choose(const QStringList& uiLanguages);
    std::unique_ptr<Catalogues> catalogues_;
    QString language_;
};

} // namespace tobrella::app
