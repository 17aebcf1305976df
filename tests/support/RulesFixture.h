// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh game on a fake display, with helpers to write positions compactly: a string of
// column digits played from an empty board, or a list of cells with owners.

#include "rules/Module1.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tobrella {

// Beside Cell, so that GoogleTest finds it for failure messages.
inline void PrintTo(const Cell& cell, std::ostream* os) {
    *os << "(" << cell.x << "," << cell.y << ")";
}

} // namespace tobrella

namespace tobrella::testing {

class RulesFixture : public ::testing::Test {
protected:
    // A game in play with two people, player 1 to move.
    void StartGame() {
        fakes.messageBoxes.answers.push_back(platform::MsgBoxResult::No);
        game.NewGame();
        fakes.messageBoxes.shown.clear();
    }

    // Drops discs into the given columns in turn, each for the player whose move it is.
    void Play(std::string_view columns) {
        for (const char column : columns) {
            const std::int16_t c = static_cast<std::int16_t>(column - '0');
            game.DropDisc(c, game.CurrentPlayer);
        }
    }

    // Puts discs straight into cells, with their colours, without playing moves.
    void Place(Player owner, const std::vector<Cell>& cells) {
        for (const Cell& cell : cells) {
            game.Board[cell.x][cell.y] = owner;
            display.colours[DiscIndex(cell.x, cell.y)] = FillColourOf(owner);
        }
    }

    // The cells the win scan compared, in order, read from the green flashes in the log.
    std::vector<Cell> ProbedCells() const {
        std::vector<Cell> probed;
        const std::string green = " " + std::to_string(kProbeColour);
        for (const std::string& event : log) {
            if (event.starts_with("paint ") && event.ends_with(green)) {
                const int disc = std::stoi(event.substr(6));
                probed.push_back({static_cast<std::int16_t>(disc % kColumns),
                                  static_cast<std::int16_t>(disc / kColumns)});
            }
        }
        return probed;
    }

    void RecordEvents() {
        display.log = &log;
        fakes.LogTo(log);
    }

    EventLog log;
    FakeServices fakes;
    FakeDisplay display;
    Module1 game{display, fakes.services()};
};

} // namespace tobrella::testing
