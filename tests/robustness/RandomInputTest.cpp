// SPDX-License-Identifier: GPL-3.0-or-later
// Tens of thousands of random inputs on the real board window, each session on a screen of its
// own density: clicks anywhere with any button, resizes from nothing to very large, "New game"
// at any moment and random answers to every question. After each input the board, the turn and
// the caption must still agree, the grid must still cover the client area, and a click must
// have found a column. The seed is fixed, so a failure replays exactly.

#include "board_window/Form1.h"
#include "platform/SequenceRandom.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/IndependentCheck.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

constexpr std::uint64_t kSeed = 20261212;
constexpr int kEvents = 60000;
// Painting a window of up to 3000 x 3000 pixels is slow under the sanitizers, so the pending
// repaints run only now and then rather than after every input.
constexpr int kEventsPerPaint = 50;
constexpr int kLargestSide = 3000;

// The first rule the open window breaks, or an empty string.
std::string BrokenInvariant(Form1& form, const platform::Screen& screen) {
    std::ostringstream problem;
    Module1& game = form.Rules();
    if (game.GameState != GameStatus::InPlay) {
        problem << "an open window between inputs has no game in play, state "
                << static_cast<int>(game.GameState);
        return problem.str();
    }

    int red = 0;
    int yellow = 0;
    for (std::int16_t x = 0; x < kColumns; ++x) {
        for (std::int16_t y = 0; y < kRows; ++y) {
            const Player owner = game.Board[x][y];
            const Colour colour = form.Shape1()[DiscIndex(x, y)].fillColour;
            if (owner != kEmptyCell && owner != kPlayer1 && owner != kPlayer2) {
                problem << "cell (" << x << ", " << y << ") owned by " << owner;
                return problem.str();
            }
            if (colour != FillColourOf(owner)) {
                problem << "cell (" << x << ", " << y << ") owned by " << owner << " shows colour "
                        << std::hex << colour;
                return problem.str();
            }
            if (owner != kEmptyCell && y < kRows - 1 && game.Board[x][y + 1] == kEmptyCell) {
                problem << "the disc at (" << x << ", " << y << ") floats over an empty cell";
                return problem.str();
            }
            red += owner == kPlayer1;
            yellow += owner == kPlayer2;
        }
    }

    // Red moves first and a refused drop keeps the turn, so the counts alone say who is next.
    if (red != yellow && red != yellow + 1) {
        problem << red << " red discs against " << yellow << " yellow";
        return problem.str();
    }
    const Player next = red == yellow ? kPlayer1 : kPlayer2;
    if (game.CurrentPlayer != next) {
        problem << "player " << game.CurrentPlayer << " moves next with " << red << " red and "
                << yellow << " yellow discs";
        return problem.str();
    }
    if (game.ComputerIsPlayer2 && next != kPlayer1) {
        return "the computer left its move to the person";
    }
    const std::string caption =
        next == kPlayer1 ? english::kNextMovePlayer1 : english::kNextMovePlayer2;
    if (form.windowTitle().toStdString() != caption) {
        problem << "caption \"" << form.windowTitle().toStdString() << "\" with player " << next
                << " to move";
        return problem.str();
    }
    if (HasLine(game.Board, kPlayer1) || HasLine(game.Board, kPlayer2)) {
        return "a game with four in a row is still in play";
    }
    if (IsFull(game.Board)) {
        return "a full board is still in play";
    }

    // The discs tile the client area: 8 equal columns and rows, within rounding of its size.
    const Disc& first = form.Shape1()[0];
    const double tppX = screen.TwipsPerPixelX();
    const double tppY = screen.TwipsPerPixelY();
    for (std::int16_t x = 0; x < kColumns; ++x) {
        for (std::int16_t y = 0; y < kRows; ++y) {
            const Disc& disc = form.Shape1()[DiscIndex(x, y)];
            if (disc.left != x * first.width || disc.top != y * first.height ||
                disc.width != first.width || disc.height != first.height) {
                problem << "disc (" << x << ", " << y << ") is out of the grid";
                return problem.str();
            }
        }
    }
    const QSize client = form.ClientArea().size();
    if (std::abs(kColumns * first.width - tppX * client.width()) > kColumns / 2 ||
        std::abs(kRows * first.height - tppY * client.height()) > kRows / 2) {
        problem << "cells of " << first.width << " x " << first.height
                << " twips on a client area of " << client.width() << " x " << client.height()
                << " pixels";
        return problem.str();
    }
    return {};
}

// The screens a session runs on, by logical DPI: from 96 (15 twips per pixel) to 480 (3), where
// the eight cells, each a whole number of twips, can end a pixel short of the client area's edge.
constexpr std::array kDotsPerInch{96, 120, 144, 192, 240, 288, 360, 480};

// One run of the program, from the board window's first showing until "No" to "New game?".
struct Session {
    Session(platform::RandomSource& computer, int dotsPerInch)
        : fakes(dotsPerInch), services(fakes.services(computer)), form(services) {}

