// SPDX-License-Identifier: GPL-3.0-or-later
// The description change Qt 6.4's AT-SPI bridge sends without its text, sent by hand as Orca 43
// and 48 take it: see ScreenReaderEvents.h.
#include "workarounds/ScreenReaderEvents.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLibraryInfo>
#include <QTimer>
#include <QVariantMap>
#include <QVersionNumber>

namespace tobrella::workarounds {

namespace {

// Orca 48 says a description change only when the text differs from the last one it was told of
// for the object, and drops a change still waiting behind a newer one of the same object. The
// same description again (a full column tried twice) is said once an empty description, which no
// screen reader says, has come in between; the text follows after Orca has had time to take
// the empty one. Orca 43 says every change, the empty one not at all.
constexpr int kRepeatDelayMs = 200;

// As the bridge sends it, at the path it gives the object, but with the text as value.
void SendDescription(const QDBusConnection& bridge, QAccessible::Id id,
                     const QString& description) {
    QDBusMessage event = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/%1").arg(id),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    event.setArguments({QStringLiteral("accessible-description"), 0, 0,
                        QVariant::fromValue(QDBusVariant(description)), QVariantMap()});
    bridge.send(event);
}

} // namespace

void NotifyDescriptionChanged(QAccessibleInterface* object) {
    // The bridge's connection to the accessibility bus, which Qt 6.4 and 6.8 open under this
    // name once a screen reader asks for it. An event of our own must come from it: screen
    // readers take the sender for the application the object belongs to.
    const QDBusConnection bridge(QStringLiteral("a11y"));
    // The last description sent, and whose: a repeat comes straight after it.
    static QAccessible::Id lastId = 0;
    static QString lastDescription;
    const QAccessible::Id id = QAccessible::uniqueId(object);
    const QString description = object->text(QAccessible::Description);
    const bool repeat = id == lastId && description == lastDescription;
    lastId = id;
    lastDescription = description;
    if (!bridge.isConnected() || (!repeat && BridgeSendsTheNewDescription())) {
        QAccessibleEvent event(object, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        return;
    }
    if (!repeat) {
        SendDescription(bridge, id, description);
        return;
    }
    SendDescription(bridge, id, QString());
    QTimer::singleShot(kRepeatDelayMs, [id] {
        // The object may be gone, or its description changed, by then.
        if (QAccessibleInterface* still = QAccessible::accessibleInterface(id)) {
            SendDescription(QDBusConnection(QStringLiteral("a11y")), id,
                            still->text(QAccessible::Description));
        }
    });
}

bool BridgeSendsTheNewDescription() {
    static const bool sends = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return sends;
}

} // namespace tobrella::workarounds
