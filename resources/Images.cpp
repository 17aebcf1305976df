// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Images.h"

namespace tobrella::resources {

QIcon ApplicationIcon() {
    // The window manager gets every size on every window, so only the small ones are here;
    // larger sizes come from the icon theme through the desktop entry. With their sizes given,
    // the images are decoded only when first drawn.
    QIcon icon;
    for (const int size : {16, 32}) {
        icon.addFile(QStringLiteral(":/tobrella-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace tobrella::resources
