// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text of the game as the installed catalogue translates it, so that a test expects the words
// the catalogue gives rather than a copy of them, which a better translation would break.

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

namespace tobrella::testing {

// Fails the test when the catalogue leaves the text as it is in English.
inline QString CatalogueText(const char* context, const char* source) {
    const QString text = QCoreApplication::translate(context, source);
    EXPECT_NE(text, QString::fromUtf8(source)) << context << " \"" << source << "\" untranslated";
    return text;
}

} // namespace tobrella::testing
