// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtServices.h"

#include "platform/Translated.h"
#include "platform/Twips.h"
#include "platform/Version.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>

#include <memory>
#include <utility>

namespace tobrella::platform {

namespace {

const QScreen& PrimaryScreen() {
    // Needs the application object and a screen to exist. Looked up at each call, so a change of
    // primary screen takes effect at the next one.
    return *QGuiApplication::primaryScreen();
}

// The active window, so that a box is centred over what the player looks at; not a hidden one
// (a box answered a moment ago, still active until the focus comes back), nor one that may own
// no box.
QWidget* BoxOwner(const std::function<bool(const QWidget&)>& mayOwn) {
    QWidget* active = QApplication::activeWindow();
    // The null test comes first because mayOwn takes a reference; an empty mayOwn allows any
    // visible window.
    const bool owns = active != nullptr && active->isVisible() && (!mayOwn || mayOwn(*active));
    return owns ? active : nullptr;
}

} // namespace

MsgBoxResult QtMessageBoxes::MsgBox(const Text& prompt, MsgBoxStyle style,
                                    std::optional<Text> title, const std::string& spokenAfter) {
    const QString caption = title ? Translated(*title) : QString::fromStdString(appInfo_.Title());
    if (workarounds_.betweenBoxes != nullptr) {
        workarounds_.betweenBoxes->AwaitTurn();
    }
    // The owner is picked only after the wait, since the active window can change during it.
    auto box = std::make_unique<QMessageBox>(BoxOwner(workarounds_.mayOwn));
    box->setWindowTitle(caption);
    box->setText(Translated(prompt));
    box->setAccessibleDescription(QString::fromStdString(spokenAfter));
    if (style == MsgBoxStyle::YesNoQuestion) {
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    // Runs after the text, icon and buttons are set, so the hook meets the box complete.
    if (workarounds_.ready) {
        workarounds_.ready(*box);
    }
    const int answer = box->exec();
    // The answer is already saved, so the box can be given away here; otherwise it is destroyed on
    // return.
    if (workarounds_.betweenBoxes != nullptr) {
        workarounds_.betweenBoxes->Answered(std::move(box));
    }
    // Qt numbers its buttons differently (Yes is 0x4000, here 6), so the answer is mapped, not
    // cast. Escape in a question gives No.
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
    // At 96 logical DPI this gives 1440 / 96 = 15 twips.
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
    // Makes the running event loops return even if a window refused to close; control still comes
    // back to the caller.
    QCoreApplication::exit(0);
}

} // namespace tobrella::platform
