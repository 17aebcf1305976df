// SPDX-License-Identifier: GPL-3.0-or-later
// Tobrella: four in a row for two players on an 8 x 8 board.

#include "app/CommandLine.h"
#include "app/PlatformStart.h"
#include "app/QtPlatformChoice.h"
#include "app/Translations.h"
#include "board_window/Form1.h"
#include "platform/QtServices.h"
#include "platform/Version.h"
#include "resources/Images.h"
#include "splash/frmSplash.h"
#include "workarounds/BoxOwner.h"
#include "workarounds/BoxPause.h"
#include "workarounds/ReadWhole.h"
#include "workarounds/WaylandBell.h"
#include "workarounds/WaylandExit.h"

#include <QLocale>

#include <optional>

int main(int argc, char* argv[]) {
    if (const auto status = tobrella::app::AnswerCommandLine(argc, argv)) {
        return *status;
    }
    tobrella::app::ChooseQtPlatform();
    // A held key is one press to every window: the board drops one disc for it. No display to
    // open ends the program here, as a mistake.
    const auto app = tobrella::app::StartApplication(argc, argv);
    // Goes just before the application object, after everything else: Qt's Wayland plugin
    // could hang there without it.
    const tobrella::workarounds::WaylandExit waylandExit;
    // Before any window exists, so that a right-to-left language mirrors menus and dialogs, and
    // before the arguments left to the game are checked, so that a mistake is told in it too.
    const tobrella::app::Translations translations(QLocale::system().uiLanguages());
    if (const auto status = tobrella::app::CheckLeftoverArguments(QCoreApplication::arguments())) {
        return *status;
    }
    // Before any window exists: on X11 it becomes the class of every window's WM_CLASS.
    QApplication::setApplicationName(tobrella::platform::kApplicationTitle);
    QApplication::setApplicationVersion(tobrella::platform::kVersionString);
    const QIcon icon = tobrella::resources::ApplicationIcon();
    QApplication::setWindowIcon(icon);
    QApplication::setDesktopFileName(QString::fromLatin1(tobrella::platform::kApplicationId));
    tobrella::workarounds::InstallMessageBoxAccessible();

    // Rings the bell under Wayland, where Qt rings none, and paces the message boxes for screen
    // readers; both outlive the platform that uses them.
    tobrella::workarounds::WaylandBellRinger waylandBell;
    tobrella::workarounds::BoxPause boxPause;
    tobrella::platform::QtPlatform platform(
        [&waylandBell] { return waylandBell.Ring(); },
        {&tobrella::workarounds::MayOwnBoxes, &tobrella::workarounds::ReadBoxWhole, &boxPause});
    // The board window is created on first use: the splash shows it when it gives way.
    std::optional<tobrella::Form1> form1;
    // Deleted once it has closed: its picture, window and backing store are not needed again.
    auto* splash = new tobrella::frmSplash(platform.services(), [&] {
        if (!form1) {
            form1.emplace(platform.services());
            form1->setWindowIcon(icon);
        }
        form1->show();
    });
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return QApplication::exec();
}
