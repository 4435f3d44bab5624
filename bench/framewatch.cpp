// Watches, from outside the program, how a window grows on the screen: every change of its
// shape (the opening animation sets one a frame) as the X server reports it, timed when this
// watcher hears of it. Prints one "seen_gap_ms" line per gap between two changes, from the
// window's mapping to the shape's last change, then exits.
//
//   framewatch TITLE SECONDS
//
// The program's own frame list says when it asked for a frame; this says when one came,
// which is what a person sees: a frame held up by work on the program's thread shows here.
#include "xcbproperties.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: framewatch TITLE SECONDS\n");
        return 2;
    }
    const std::string wanted = argv[1];
    const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "framewatch: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint8_t shapeEvent = xcb_get_extension_data(c, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // New top-level windows, then the shape and mapping of each until the wanted one shows.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);

    xcb_window_t window = XCB_WINDOW_NONE;
    struct Extents {
        uint8_t shaped;
        uint16_t width, height;
        bool operator!=(const Extents &o) const { return shaped != o.shaped || width != o.width || height != o.height; }
    } shape = {0, 0, 0};
    std::vector<Clock::time_point> seen;
    Clock::time_point lastChange;
    // The shape as it stands now, asked of the server: a change is timed when it is first
    // seen, whether an event told of it or the asking found it.
    const auto look = [&] {
        xcb_shape_query_extents_reply_t *extents =
            xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), nullptr);
        if (!extents)
            return;
        const Extents now = {extents->bounding_shaped, extents->bounding_shape_extents_width,
                             extents->bounding_shape_extents_height};
        std::free(extents);
        if (now != shape) {
            shape = now;
            seen.push_back(Clock::now());
            lastChange = seen.back();
        }
    };
    while (Clock::now() < deadline) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event && window != XCB_WINDOW_NONE)
            look();
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            // The animation's frames come every 16 ms; the last change stands for a second.
            if (!seen.empty() && Clock::now() - lastChange > std::chrono::seconds(1))
                break;
            struct timespec pause = {0, 200'000};
            nanosleep(&pause, nullptr);
            continue;
        }
        const Clock::time_point at = Clock::now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            xcb_shape_select_input(c, created->window, 1);
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, created->window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (window == XCB_WINDOW_NONE && property(c, mapped->window, netWmName, utf8) == wanted) {
                window = mapped->window;
                seen.push_back(at);
                lastChange = at;
                look();
            }
        } else if (type == shapeEvent) {
            const auto *shaped = reinterpret_cast<xcb_shape_notify_event_t *>(event);
            if (window != XCB_WINDOW_NONE && shaped->affected_window == window &&
                shaped->shape_kind == XCB_SHAPE_SK_BOUNDING)
                look();
        }
        std::free(event);
    }
    xcb_disconnect(c);
    if (seen.size() < 2) {
        std::fprintf(stderr, "framewatch: no growing window \"%s\" seen\n", wanted.c_str());
        return 1;
    }
    for (size_t i = 1; i < seen.size(); ++i)
        std::printf("seen_gap_ms %.2f\n", std::chrono::duration<double, std::milli>(seen[i] - seen[i - 1]).count());
    return 0;
}
