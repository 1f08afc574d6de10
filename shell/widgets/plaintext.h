#pragma once

#include <QString>
#include <QTextDocument>

namespace morvane {

// Texts that come from a page, a file name or a reader's file, made to show as they are in the
// widgets that would otherwise read something into them. Labels and message boxes that show such
// a text are set to plain text instead.

// A tool tip that shows `text` as it is: Qt draws a tool tip as rich text as soon as it looks like
// markup, and rich text loads the pictures it names. Its spaces keep it on one line, as a plain
// tip's do, unless `spaces` lets a long text break into lines.
QString plainToolTip(const QString& text, Qt::WhiteSpaceMode spaces = Qt::WhiteSpacePre);

// The text of a menu entry that shows `text` as it is: a single '&' would mark a shortcut letter,
// and a tab or a line break would move what follows into the column of the entry's keys.
QString plainMenuText(const QString& text);

} // namespace morvane
