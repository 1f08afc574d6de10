#include "shell/widgets/plaintext.h"

namespace morvane {

QString plainToolTip(const QString& text, Qt::WhiteSpaceMode spaces)
{
    // Markup of the program's own around the text, every sign of it escaped: always rich text,
    // which shows the text and nothing else.
    return Qt::convertFromPlainText(text, spaces);
}

QString plainMenuText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') {
            shown += QLatin1String("&&");
        } else if (c.category() == QChar::Other_Control) {
            shown += u' ';
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace morvane
