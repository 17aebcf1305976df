// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtServices.h"

#include "platform/Translations.h"
#include "platform/Twips.h"
#include "platform/Version.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>

namespace tobrella::platform {

namespace {

const QScreen& PrimaryScreen() {
    return *QGuiApplication::primaryScreen();
}

} // namespace

MsgBoxResult QtMessageBoxes::MsgBox(const Text& prompt, MsgBoxStyle style,
                                    std::optional<Text> title, const std::string& spokenAfter) {
    const QString caption = title ? Translated(*title) : QString::fromStdString(appInfo_.Title());
    // Parented to the active window so that the box is centred over what the player looks at.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(Translated(prompt));
    box.setAccessibleDescription(QString::fromStdString(spokenAfter));
    if (style == MsgBoxStyle::YesNoQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgBoxResult::Yes;
    case QMessageBox::No:
        return MsgBoxResult::No;
    default:
        return MsgBoxResult::Ok;
    }
}

void QtSpeaker::Beep() {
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
