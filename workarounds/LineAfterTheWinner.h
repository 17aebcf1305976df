// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Orca 43 and 48 stop what they are saying when a message box comes up: the winning line, said
// with the move that made it, would be cut off by the winner message, and said with "New
// game?", which follows at once, it would be lost whenever Orca misses that box's arrival. So it
// is read after the text of the winner message, the one box the rules show once the game has a
// winning line. No version is checked: the program cannot know which screen reader listens, and
// a box that says more is no loss to another.

#include "platform/Services.h"

#include <functional>
#include <string>

namespace tobrella::workarounds {

// The rules' message boxes, with the winning line read after the winner message.
class LineAfterTheWinner final : public platform::MessageBoxes {
public:
    // `line`: the winning line as screen readers read it (UTF-8), empty while there is none.
    LineAfterTheWinner(platform::MessageBoxes& boxes, std::function<std::string()> line)
        : boxes_(boxes), line_(std::move(line)) {}

    platform::MsgBoxResult MsgBox(const platform::Text& prompt, platform::MsgBoxStyle style,
                                  std::optional<platform::Text> title,
                                  const std::string& spokenAfter) override {
        const std::string line = line_();
        return boxes_.MsgBox(prompt, style, title, line.empty() ? spokenAfter : line);
    }

private:
    platform::MessageBoxes& boxes_;
    std::function<std::string()> line_;
};

} // namespace tobrella::workarounds
