// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenReaderEvents.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace tobrella::platform {

namespace {

// The bridge's connection to the accessibility bus, which Qt 6.4 opens under this name once a
// screen reader asks for it. The signals must come from it: screen readers take the sender for
// the application the object belongs to.
QDBusConnection BridgeConnection() {
    return QDBusConnection(QStringLiteral("a11y"));
}

// The object path the bridge gives an interface.
QString PathOf(QAccessibleInterface* object) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(object));
}

// An AT-SPI object event: its kind, its two numbers, its value and no further properties.
void SendObjectEvent(const QDBusConnection& connection, QAccessibleInterface* object,
                     const QString& member, const QString& kind, int detail,
                     const QVariant& value) {
    QDBusMessage message = QDBusMessage::createSignal(
        PathOf(object), QStringLiteral("org.a11y.atspi.Event.Object"), member);
    message.setArguments(
        {kind, detail, 0, QVariant::fromValue(QDBusVariant(value)), QVariantMap()});
    connection.send(message);
}

void SendShown(const QDBusConnection& connection, QAccessibleInterface* object) {
    SendObjectEvent(connection, object, QStringLiteral("StateChanged"), QStringLiteral("visible"),
                    1, 0);
    for (int index = 0; index < object->childCount(); ++index) {
        if (QAccessibleInterface* child = object->child(index)) {
            SendShown(connection, child);
        }
    }
}

} // namespace

void NotifyDescriptionChanged(QAccessibleInterface* object) {
    const QDBusConnection connection = BridgeConnection();
    if (!connection.isConnected()) {
        QAccessibleEvent event(object, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        return;
    }
    SendObjectEvent(connection, object, QStringLiteral("PropertyChange"),
                    QStringLiteral("accessible-description"), 0,
                    object->text(QAccessible::Description));
}

void NotifyShown(QAccessibleInterface* object) {
    const QDBusConnection connection = BridgeConnection();
    if (connection.isConnected()) {
        SendShown(connection, object);
    }
}

} // namespace tobrella::platform
