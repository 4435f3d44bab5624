#include "windowframe.h"

#include <QGuiApplication>
#include <QList>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// Qt tells a window's frame only once the window manager has framed the window, which is
// after its first showing; the frame a screen is placed by must be known before. The
// window manager's frame extents (EWMH) give it, and a window not yet shown can ask for
// them; Qt offers no call for that, so the X server is asked here.
namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit values of a window; empty when the window has none of that type.
QList<quint32> property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                          uint32_t count)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, count), nullptr));
    QList<quint32> values;
    if (!reply || reply->type != type || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    values = QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    return values;
}

} // namespace

namespace {

// What the window manager tells of a window's frame: the frame where it is known, and
// whether it can be asked for.
struct FrameQuery {
    xcb_connection_t *connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
    bool askable = false;

    std::optional<QMargins> frame() const
    {
        const QList<quint32> sides = property32(connection, window, extents, XCB_ATOM_CARDINAL, 4);
        if (sides.size() != 4)
            return std::nullopt;
        // Left, right, top, bottom.
        return QMargins(int(sides.at(0)), int(sides.at(2)), int(sides.at(1)), int(sides.at(3)));
    }

    void ask() const
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(connection);
    }
};

// Nothing where no window manager tells frames.
std::optional<FrameQuery> frameQuery(const QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    FrameQuery query;
    query.connection = x11->connection();
    query.window = xcb_window_t(window->winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(query.connection, xcb_get_geometry(query.connection, query.window), nullptr));
    if (!geometry)
        return std::nullopt;
    query.root = geometry->root;

    // A window manager runs when the check window named on the root names itself too.
    const xcb_atom_t check = atom(query.connection, "_NET_SUPPORTING_WM_CHECK");
    const QList<quint32> manager = property32(query.connection, query.root, check, XCB_ATOM_WINDOW, 1);
    if (manager.size() != 1 || property32(query.connection, manager.first(), check, XCB_ATOM_WINDOW, 1) != manager)
        return std::nullopt;
    const QList<quint32> supported =
        property32(query.connection, query.root, atom(query.connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    query.extents = atom(query.connection, "_NET_FRAME_EXTENTS");
    if (!supported.contains(query.extents))
        return std::nullopt;
    query.askable = supported.contains(atom(query.connection, "_NET_REQUEST_FRAME_EXTENTS"));
    return query;
}

} // namespace

void askForWindowManagerFrame(const QWidget *window)
{
    const std::optional<FrameQuery> query = frameQuery(window);
    if (query && query->askable && !query->frame())
        query->ask();
}

std::optional<QMargins> windowManagerFrame(const QWidget *window)
{
    const std::optional<FrameQuery> query = frameQuery(window);
    if (!query)
        return std::nullopt;
    if (const std::optional<QMargins> known = query->frame())
        return known;
    // Not asked for early enough (askForWindowManagerFrame): asked now, the answer comes
    // for the next time; the screen thread does not wait for the window manager.
    if (query->askable)
        query->ask();
    return std::nullopt;
}
