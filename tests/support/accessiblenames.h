#pragma once

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

namespace morvane::testkit {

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

// What a screen reader reads as the name of `widget`: a label's text as it is drawn, markup read as
// markup where the label takes its text for rich text.
inline QString spokenName(QWidget* widget)
{
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// The tool tip on the screen now, as it is drawn and read: "" when there is none.
inline QString toolTipOnScreen()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            return spokenName(top);
        }
    }
    return QString();
}

// The tool tip `widget` shows when the mouse rests on it at `where` (its middle, when not given).
inline QString shownToolTip(QWidget* widget, QPoint where = QPoint(-1, -1))
{
    if (where == QPoint(-1, -1)) {
        where = widget->rect().center();
    }
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, where, widget->mapToGlobal(where));
    QApplication::sendEvent(widget, &rest);
    return toolTipOnScreen();
}

} // namespace morvane::testkit
