// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenReaderEvents.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace tobrella::platform {

void NotifyDescriptionChanged(QAccessibleInterface* object) {
    // The bridge's connection to the accessibility bus, which Qt 6.4 opens under this name once
    // a screen reader asks for it. The event must come from it: screen readers take the sender
    // for the application the object belongs to.
    const QDBusConnection bridge(QStringLiteral("a11y"));
    if (!bridge.isConnected()) {
        QAccessibleEvent event(object, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        return;
    }
    // As the bridge sends it, at the path it gives the object, but with the new text as value.
    QDBusMessage event = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(object)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    event.setArguments({QStringLiteral("accessible-description"), 0, 0,
                        QVariant::fromValue(QDBusVariant(object->text(QAccessible::Description))),
                        QVariantMap()});
    bridge.send(event);
}

} // namespace tobrella::platform
