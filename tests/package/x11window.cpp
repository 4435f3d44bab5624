// Finds the kiosk's main window on the X display the way a person sees it and closes it
// the way the window's close button does, for the test of the installed package.
//
//   x11window wait TITLE SECONDS   waits until a window with this title is on view at the
//                                  centre of the screen, where the kiosk puts its main menu
//                                  when start-up has ended; prints its geometry and class
//   x11window mapped TITLE SECONDS waits until a window with this title is mapped, anywhere
//                                  (the main menu from the first frame of its animation)
//   x11window close TITLE          asks that window to close (WM_DELETE_WINDOW), as a
//                                  window manager's close control does
//
// Exit status 0 on success, 1 when no such window is found in time, 2 on a usage error.
#include "xcbproperties.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Found {
    xcb_window_t window = XCB_WINDOW_NONE;
    int x = 0, y = 0, width = 0, height = 0;
    std::string wmClass;
    bool framed = false;
    struct {
        int left, right, top, bottom;
    } frame = {0, 0, 0, 0};
};

// The viewable top-level window with this title (_NET_WM_NAME), if there is one; under a
// window manager it is a child of its frame, one level further down.
Found find(xcb_connection_t *c, xcb_window_t root, const std::string &title, int depth = 0)
{
    Found found;
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t w = children[i];
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        if (property(c, w, netWmName, utf8) != title) {
            if (depth < 2) {
                const Found inner = find(c, w, title, depth + 1);
                if (inner.window != XCB_WINDOW_NONE) {
                    found = inner;
                    break;
                }
            }
            continue;
        }
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!geometry)
            continue;
        found.window = w;
        // Where the window stands on the screen, also inside a window manager's frame.
        xcb_translate_coordinates_reply_t *onRoot =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, geometry->root, 0, 0), nullptr);
        found.x = onRoot ? onRoot->dst_x : geometry->x;
        found.y = onRoot ? onRoot->dst_y : geometry->y;
        std::free(onRoot);
        const std::string extents = property(c, w, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        if (extents.size() == 4 * sizeof(uint32_t)) {
            uint32_t e[4];
            std::memcpy(e, extents.data(), sizeof e);
            found.frame = {int(e[0]), int(e[1]), int(e[2]), int(e[3])};
            found.framed = true;
        }
        found.width = geometry->width;
        found.height = geometry->height;
        std::free(geometry);
        found.wmClass = property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        for (char &ch : found.wmClass)
            if (ch == '\0')
                ch = ' ';
        break;
    }
    std::free(tree);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "wait") != 0 && std::strcmp(argv[1], "mapped") != 0 &&
                     std::strcmp(argv[1], "close") != 0)) {
        std::fprintf(stderr, "usage: x11window wait|mapped TITLE SECONDS | close TITLE\n");
        return 2;
    }
    const bool wait = std::strcmp(argv[1], "close") != 0;
    const bool anywhere = std::strcmp(argv[1], "mapped") == 0;
    const std::string title = argv[2];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11window: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    if (!wait) {
        const Found found = find(c, screen->root, title);
        if (found.window == XCB_WINDOW_NONE) {
            std::fprintf(stderr, "x11window: no window \"%s\" on view\n", title.c_str());
            return 1;
        }
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = found.window;
        event.type = atom(c, "WM_PROTOCOLS");
        event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // A checked request, and its check: the server has taken the event when the answer
        // comes back. An unchecked send followed at once by the disconnect may never reach
        // the server at all.
        const xcb_void_cookie_t cookie =
            xcb_send_event_checked(c, 0, found.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_generic_error_t *error = xcb_request_check(c, cookie);
        xcb_disconnect(c);
        if (error) {
            std::fprintf(stderr, "x11window: the server refused the close request (error %d)\n", error->error_code);
            std::free(error);
            return 1;
        }
        return 0;
    }

    // Without a window manager a window has no frame; the kiosk centres its main menu with
    // the frame it is designed for (16 x 39 pixels) counted in. Under one, the window is
    // centred with the manager's frame, which stands around the window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(argc > 3 ? std::atoi(argv[3]) : 60);
    Found last;
    do {
        last = find(c, screen->root, title);
        if (last.window != XCB_WINDOW_NONE) {
            const int frameWidth = last.framed ? last.frame.left + last.frame.right : 16;
            const int frameHeight = last.framed ? last.frame.top + last.frame.bottom : 39;
            const int left = std::max(0, (screen->width_in_pixels - (last.width + frameWidth)) / 2) +
                             (last.framed ? last.frame.left : 0);
            const int top = std::max(0, (screen->height_in_pixels - (last.height + frameHeight)) / 2) +
                            (last.framed ? last.frame.top : 0);
            if (anywhere || (std::abs(last.x - left) <= 2 && std::abs(last.y - top) <= 2)) {
                std::printf("%dx%d+%d+%d %s\n", last.width, last.height, last.x, last.y, last.wmClass.c_str());
                xcb_disconnect(c);
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    if (last.window == XCB_WINDOW_NONE)
        std::fprintf(stderr, "x11window: no window \"%s\" came on view\n", title.c_str());
    else
        std::fprintf(stderr, "x11window: \"%s\" stayed at %dx%d+%d+%d, not at the centre\n", title.c_str(), last.width,
                     last.height, last.x, last.y);
    xcb_disconnect(c);
    return 1;
}
