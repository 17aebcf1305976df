// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a text reaches Qt: its words in the player's language, from the catalogues installed at
// start-up (app/Translations.h), or the English ones where none is.

#include "platform/Text.h"

#include <QCoreApplication>
#include <QString>

namespace tobrella::platform {

inline QString Translated(const Text& text) {
    return QCoreApplication::translate(text.context, text.source);
}

} // namespace tobrella::platform
