// SPDX-License-Identifier: GPL-3.0-or-later
// The four discs of a winning line carry a light ring from the winner message until the next
// game starts; their fill colours stay.

#include "tests/board_window/Form1Fixture.h"
#include "tests/support/EnglishTexts.h"

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

class WinningLineTest : public Form1Fixture {
protected:
    // The colour at the centre of a disc, and on the middle of where its winning ring runs.
    struct DiscPixels {
        QColor centre;
        QColor ring;
    };
    DiscPixels PixelsOf(const QImage& board, std::int16_t x, std::int16_t y) {
        const QRectF circle = CircleAt(form, x, y);
        const QPointF ring = circle.center() + QPointF(circle.width() * 0.34, 0);
        return {board.pixelColor(circle.center().toPoint()), board.pixelColor(ring.toPoint())};
    }
};

TEST_F(WinningLineTest, TheFourDiscsAreRingedFromTheWinnerMessageUntilTheNextGame) {
    Open(MsgBoxResult::No);
    ClickColumns("001122"); // red in row 7, yellow in row 6, columns 0 to 2
    std::map<std::string, QImage> boards;
    fakes.messageBoxes.onShow = [&](const FakeMessageBoxes::Shown& box) {
        boards[box.prompt] = form.ClientArea().grab().toImage();
    };
    fakes.messageBoxes.answers = {MsgBoxResult::Yes, MsgBoxResult::No};
    ClickColumn(3);

    for (const char* prompt : {english::kPlayer1Won, english::kNewGameQuestion}) {
        SCOPED_TRACE(prompt);
        ASSERT_TRUE(boards.contains(prompt));
        const QImage& board = boards[prompt];
        for (std::int16_t x = 0; x < 4; ++x) {
            const DiscPixels disc = PixelsOf(board, x, 7);
            EXPECT_EQ(disc.centre, QColor(255, 0, 0)) << "column " << x << " keeps its red";
            EXPECT_EQ(disc.ring, QColor(255, 255, 255)) << "column " << x;
        }
        const DiscPixels yellow = PixelsOf(board, 0, 6);
        EXPECT_EQ(yellow.centre, QColor(255, 255, 0));
        EXPECT_EQ(yellow.ring, QColor(255, 255, 0)) << "not part of the line";
    }

    // Yes started a new game: no mark is left.
    EXPECT_TRUE(form.Marks().winningDiscs.empty());
    fakes.messageBoxes.answers = {MsgBoxResult::No};
    ClickColumns("3");
    const DiscPixels first = PixelsOf(form.ClientArea().grab().toImage(), 3, 7);
    EXPECT_EQ(first.ring, QColor(255, 0, 0));
}

TEST_F(WinningLineTest, TheMarkedDiscsAreTheLineTheScanFound) {
    Open(MsgBoxResult::No);
    // Yellow's diagonal from (1,7) up and right to (4,4), next to three reds in row 7.
    ClickColumns("01223033444");
    fakes.messageBoxes.answers = {MsgBoxResult::No};
    ClickColumn(4);
    ASSERT_EQ(Prompts()[Prompts().size() - 2], english::kPlayer2Won);
    const std::vector<std::int16_t> expected{DiscIndex(1, 7), DiscIndex(2, 6), DiscIndex(3, 5),
                                             DiscIndex(4, 4)};
    EXPECT_EQ(form.Marks().winningDiscs, expected);
}

} // namespace
} // namespace tobrella::testing
