#include "resources/Images.h"

namespace tobrella::resources {

QIcon ApplicationIcon() {
    QIcon icon;
    for (const char* file : {":/tobrella-16.png", ":/tobrella-32.png", ":/tobrella-256.png"}) {
        icon.addFile(file);
    }
    return icon;
}

} // namespace tobrella::resources