    FakeServices fakes;
    platform::Services services;
    Form1 form;
};

TEST(RandomInputTest, NoSequenceOfInputsBreaksTheGame) {
    std::mt19937_64 input(kSeed);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(input) < percent;
    };
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(input);
    };
    platform::SequenceRandom computer;
    std::string misplacedMessage;

    auto open = [&] {
        auto session =
            std::make_unique<Session>(computer, kDotsPerInch[between(0, kDotsPerInch.size() - 1)]);
        FakeMessageBoxes& boxes = session->fakes.messageBoxes;
        Form1& form = session->form;
        boxes.answerer = [&](const FakeMessageBoxes::Shown& box) {
            // Most "New game?" answers are Yes, so that games also run long.
            const int yesPercent = box.prompt == english::kNewGameQuestion ? 80 : 50;
            return chance(yesPercent) ? MsgBoxResult::Yes : MsgBoxResult::No;
        };
        boxes.onShow = [&](const FakeMessageBoxes::Shown& box) {
            const Module1& game = form.Rules();
            const bool ok = box.prompt == english::kPlayer1Won   ? HasLine(game.Board, kPlayer1)
                            : box.prompt == english::kPlayer2Won ? HasLine(game.Board, kPlayer2)
                            : box.prompt == english::kDraw
                                ? IsFull(game.Board) && !HasLine(game.Board, kPlayer1) &&
                                      !HasLine(game.Board, kPlayer2)
                            : box.prompt == english::kNewGameQuestion
                                ? game.GameState == GameStatus::Over
                                : true;
            if (!ok && misplacedMessage.empty()) {
                misplacedMessage = "\"" + box.prompt + "\" shown on a board that does not fit it";
            }
            // The box is cleared only to keep memory flat over thousands of games.
            boxes.shown.clear();
        };
        form.show();
        return session;
    };

    auto session = open();
    int sessions = 1;
    int clicks = 0;
    for (int event = 0; event < kEvents; ++event) {
        Form1& form = session->form;
        BoardView& client = form.ClientArea();
        std::string action = "no click: the client area is empty";
        const int kind = between(0, 99);
        if (kind < 85) {
            if (client.width() > 0 && client.height() > 0) {
                constexpr std::array kButtons{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                              Qt::BackButton, Qt::ForwardButton};
                constexpr std::array kModifiers{Qt::NoModifier, Qt::ShiftModifier,
                                                Qt::ControlModifier, Qt::AltModifier};
                // Now and then on the first or last pixel column, where rounding bites.
                const int edge = between(0, 9);
                const int x = edge == 0   ? 0
                              : edge == 1 ? client.width() - 1
                                          : between(0, client.width() - 1);
                const QPoint at(x, between(0, client.height() - 1));
                const auto button = kButtons[between(0, kButtons.size() - 1)];
                QTest::mouseClick(&client, button, kModifiers[between(0, kModifiers.size() - 1)],
                                  at);
                action = "click at " + std::to_string(at.x()) + ", " + std::to_string(at.y()) +
                         " of " + std::to_string(client.width()) + " x " +
                         std::to_string(client.height()) + " at " +
                         std::to_string(session->fakes.screen.twipsPerPixelX) + " twips per pixel";
                // A point in no column of the board stops the run at DropDisc's invariant, and
                // the fixed seed replays it.
                ++clicks;
            }
        } else if (kind < 93) {
            // Mostly ordinary sizes, now and then a tiny or a very large one.
            const int scale = between(0, 2);
            const int low = scale == 0 ? 0 : scale == 1 ? 100 : 1000;
            const int high = scale == 0 ? 100 : scale == 1 ? 1000 : kLargestSide;
            form.resize(between(low, high), between(low, high));
            action = "window resized to " + std::to_string(form.width()) + " x " +
                     std::to_string(form.height());
        } else if (kind < 95) {
            client.resize(0, 0); // as a minimised window reports it
            action = "client area of 0 x 0";
        } else {
            form.NewGameItem().trigger();
            action = "New game";
        }
        if (event % kEventsPerPaint == 0) {
            QCoreApplication::processEvents();
        }

        ASSERT_EQ(misplacedMessage, "") << "event " << event << ": " << action;
        if (!form.isVisible()) {
            // Only "No" to "New game?" closes the window, and it ends the program with it.
            ASSERT_EQ(session->fakes.programEnd.ends, 1) << "event " << event << ": " << action;
            session.reset();
            session = open();
            ++sessions;
            continue;
        }
        ASSERT_EQ(session->fakes.programEnd.ends, 0) << "event " << event << ": " << action;
        ASSERT_EQ(BrokenInvariant(form, session->fakes.screen), "")
            << "event " << event << ": " << action;
    }

    // The run must have reached the paths it is meant to stress.
    EXPECT_GT(sessions, 1) << "no game ended with No to \"New game?\"";
    EXPECT_GT(clicks, kEvents / 2);
}

} // namespace
} // namespace tobrella::testing
