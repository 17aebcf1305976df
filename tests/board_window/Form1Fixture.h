// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board window on the offscreen platform with fake services, shown and loaded, with helpers
// to click on a column and to press keys as a player would.

#include "board_window/Form1.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tobrella::testing {

// The circle of the disc in this column and row, in the client area's pixels.
inline QRectF CircleAt(Form1& form, std::int16_t column, std::int16_t row) {
    return form.ClientArea().CircleOf(form.Shape1()[DiscIndex(column, row)]);
}

// A board window shown on a screen of this density, with player 2 a person.
class ShownOnScreen {
public:
    explicit ShownOnScreen(int dotsPerInch) : fakes(dotsPerInch), form(fakes.services()) {
        fakes.messageBoxes.answers = {platform::MsgBoxResult::No};
        form.show();
    }

    FakeServices fakes;
    Form1 form;
};

class Form1Fixture : public ::testing::Test {
protected:
    // Shows the window, which loads it and asks who plays player 2.
    void Open(platform::MsgBoxResult computerIsPlayer2) {
        fakes.messageBoxes.answers.push_back(computerIsPlayer2);
        form.show();
    }

    // Shown and active, with the keyboard focus on the board, as the player finds it.
    void OpenActive(platform::MsgBoxResult computerIsPlayer2) {
        Open(computerIsPlayer2);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // A key as the player presses it: to whichever widget has the keyboard focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_EQ(QApplication::focusWidget(), &form.ClientArea());
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }

    // A press at the middle of a column, in the client area's pixels.
    void ClickColumn(int column, Qt::MouseButton button = Qt::LeftButton) {
        const QRect cell = CircleAt(form, column, 0).toRect();
        QTest::mouseClick(&form.ClientArea(), button, Qt::NoModifier, cell.center());
    }

    void ClickColumns(std::string_view columns) {
        for (const char column : columns) {
            ClickColumn(column - '0');
        }
    }

    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        for (const auto& box : fakes.messageBoxes.shown) {
            prompts.push_back(box.prompt);
        }
        return prompts;
    }

    Module1& game() { return form.Rules(); }

    FakeServices fakes;
    Form1 form{fakes.services()};
};

} // namespace tobrella::testing
