// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up window: picture, maker, product, tagline and version in one frame. The first
// character key, click on the frame or tick of its timer hands over to the board window, once.

#include "platform/Services.h"
#include "splash/DialogFrame.h"

#include <QFrame>

#include <functional>

class QLabel;
class QTimer;

namespace tobrella {

// The frame around the splash's contents. It reports clicks on its own surface only: its
// labels and picture swallow theirs.
class SplashFrame final : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

Q_SIGNALS:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A fixed dialog frame without a title bar around a client area of 7380 x 3285 twips; it has
// no task-bar button, and it takes the keyboard focus as any new dialog does.
class frmSplash final : public DialogFrame {
    Q_OBJECT
public:
    // showBoardWindow creates the board window if need be and shows it; the splash calls it
    // once and closes itself afterwards.
    frmSplash(const platform::Services& services, std::function<void()> showBoardWindow,
              QWidget* parent = nullptr);

    // Showing the window for the first time loads it: the version is set and the timer runs.
    void setVisible(bool visible) override;

    SplashFrame& Frame1() { return *Frame1_; }
    QLabel& imgLogo() { return *imgLogo_; }
    QLabel& lblCompanyProduct() { return *lblCompanyProduct_; }
    QLabel& lblProductName() { return *lblProductName_; }
    QLabel& Label1() { return *Label1_; }
    QLabel& lblVersion() { return *lblVersion_; }
    QTimer& Timer1() { return *Timer1_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab type a character here: there is nothing to move the focus to.
    bool focusNextPrevChild(bool next) override;
    // Closed from outside before the hand-over, it was the program's only window.
    void closeEvent(QCloseEvent* event) override;

private:
    void HandleLoad();
    // Shows the board window, then closes the splash; whatever arrives afterwards is ignored.
    void HandOver();
    QRect ToPixels(float left, float top, float width, float height) const;

    const platform::Services services_;
    std::function<void()> showBoardWindow_;
    SplashFrame* Frame1_;
    QLabel* imgLogo_;
    QLabel* lblCompanyProduct_;
    QLabel* lblProductName_;
    QLabel* Label1_;
    QLabel* lblVersion_;
    QTimer* Timer1_;
    bool loaded_ = false;
    bool handedOver_ = false;
};

} // namespace tobrella
