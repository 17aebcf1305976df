// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlatformStart.h"

#include "app/Translations.h"
#include "platform/Text.h"
#include "platform/Version.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tobrella::app {
namespace {

using platform::Text;
using platform::Translatable;

//: A mistake at the start, on standard error after "tobrella: ": the game needs a window system
//: and the environment names none. DISPLAY and WAYLAND_DISPLAY are environment variables: keep
//: them as they are.
constexpr Text kNoDisplayNamed =
    Translatable("CommandLine", "No display to open: neither DISPLAY nor WAYLAND_DISPLAY is set.");
//: As above, when DISPLAY or WAYLAND_DISPLAY names a display but no window system answers there,
//: for instance one that has ended or a name mistyped.
constexpr Text kDisplayNotOpened = Translatable(
    "CommandLine", "The display named by DISPLAY or WAYLAND_DISPLAY cannot be opened.");

// One of Qt's messages, with copies of the strings its context only lends for the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;

const char* OrNull(const QByteArray& text) {
    return text.isNull() ? nullptr : text.constData();
}

// Qt chose the platforms and tried them; only the environment tells which mistake to name.
[[noreturn]] void EndForNoDisplay() {
    const bool named =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // The application object is half made: no translator can be installed in it yet.
    const QString mistake = Translations::Translate(QLocale::system().uiLanguages(),
                                                    named ? kDisplayNotOpened : kNoDisplayNamed);
    std::fprintf(stderr, "%s: %s\n", platform::kProgramName, qPrintable(mistake));
    std::fflush(stderr);
    // Not exit(): destructors and exit handlers would run over the half-made Qt.
    std::_Exit(EXIT_FAILURE);
}

// Qt ends the program after a fatal message; the only one it sends while it starts is that it
// could start no platform.
void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        EndForNoDisplay();
    }
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

std::unique_ptr<Application> StartApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(&Hold);
    auto application = std::make_unique<Application>(argc, argv);
    qInstallMessageHandler(previous);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(OrNull(message.file), message.line,
                                         OrNull(message.function), OrNull(message.category));
        previous(message.type, context, message.text);
    }
    return application;
}

} // namespace tobrella::app
