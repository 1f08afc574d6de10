#include "tests/support/desktopwindow.h"

#include "tests/support/process.h"

#include <QTest>
#include <QWidget>

#include <string>

namespace morvane::testkit {
namespace {

// The values xprop prints for one property of a window, as "NAME(TYPE) = a, b, c"; none when the
// window does not have it ("NAME:  not found.").
QStringList propertyValues(const QWidget& window, const char* property)
{
    const std::string id = "0x" + QString::number(window.winId(), 16).toStdString();
    const std::string out = runExecutable("xprop", {"-id", id, property}).out;
    const std::size_t equals = out.find(" = ");
    if (equals == std::string::npos) {
        return {};
    }
    QStringList values = QString::fromStdString(out.substr(equals + 3)).trimmed().split(u',');
    for (QString& value : values) {
        value = value.trimmed();
    }
    return values;
}

} // namespace

DesktopWindow::DesktopWindow(const QWidget& window)
    : window_(window)
{
}

QStringList DesktopWindow::atoms(const char* property) const
{
    return propertyValues(window_, property);
}

std::vector<std::uint32_t> DesktopWindow::numbers(const char* property) const
{
    std::vector<std::uint32_t> numbers;
    for (const QString& value : propertyValues(window_, property)) {
        bool isNumber = false;
        // Decimal for cardinals, "0x..." for the types xprop does not know.
        const uint number = value.toUInt(&isNumber, 0);
        if (!isNumber) {
            return {};
        }
        numbers.push_back(number);
    }
    return numbers;
}

bool DesktopWindow::waitUntilFramed() const
{
    return QTest::qWaitFor([this] {
        return numbers("_NET_FRAME_EXTENTS").size() == 4 && window_.frameGeometry() != window_.geometry();
    });
}

} // namespace morvane::testkit
