// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtServices.h"

#include "platform/Translated.h"
#include "platform/Twips.h"
#include "platform/Version.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWindow>

namespace tobrella::platform {

namespace {

const QScreen& PrimaryScreen() {
    return *QGuiApplication::primaryScreen();
}

// The active window, so that a box is centred over what the player looks at; but not a window
// kept out of the task bar (the splash): window managers keep a box tied to it out as well,
// and the waiting question would then have no place in Alt+Tab or the task bar. The splash is
// the program's one window without a frame from the window manager, as it asks for none.
QWidget* BoxOwner() {
    QWidget* active = QApplication::activeWindow();
    const bool frameless =
        active != nullptr && active->windowFlags().testFlag(Qt::FramelessWindowHint);
    return frameless ? nullptr : active;
}

// Waits until the window manager has given the focus back after a box was answered, or until
// `deadline`. A box shown before that takes the answered box's place at once, and Orca 43 and 48
// then now and then read only its button or its title ("New game?" after the winner message,
// the opponent question after "New game?"; seen on Debian 12 and 13). Keys pressed meanwhile wait
// for the new box.
void AwaitFocusBack(QDeadlineTimer deadline) {
    const auto focusIsBack = [] {
        const QWindow* focus = QGuiApplication::focusWindow();
        return focus != nullptr && focus->isVisible();
    };
    if (focusIsBack() || deadline.hasExpired()) {
        return;
    }
    QEventLoop loop;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &loop, [&] {
        if (focusIsBack()) {
            loop.quit();
        }
    });
    QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

MsgBoxResult QtMessageBoxes::MsgBox(const Text& prompt, MsgBoxStyle style,
                                    std::optional<Text> title, const std::string& spokenAfter) {
    const QString caption = title ? Translated(*title) : QString::fromStdString(appInfo_.Title());
    if (lastAnswer_.isValid()) {
        AwaitFocusBack(
            QDeadlineTimer(kFocusBackWait - std::chrono::milliseconds(lastAnswer_.elapsed())));
    }
    QMessageBox box(BoxOwner());
    box.setWindowTitle(caption);
    box.setText(Translated(prompt));
    // Screen readers read a box by its description, or by its labels that label nothing: Orca 48
    // by the description alone where there is one, and by no label under three words ("New
    // game?"); Orca 43 by those labels, then the description. So the text labels the box, and
    // the description says it all, read alike by both.
    const QString after = QString::fromStdString(spokenAfter);
    box.setAccessibleDescription(after.isEmpty() ? box.text()
                                                 : box.text() + QLatin1Char('\n') + after);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text()) {
            label->setBuddy(&box);
        }
    }
    if (style == MsgBoxStyle::YesNoQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    lastAnswer_.start();
    switch (answer) {
    case QMessageBox::Yes:
        return MsgBoxResult::Yes;
    case QMessageBox::No:
        return MsgBoxResult::No;
    default:
        return MsgBoxResult::Ok;
    }
}

void QtSpeaker::Beep() {
    if (ownBell_ && ownBell_()) {
        return;
    }
    QApplication::beep();
}

float QtScreen::TwipsPerPixelX() const {
    return TwipsPerPixel(PrimaryScreen().logicalDotsPerInchX());
}

float QtScreen::TwipsPerPixelY() const {
    return TwipsPerPixel(PrimaryScreen().logicalDotsPerInchY());
}

AppVersion QtAppInfo::Version() const {
    return {kVersionMajor, kVersionMinor, kVersionRevision};
}

std::string QtAppInfo::Title() const {
    return kApplicationTitle;
}

void QtProgramEnd::End() {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace tobrella::platform
