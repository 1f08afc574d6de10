/*
 * Reads X properties of a widget's native window over the connection Qt itself uses. A property
 * name is turned into an atom, its 32-bit values are fetched, and values that are atoms can be
 * turned back into names. Each request waits for its reply at once, and a missing atom, property
 * or reply gives an empty result, not an error. It needs a running QGuiApplication on the xcb
 * platform.
 */
#include "tests/desktop/desktopwindow.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace morvane::testing {
namespace {

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atomNamed(const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 1, static_cast<std::uint16_t>(qstrlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QString nameOf(xcb_atom_t atom)
{
    const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), atom), nullptr), &std::free);
    if (!reply) {
        return {};
    }
    // The name in the reply has no terminating zero, so its length has to be passed along.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

std::vector<std::uint32_t> propertyValues(xcb_window_t window, const char* property)
{
    const xcb_atom_t name = atomNamed(property);
    if (name == xcb_atom_t{XCB_ATOM_NONE}) {
        return {};
    }
    // The length of 64 counts 32-bit units, so at most 64 values are fetched.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection(), xcb_get_property(connection(), 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                               nullptr),
        &std::free);
    // An absent property answers with format 0 and ends here as well.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

DesktopWindow::DesktopWindow(const QWidget& window) : window_(window) {}

QStringList DesktopWindow::atoms(const char* property) const
{
    QStringList names;
    for (const std::uint32_t atom : numbers(property)) {
        names << nameOf(atom);
    }
    return names;
}

std::vector<std::uint32_t> DesktopWindow::numbers(const char* property) const
{
    // winId() creates the native window if the widget has none yet.
    return propertyValues(static_cast<xcb_window_t>(window_.winId()), property);
}

bool DesktopWindow::waitUntilFramed() const
{
    // Both signs are needed: the window manager has set the four frame widths, and Qt's own
    // geometry has taken the frame in. qWaitFor handles events meanwhile and answers false when
    // its default time runs out.
    return QTest::qWaitFor([this] {
        return numbers("_NET_FRAME_EXTENTS").size() == 4 && window_.frameGeometry() != window_.geometry();
    });
}

} // namespace morvane::testing
