#pragma once
// Platform services for the benchmarks: every question is answered at once, nothing beeps and
// the random columns come from the game's own sequence. Plus a display that counts the win
// scan's probes on its way to the real one.

#include "platform/SequenceRandom.h"
#include "platform/Services.h"
#include "rules/BoardDisplay.h"

#include <array>
#include <string>

namespace tobrella::bench {

class AnsweringMessageBoxes final : public platform::MessageBoxes {
public:
    platform::MsgBoxResult MsgBox(const platform::Text&, platform::MsgBoxStyle style,
                                  std::optional<platform::Text>) override {
        ++shown;
        return style == platform::MsgBoxStyle::OkOnly ? platform::MsgBoxResult::Ok : answer;
    }
    platform::MsgBoxResult answer = platform::MsgBoxResult::Yes;
    long shown = 0;
};

class SilentSpeaker final : public platform::Speaker {
public:
    void Beep() override { ++beeps; }
    long beeps = 0;
};

class FixedScreen final : public platform::Screen {
public:
    float TwipsPerPixelX() const override { return 15; }
    float TwipsPerPixelY() const override { return 15; }
};

class FixedAppInfo final : public platform::AppInfo {
public:
    platform::AppVersion Version() const override { return {1, 0, 2}; }
    std::string Title() const override { return "Tobrella"; }
};

class IgnoredProgramEnd final : public platform::ProgramEnd {
public:
    void End() override {}
};

struct BenchServices {
    AnsweringMessageBoxes messageBoxes;
    SilentSpeaker speaker;
    FixedScreen screen;
    FixedAppInfo appInfo;
    platform::SequenceRandom random;
    IgnoredProgramEnd programEnd;

    platform::Services services() {
        return {messageBoxes, speaker, screen, appInfo, random, programEnd};
    }
};

// Passes every call on to `target` and counts the probes: each probe reads its disc's colour
// exactly once, and nothing else in the scan reads one.
class CountingDisplay final : public BoardDisplay {
public:
    explicit CountingDisplay(BoardDisplay& target) : target_(target) {}

    Colour FillColour(std::int16_t disc) const override {
        ++reads;
        lastRead = disc;
        return target_.FillColour(disc);
    }
    void SetFillColour(std::int16_t disc, Colour colour) override {
        target_.SetFillColour(disc, colour);
    }
    void SetCaption(const platform::Text& caption) override { target_.SetCaption(caption); }

    mutable long reads = 0;
    mutable std::int16_t lastRead = -1;

private:
    BoardDisplay& target_;
};

// A display of its own, for when no window is needed.
class PlainDisplay final : public BoardDisplay {
public:
    PlainDisplay() { colours.fill(kEmptyColour); }
    Colour FillColour(std::int16_t disc) const override { return colours[disc]; }
    void SetFillColour(std::int16_t disc, Colour colour) override { colours[disc] = colour; }
    void SetCaption(const platform::Text&) override {}
    std::array<Colour, kDiscCount> colours{};
};

} // namespace tobrella::bench
