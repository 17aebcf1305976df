// Tobrella: four in a row for two players on an 8 x 8 board.

#include "board_window/Form1.h"
#include "platform/QtServices.h"
#include "platform/Version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(tobrella::platform::kApplicationTitle);
    QApplication::setApplicationVersion(tobrella::platform::kVersionString);
    QApplication::setDesktopFileName(QStringLiteral(TOBRELLA_APP_ID));

    tobrella::platform::QtPlatform platform;
    tobrella::Form1 form1(platform.services());
    form1.show();
    return QApplication::exec();
}
