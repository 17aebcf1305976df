// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtServices.h"

#include "platform/Translated.h"
#include "platform/Twips.h"
#include "platform/Version.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QString>

#include <memory>
#include <utility>

namespace tobrella::platform {

namespace {

const QScreen& PrimaryScreen() {
    return *QGuiApplication::primaryScreen();
}

// The active window, so that a box is centred over what the player looks at; but not a window
// kept out of the task bar (the splash): window managers keep a box tied to it out as well,
// and the waiting question would then have no place in Alt+Tab or the task bar. The splash is
// the program's one window without a frame from the window manager, as it asks for none. Nor
// a box answered a moment ago and kept hidden (BetweenBoxes), still active until the focus
// comes back.
QWidget* BoxOwner() {
    QWidget* active = QApplication::activeWindow();
    const bool owns = active != nullptr && active->isVisible() &&
                      !active->windowFlags().testFlag(Qt::FramelessWindowHint);
    return owns ? active : nullptr;
}

} // namespace

MsgBoxResult QtMessageBoxes::MsgBox(const Text& prompt, MsgBoxStyle style,
                                    std::optional<Text> title, const std::string& spokenAfter) {
    const QString caption = title ? Translated(*title) : QString::fromStdString(appInfo_.Title());
    if (betweenBoxes_ != nullptr) {
        betweenBoxes_->AwaitTurn();
    }
    auto box = std::make_unique<QMessageBox>(BoxOwner());
    box->setWindowTitle(caption);
    box->setText(Translated(prompt));
    // Screen readers read a box by its description, or by its labels that label nothing: Orca 48
    // by the description alone where there is one, and by no label under three words ("New
    // game?"); Orca 43 by those labels, then the description. So the text labels the box, and
    // the description says it all, read alike by both.
    const QString after = QString::fromStdString(spokenAfter);
    box->setAccessibleDescription(after.isEmpty() ? box->text()
                                                  : box->text() + QLatin1Char('\n') + after);
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() == box->text()) {
            label->setBuddy(box.get());
        }
    }
    if (style == MsgBoxStyle::YesNoQuestion) {
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box->exec();
    if (betweenBoxes_ != nullptr) {
        betweenBoxes_->Answered(std::move(box));
    }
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
