// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_window/Form1.h"

#include "board_window/BoardAccessible.h"
#include "board_window/Layout.h"
#include "platform/ClientRect.h"
#include "platform/Translated.h"
#include "platform/Twips.h"

#include <QAction>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace tobrella {

namespace {

using platform::Text;
using platform::Translatable;

// What the board window shows, in English exactly as the players see it.
//: Menu item: clears the board and starts a new game at once.
constexpr Text kNewGameItem = Translatable("Form1", "New game");
//: Menu item: ends the program.
constexpr Text kExitItem = Translatable("Form1", "Exit");
//: Asked after a win or a draw; Yes starts a new game, No ends the program.
constexpr Text kNewGameQuestion = Translatable("Form1", "New game?");
//: Title of the box that asks "New game?" once a game has ended.
constexpr Text kGameOverTitle = Translatable("Form1", "Game over");

// The client area the window opens with.
constexpr float kInitialClientWidthTwips = 8280;
constexpr float kInitialClientHeightTwips = 6975;

} // namespace

Form1::Form1(const platform::Services& services, QWidget* parent)
    : QMainWindow(parent), services_(services),
      rulesMessageBoxes_(services.messageBoxes,
                         [this] {
                             const std::optional<Line>& line = module1_.WinningLine;
                             return line ? WinningLineNotice(*line).toStdString() : std::string();
                         }),
      rulesServices_(rulesMessageBoxes_, services.speaker, services.screen, services.appInfo,
                     services.random, services.programEnd),
      module1_(*this, rulesServices_), board_(new BoardView(Shape1_, services_.screen, this)) {
    setCentralWidget(board_);
    // The board is a picture of the upright grid and never mirrors: in a right-to-left language
    // column 1 stays at the left, as do the digit keys' columns, the arrow keys' directions and
    // the columns screen readers count. The menu and the dialogs mirror.
    board_->setLayoutDirection(Qt::LeftToRight);
    mnuNew_ = menuBar()->addAction(platform::Translated(kNewGameItem));
    mnuExit_ = menuBar()->addAction(platform::Translated(kExitItem));
    // Shortcuts only: a mnemonic would need an ampersand in the texts the players see.
    mnuNew_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuExit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnuNew_, &QAction::triggered, this, &Form1::HandleNewGameClick);
    connect(mnuExit_, &QAction::triggered, this, &Form1::HandleExitClick);
    connect(board_, &BoardView::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position) {
                // Clicks arrive at the left edge of a pixel, in twips.
                HandleMouseDown(button, modifiers,
                                platform::PixelsToTwips(std::floor(position.x()),
                                                        services_.screen.TwipsPerPixelX()),
                                platform::PixelsToTwips(std::floor(position.y()),
                                                        services_.screen.TwipsPerPixelY()));
            });
    board_->SetKeyHandler([this](int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
        return HandleKeyDown(key, modifiers, autoRepeat);
    });
    connect(board_, &BoardView::Resized, this, &Form1::LayoutBoard);
    board_->SetMarksSource([this] { return Marks(); });
    board_->SetFocusDescriptionSource([this] { return FocusDescription(); });
    connect(board_, &BoardView::FocusArrived, this,
            [this] { SetFocusCell(Description::PlaceAndTurn, CursorDisc(), true); });
    board_->setFocus();

    const QSize client(
        platform::TwipsToWholePixels(kInitialClientWidthTwips, services_.screen.TwipsPerPixelX()),
        platform::TwipsToWholePixels(kInitialClientHeightTwips, services_.screen.TwipsPerPixelY()));
    board_->resize(client);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
}

void Form1::setVisible(bool visible) {
    if (visible && !loaded_) {
        loaded_ = true;
        HandleLoad();
    }
    QMainWindow::setVisible(visible);
}

void Form1::HandleLoad() {
    LayoutBoard();
    module1_.NewGame();
}

void Form1::LayoutBoard() {
    const CellSize cell =
        CellSizeFor(platform::GetClientRect(*board_), services_.screen.TwipsPerPixelX(),
                    services_.screen.TwipsPerPixelY());
    module1_.CellWidth = cell.width;
    for (std::int16_t x = 0; x < kColumns; ++x) {
        for (std::int16_t y = 0; y < kRows; ++y) {
            Disc& disc = Shape1_[DiscIndex(x, y)];
            disc.left = x * cell.width;
            disc.top = y * cell.height;
            disc.width = cell.width;
            disc.height = cell.height;
        }
    }
    board_->ScheduleRepaint();
}

std::int16_t Form1::ColumnFromX(float x) {
    module1_.LastColumn = ColumnAt(x, module1_.CellWidth);
    return module1_.LastColumn;
}

Colour Form1::FillColour(std::int16_t disc) const {
    return Shape1_[disc].fillColour;
}

void Form1::SetFillColour(std::int16_t disc, Colour colour) {
    Shape1_[disc].fillColour = colour;
    board_->ScheduleRepaint();
}

