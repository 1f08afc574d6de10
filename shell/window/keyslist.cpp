/*
 * Builds a read-only dialog that lists keyboard shortcuts in a two-column tree, with keys on the
 * left and their effect on the right. The constructor does all the work: it makes one group from
 * the uses the caller passes in and another from the fixed table in keysWithinParts(), then opens
 * both. Both groups go through addGroup(), so they look alike.
 */
#include "shell/window/keyslist.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QKeySequence>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvane {
namespace {

QString keyText(QKeyCombination keys)
{
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

QTreeWidgetItem* addGroup(QTreeWidget* tree, const QString& title, const std::vector<KeyUse>& uses)
{
    // Giving the tree as parent appends the group and makes the tree its owner. Spanning the
    // columns works only on an item already in a tree, so it has to follow.
    auto* group = new QTreeWidgetItem(tree, QStringList{title});
    group->setFirstColumnSpanned(true);
    QFont heading = tree->font();
    heading.setBold(true);
    group->setFont(0, heading);
    for (const KeyUse& use : uses) {
        // The group owns the row. Several keys share one cell: "Tab" and "Shift+Tab" become "Tab,
        // Shift+Tab".
        new QTreeWidgetItem(group, QStringList{use.keys.join(QLatin1String(", ")), use.what});
    }
    return group;
}

} // namespace

KeysList::KeysList(const std::vector<KeyUse>& windowKeys, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgKeys"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    auto* tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("lstKeys"));
    tree->setColumnCount(2);
    tree->setHeaderLabels({tr("Keys"), tr("What they do")});
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setAccessibleName(tr("Keyboard shortcuts"));
    addGroup(tree, tr("In the window"), windowKeys);
    addGroup(tree, tr("Within its parts"), keysWithinParts());
    // Groups start collapsed and the reader cannot expand them, so this must come after both are
    // added, or their rows would stay hidden.
    tree->expandAll();
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    resize(560, 620);
}

// Written out by hand, not gathered from the code that handles the keys: a key changed there, as
// in FindBar::eventFilter(), must be changed here too. The wheel entry is translated text because
// a key sequence cannot express a wheel.
std::vector<KeyUse> KeysList::keysWithinParts()
{
    const QString enter = keyText(QKeyCombination(Qt::Key_Return));
    const QString escape = keyText(QKeyCombination(Qt::Key_Escape));
    return {
        {tr("Go through the window's controls, one by one"),
         {keyText(QKeyCombination(Qt::Key_Tab)), keyText(Qt::SHIFT | Qt::Key_Tab)}},
        {tr("Address box: go to the address typed"), {enter}},
        {tr("Find bar: the next match"), {enter}},
        {tr("Find bar: the match before"), {keyText(Qt::SHIFT | Qt::Key_Return)}},
        {tr("Find bar: close it"), {escape}},
        {tr("Find a band: go through the names listed"),
         {keyText(QKeyCombination(Qt::Key_Down)), keyText(QKeyCombination(Qt::Key_Up))}},
        {tr("Find a band: open the band chosen"), {enter}},
        {tr("Find a band: close the list"), {escape}},
        {tr("Bookmarks: remove the bookmark chosen"), {keyText(QKeyCombination(Qt::Key_Delete))}},
        {tr("Page: zoom in and out"), {tr("Ctrl+wheel")}},
    };
}

} // namespace morvane
