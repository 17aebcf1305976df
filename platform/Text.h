// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text the players read or hear, as the code names it: its English words and the context a
// translator finds them under. The code that hands it to Qt looks the translation up there
// (platform/Translated.h), so the rules stay free of Qt and each text is written once.

#include <string_view>

namespace tobrella::platform {

struct Text {
    const char* context;
    const char* source; // exactly as English-speaking players see it

    // Compares the English words.
    friend bool operator==(const Text& text, std::string_view english) {
        return text.source == english;
    }
};

// Marks a text for translation. lupdate reads it as QT_TRANSLATE_NOOP (translations/), and a
// "//:" comment before it is the translators' note.
constexpr Text Translatable(const char* context, const char* source) {
    return {context, source};
}

} // namespace tobrella::platform
