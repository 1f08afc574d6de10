#pragma once

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace morvane::testing {

// A screen reader names a control by the accessible name Qt gives it: the control's caption for
// buttons, labels, frames with a title and windows, or else the name the program set. The parts Qt
// builds inside a combo box (its list) are named through the box, and a web view's inner widgets
// by the web engine from the page; a combo box's text field, where the keyboard goes, is named.
inline bool isNamedThroughItsControl(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* outer = widget->parentWidget(); outer != nullptr && outer != window;
         outer = outer->parentWidget()) {
        const auto* box = qobject_cast<const QComboBox*>(outer);
        const bool insideABox = box != nullptr && widget != static_cast<const QWidget*>(box->lineEdit());
        if (insideABox || outer->inherits("QWebEngineView")) {
            return true;
        }
    }
    return false;
}

// The widgets of `window` that the reader can reach now (shown) and that a screen reader could not
// name, each as "class objectName".
inline QStringList unnamedWidgets(QWidget* window)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QStringList unnamed;
    for (QWidget* widget : widgets) {
        if ((widget != window && !widget->isVisibleTo(window)) || isNamedThroughItsControl(widget, window)) {
            continue;
        }
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed.append(QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName());
        }
    }
    return unnamed;
}

} // namespace morvane::testing
