#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <optional>

namespace morvane {

// What the top and the foot of every printed page tell, as a browser prints them: the title and the
// date at the top, the address and "Page 3 of 7" at the foot.
struct RunningHeads {
    QString title;
    QString address;
    QString date;
};

// The PDF document `pdf`, as the web engine prints a page, with the running heads drawn on each of
// its pages, in the page's margins `margins` (in points), and with only the pages that `kept`
// answers true for (counted from 1), which keep their numbers among all the pages. The document's
// own bytes stay as they are: what changes follows them, as a PDF update does. Nothing when the
// document is not written as the web engine writes its documents.
std::optional<QByteArray> withRunningHeads(const QByteArray& pdf, const RunningHeads& heads, const QMarginsF& margins,
                                           const std::function<bool(int page)>& kept);

} // namespace morvane
