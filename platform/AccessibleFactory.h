// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How screen readers see one class of widget, through a factory of Qt's accessibility.

#include <QAccessible>
#include <QString>

namespace tobrella::platform {

// Makes Qt describe every Widget through a new Interface(widget). Installs the factory at the
// first call, once for the program; later calls do nothing.
template <class Widget, class Interface> void DescribeAccessibleWith() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& key, QObject* object) -> QAccessibleInterface* {
                if (key == QLatin1String(Widget::staticMetaObject.className())) {
                    if (auto* widget = qobject_cast<Widget*>(object)) {
                        return new Interface(widget);
                    }
                }
                return nullptr;
            });
        return true;
    }();
    (void)installed;
}

} // namespace tobrella::platform
