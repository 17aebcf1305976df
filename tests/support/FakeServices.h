// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles for the platform services and the board display, shared by the tests and the
// benchmarks. They share an optional event log, so a test can check the order in which the
// game paints, asks, beeps and sets captions. Plain C++, without GoogleTest: a question nobody
// scripted or a random number past the script throws, and the test fails with its message.

#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/Version.h"
#include "rules/BoardDisplay.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tobrella::testing {

using EventLog = std::vector<std::string>;

// The log's entries for a message box shown and for a caption set.
inline std::string MsgBoxEntry(std::string_view prompt) {
    std::string entry("msgbox ");
    entry.append(prompt);
    return entry;
}
inline std::string CaptionEntry(std::string_view caption) {
    std::string entry("caption ");
    entry.append(caption);
    return entry;
}

// Records every box shown and answers from a script; a Yes/No box with no scripted answer
// left goes to `answerer`, and without one it is an error.
class FakeMessageBoxes final : public platform::MessageBoxes {
public:
    struct Shown {
        std::string prompt;
        platform::MsgBoxStyle style;
        std::optional<std::string> title;
        std::string spokenAfter;
    };

    // Records the English words.
    platform::MsgBoxResult MsgBox(const platform::Text& prompt, platform::MsgBoxStyle style,
                                  std::optional<platform::Text> title,
                                  const std::string& spokenAfter) override {
        Shown box{prompt.source, style,
                  title ? std::optional<std::string>(title->source) : std::nullopt, spokenAfter};
        if (log) {
            log->push_back(MsgBoxEntry(box.prompt));
        }
        shown.push_back(box);
        if (onShow) {
            onShow(box);
        }
        if (style == platform::MsgBoxStyle::OkOnly) {
            return platform::MsgBoxResult::Ok;
        }
        if (!answers.empty()) {
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (answerer) {
            return answerer(box);
        }
        throw std::logic_error("unscripted question: " + box.prompt);
    }

    std::vector<Shown> shown;
    std::deque<platform::MsgBoxResult> answers;
    std::function<platform::MsgBoxResult(const Shown&)> answerer;
    std::function<void(const Shown&)> onShow; // runs while the box would be on screen
    EventLog* log = nullptr;
};

class CountingSpeaker final : public platform::Speaker {
public:
    void Beep() override {
        ++beeps;
        if (log) {
            log->push_back("beep");
        }
    }
    long beeps = 0;
    EventLog* log = nullptr;
};

class FakeScreen final : public platform::Screen {
public:
    FakeScreen() : FakeScreen(96) {}
    // A screen of this logical density on both axes; 96 DPI is 15 twips per pixel.
    explicit FakeScreen(int dotsPerInch)
        : twipsPerPixelX(platform::TwipsPerPixel(dotsPerInch)), twipsPerPixelY(twipsPerPixelX) {}

    float TwipsPerPixelX() const override { return twipsPerPixelX; }
    float TwipsPerPixelY() const override { return twipsPerPixelY; }
    float twipsPerPixelX;
    float twipsPerPixelY;
};

// The program's own title and, unless a test sets another, its own version.
class FakeAppInfo final : public platform::AppInfo {
public:
    platform::AppVersion Version() const override { return version; }
    std::string Title() const override { return platform::kApplicationTitle; }
    platform::AppVersion version{platform::kVersionMajor, platform::kVersionMinor,
                                 platform::kVersionRevision};
};

// Plays back a script; running out throws, so that a retry loop cannot spin.
class ScriptedRandom final : public platform::RandomSource {
public:
    double Rnd() override {
        ++draws;
        if (numbers.empty()) {
            throw std::logic_error("random script exhausted");
        }
        const double next = numbers.front();
        numbers.pop_front();
        return next;
    }
    std::deque<double> numbers;
    int draws = 0;
};

// A number the computer's draw turns into `column`: it takes column floor(8u), and this is the
// middle of that column's range.
constexpr double ColumnDraw(int column) {
    return (column + 0.5) / kColumns;
}

class RecordingProgramEnd final : public platform::ProgramEnd {
public:
    void End() override { ++ends; }
    int ends = 0;
};

// All the services at once, as the game takes them.
struct FakeServices {
    FakeServices() = default;
    // On a screen of this logical density.
    explicit FakeServices(int dotsPerInch) : screen(dotsPerInch) {}

    FakeMessageBoxes messageBoxes;
    CountingSpeaker speaker;
    FakeScreen screen;
    FakeAppInfo appInfo;
    ScriptedRandom random;
    RecordingProgramEnd programEnd;

    platform::Services services() { return services(random); }
    // With the computer's columns drawn from another source, such as the game's own sequence.
    platform::Services services(platform::RandomSource& computer) {
        return {messageBoxes, speaker, screen, appInfo, computer, programEnd};
    }
    void LogTo(EventLog& log) {
        messageBoxes.log = &log;
        speaker.log = &log;
    }
};

// The discs' colours and the caption, with every read and write logged when asked to.
class FakeDisplay final : public BoardDisplay {
public:
    FakeDisplay() { colours.fill(kEmptyColour); }

    Colour FillColour(std::int16_t disc) const override {
        if (log) {
            log->push_back("read " + std::to_string(disc));
        }
        return colours.at(disc);
    }
    void SetFillColour(std::int16_t disc, Colour colour) override {
        if (log) {
            log->push_back("paint " + std::to_string(disc) + " " + std::to_string(colour));
        }
        colours.at(disc) = colour;
    }
    void SetCaption(const platform::Text& text) override {
        if (log) {
            log->push_back(CaptionEntry(text.source));
        }
        caption = text.source;
    }

    std::array<Colour, kDiscCount> colours{};
    std::string caption;
    EventLog* log = nullptr;
};

} // namespace tobrella::testing
