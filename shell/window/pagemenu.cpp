/*
 * Builds the context menu for a point on the page and makes that menu visible to screen readers. A
 * table pairs tests on the request with groups of web engine actions; when no test matches, the
 * menu takes the window's own steps instead. Separately, an accessibility factory wraps windows of
 * registered classes so that an open menu appears as one more child. The two halves meet in the
 * menu's parent: the window passed to the constructor is where the wrapper looks for it.
 */
#include "shell/window/pagemenu.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>

#include <algorithm>
#include <array>
#include <vector>

namespace morvane {
namespace {

using Request = QWebEngineContextMenuRequest;

// What the reader may point at, each with the web engine's actions that work on it, in the order
// the menu gives them; a separator comes between two groups.
struct PointedAt {
    bool (*pointedAt)(const Request& request);
    std::vector<std::vector<QWebEnginePage::WebAction>> groups;
};

bool isEditable(const Request& request)
{
    return request.isContentEditable();
}

// Selected text inside an editable field is left to the editable entry, which has its own Copy;
// otherwise Copy would appear twice.
bool isSelection(const Request& request)
{
    return !request.isContentEditable() && !request.selectedText().isEmpty();
}

bool isLink(const Request& request)
{
    return request.linkUrl().isValid();
}

bool isImage(const Request& request)
{
    return request.mediaType() == Request::MediaTypeImage;
}

// The entries do not exclude each other, and their order is the menu's order. A picture inside a
// link matches the last two: copying the link comes first, then a separator, then the two picture
// actions.
const std::array<PointedAt, 4> kPointedAt{
    PointedAt{isEditable,
              {{QWebEnginePage::Undo, QWebEnginePage::Redo},
               {QWebEnginePage::Cut, QWebEnginePage::Copy, QWebEnginePage::Paste},
               {QWebEnginePage::SelectAll}}},
    PointedAt{isSelection, {{QWebEnginePage::Copy}}},
    PointedAt{isLink, {{QWebEnginePage::CopyLinkToClipboard}}},
    PointedAt{isImage, {{QWebEnginePage::CopyImageToClipboard, QWebEnginePage::CopyImageUrlToClipboard}}},
};

// Reads the same table that addEngineActions() fills the menu from, so a menu without window steps
// has at least one matching entry, and a new entry counts here without further change.
bool pointsAtThePageItself(const Request& request)
{
    for (const PointedAt& pointed : kPointedAt) {
        if (pointed.pointedAt(request)) {
            return false;
        }
    }
    return true;
}

// A window's parts for screen readers, and the page's menu while it is open.
class WindowWithPageMenu final : public QAccessibleWidget {
public:
    explicit WindowWithPageMenu(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Client)
    {
    }

    // The open menu takes the index just past the window's ordinary children: with three of them
    // it is child 3 and the count is 4. childCount(), child() and indexOfChild() must agree on
    // this place, or a screen reader would lose its way between window and menu.
    int childCount() const override { return QAccessibleWidget::childCount() + (openMenu() != nullptr ? 1 : 0); }

    QAccessibleInterface* child(int index) const override
    {
        if (index == QAccessibleWidget::childCount() && openMenu() != nullptr) {
            return QAccessible::queryAccessibleInterface(openMenu());
        }
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child != nullptr && child->object() == openMenu()) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // Only direct children are searched, which suffices because the constructor makes the window
    // the menu's parent. A menu that is closed but not yet deleted is not visible, and so is not
    // listed.
    PageMenu* openMenu() const
    {
        auto* menu = widget()->findChild<PageMenu*>(QString(), Qt::FindDirectChildrenOnly);
        return menu != nullptr && menu->isVisible() ? menu : nullptr;
    }
};

// Shared by listInWindowsOf(), which adds names, and the factory, which is a plain function and
// can carry no state of its own.
std::vector<QByteArray>& windowClassesListingTheMenu()
{
    static std::vector<QByteArray> classes;
    return classes;
}

QAccessibleInterface* accessibleWindow(const QString& className, QObject* object)
{
    // The factory is asked about every object, also those of classes private to Qt's plugins, whose
    // type the sanitizer cannot check: the class name is looked at before anything of the object.
    const std::vector<QByteArray>& classes = windowClassesListingTheMenu();
    if (std::ranges::find(classes, className.toLatin1()) == classes.end() || !object->isWidgetType()) {
        // Null leaves the object to Qt's other factories.
        return nullptr;
    }
    return new WindowWithPageMenu(static_cast<QWidget*>(object));
}

} // namespace

void PageMenu::listInWindowsOf(const QMetaObject& windowClass)
{
    std::vector<QByteArray>& classes = windowClassesListingTheMenu();
    // An empty list marks the first call, so the factory is installed before the first name is
    // added and not again for later classes.
    if (classes.empty()) {
        QAccessible::installFactory(&accessibleWindow);
    }
    const QByteArray name(windowClass.className());
    if (std::ranges::find(classes, name) == classes.end()) {
        classes.push_back(name);
    }
}

PageMenu::PageMenu(QWebEnginePage* page, const QWebEngineContextMenuRequest& request,
                   const std::vector<WindowStep>& steps, QWidget* window)
    : QMenu(window)
{
    setObjectName(QStringLiteral("mnuPage"));
    setAccessibleName(tr("Page"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (pointsAtThePageItself(request)) {
        addWindowSteps(steps);
    } else {
        addEngineActions(page, request);
    }
}

void PageMenu::addWindowSteps(const std::vector<WindowStep>& steps)
{
    for (const WindowStep& step : steps) {
        QAction* action = addAction(step.text);
        // Shown beside the step, as a menu shows its keys, and told to screen readers.
        action->setShortcut(step.keys);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(step.enabled);
        // The menu is the connection's context, so the connection ends with it; the step's
        // function is copied, and the caller's list need not outlive the constructor.
        connect(action, &QAction::triggered, this, step.take);
    }
}

void PageMenu::addEngineActions(QWebEnginePage* page, const QWebEngineContextMenuRequest& request)
{
    // Goes on after a match, so that all matching entries add their groups. The separator depends
    // on whether the menu already holds something, which divides groups within one entry and
    // between entries alike, and puts none at the top.
    for (const PointedAt& pointed : kPointedAt) {
        if (!pointed.pointedAt(request)) {
            continue;
        }
        for (const auto& group : pointed.groups) {
            if (!isEmpty()) {
                addSeparator();
            }
            for (const QWebEnginePage::WebAction action : group) {
                // These actions belong to the page, not to the menu: they outlive it when it
                // deletes itself, and their enabled state is the page's.
                addAction(page->action(action));
            }
        }
    }
}

} // namespace morvane
