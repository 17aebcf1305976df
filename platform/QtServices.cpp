// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtServices.h"

#include "platform/DialogFrame.h"
#include "platform/Translations.h"
#include "platform/Twips.h"
#include "platform/Version.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLibraryInfo>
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
// and the waiting question would then have no place in Alt+Tab or the task bar.
QWidget* BoxOwner() {
    QWidget* active = QApplication::activeWindow();
    return dynamic_cast<DialogFrame*>(active) != nullptr ? nullptr : active;
}

// A message box as screen readers see it: an alert whose text, with what is said after it, is
// its description and its text. Orca 48 reads a box's description, except where it reads the box
// as the box becomes active before the focus is in it, as for a box that replaced another at
// once: then its text, or a label of three words or more, which "New game?" is not. Orca 43 reads
// the description, and takes no text of an alert.
class MessageBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MessageBoxAccessible(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface: the spoken text, read-only, with no caret and no selection.
    QString text(int startOffset, int endOffset) const override {
        return Spoken().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Spoken().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString Spoken() const { return widget()->accessibleDescription(); }
};

QAccessibleInterface* MessageBoxFactory(const QString& key, QObject* object) {
    if (key == QLatin1String(QMessageBox::staticMetaObject.className())) {
        if (auto* box = qobject_cast<QMessageBox*>(object)) {
            return new MessageBoxAccessible(box);
        }
    }
    return nullptr;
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
    static const bool accessible = [] {
        QAccessible::installFactory(&MessageBoxFactory);
        return true;
    }();
    (void)accessible;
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
    if (!waylandAsked_) {
        waylandAsked_ = true;
        wayland_ = WaylandShell::Connect();
    }
    if (!wayland_) {
        QApplication::beep(); // X11: the window manager's bell, as the desktop sets it up
        return;
    }
    switch (WaylandBellFor(QLibraryInfo::version(), wayland_->OffersStandardBell(),
                           wayland_->OffersGtkShellBell())) {
    case WaylandBell::Qts:
        QApplication::beep();
        break;
    case WaylandBell::GtkShell:
        wayland_->RingGtkShellBell();
        break;
    case WaylandBell::SoundTheme:
        soundTheme_.PlayBell();
        break;
    }
}

WaylandBell WaylandBellFor(const QVersionNumber& qt, bool standardBellOffered,
                           bool gtkShellBellOffered) {
    static const QVersionNumber kFirstQtRingingTheStandardBell(6, 11);
    if (standardBellOffered && qt >= kFirstQtRingingTheStandardBell) {
        return WaylandBell::Qts;
    }
    return gtkShellBellOffered ? WaylandBell::GtkShell : WaylandBell::SoundTheme;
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