void Form1::SetCaption(const platform::Text& caption) {
    // No change notice for screen readers: the board says whose move it is with the move itself
    // (FocusDescription()), and a notice would break into that.
    setWindowTitle(platform::Translated(caption));
}

std::int16_t Form1::CursorDisc() const {
    return DiscIndex(cursorColumn_,
                     std::max<std::int16_t>(module1_.LowestFreeRow(cursorColumn_), 0));
}

DiscMarks Form1::Marks() const {
    DiscMarks marks;
    if (cursorShown_) {
        marks.cursorDisc = CursorDisc();
    }
    if (module1_.WinningLine) {
        for (const Cell& cell : *module1_.WinningLine) {
            marks.winningDiscs.push_back(DiscIndex(cell.x, cell.y));
        }
    }
    return marks;
}

void Form1::SetFocusCell(Description description, std::int16_t disc, bool focusArrived) {
    description_ = description;
    board_->SetFocusCell(disc, focusArrived);
}

QString Form1::FocusDescription() const {
    const auto column = static_cast<std::int16_t>(board_->FocusCell() % kColumns);
    const QString full = module1_.LowestFreeRow(column) < 0 ? FullColumnNotice(column) : QString();
    switch (description_) {
    case Description::Place:
        return full;
    case Description::PlaceAndTurn:
        return full.isEmpty() ? windowTitle() : JoinDescriptions(full, windowTitle());
    case Description::Move:
        break;
    }
    // After the last move of a game the message boxes say the rest.
    QString description = module1_.GameState == GameStatus::InPlay ? windowTitle() : QString();
    // The computer's reply landed after the focus cell's disc.
    if (const auto reply = module1_.LastDrop;
        reply && DiscIndex(reply->x, reply->y) != board_->FocusCell()) {
        const QString cell =
            CellName(reply->x, reply->y, FillColour(DiscIndex(reply->x, reply->y)));
        description = description.isEmpty() ? cell : JoinDescriptions(cell, description);
    }
    return description;
}

bool Form1::HandleKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false; // the menu's
    }
    // A held key repeats; it may walk the cursor but never drops a second disc.
    switch (key) {
    case Qt::Key_Left:
        MoveCursor(-1);
        return true;
    case Qt::Key_Right:
        MoveCursor(+1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!autoRepeat) {
            PlayColumn(cursorColumn_);
        }
        return true;
    default:
        if (key >= Qt::Key_1 && key < Qt::Key_1 + kColumns) {
            if (!autoRepeat) {
                PlayColumn(static_cast<std::int16_t>(key - Qt::Key_1));
            }
            return true;
        }
        return false;
    }
}

void Form1::MoveCursor(int step) {
    cursorColumn_ = static_cast<std::int16_t>(std::clamp(cursorColumn_ + step, 0, kColumns - 1));
    cursorShown_ = true;
    board_->ScheduleRepaint();
    SetFocusCell(Description::Place, CursorDisc());
}

void Form1::PlayColumn(std::int16_t column) {
    cursorColumn_ = column;
    cursorShown_ = true;
    board_->ScheduleRepaint();
    if (module1_.GameState == GameStatus::InPlay) {
        module1_.LastColumn = column;
    }
    PlayLastColumn();
}

void Form1::HandleMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float) {
    if (cursorShown_) {
        cursorShown_ = false;
        board_->ScheduleRepaint();
    }
    // Every button and every modifier acts alike; only the column matters.
    if (module1_.GameState == GameStatus::InPlay) {
        ColumnFromX(x); // kept as the game's LastColumn, which the move plays
    }
    PlayLastColumn();
}

void Form1::PlayLastColumn() {
    if (module1_.GameState == GameStatus::InPlay) {
        const std::int16_t row = module1_.LowestFreeRow(module1_.LastColumn);
        SetFocusCell(row < 0 ? Description::Place : Description::Move,
                     DiscIndex(module1_.LastColumn, std::max<std::int16_t>(row, 0)));
        module1_.DropDisc(module1_.LastColumn, module1_.CurrentPlayer);
    }
    if (module1_.GameState == GameStatus::InPlay && module1_.CurrentPlayer == kPlayer2 &&
        module1_.ComputerIsPlayer2) {
        module1_.ComputerMove();
    }
    if (module1_.GameState == GameStatus::Over) {
        const auto answer = services_.messageBoxes.MsgBox(
            kNewGameQuestion, platform::MsgBoxStyle::YesNoQuestion, kGameOverTitle);
        if (answer == platform::MsgBoxResult::Yes) {
            module1_.NewGame();
        } else {
            HandleExitClick();
        }
    }
}

void Form1::HandleNewGameClick() {
    module1_.NewGame();
}

void Form1::HandleExitClick() {
    close();
    services_.programEnd.End();
}

} // namespace tobrella
