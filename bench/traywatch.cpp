// Starts a program and reports how long its icon takes to reach the status area, from just
// before the program is started:
//   - embedded: a window of that program (by _NET_WM_PID) has been reparented away from the root
//     window, into the tray host, and is mapped there;
//   - drawn: the window then shows the icon: after a change of its contents (an X DAMAGE report)
//     it holds a dark pixel, as the black title drawn into the icon gives and no tray
//     background does.
//   traywatch TIMEOUT_MS PROGRAM [ARGUMENT...]
// It first waits (within the same timeout) for a tray host to own the status area of the screen,
// so that a tray host still starting up is not counted. Prints "PID EMBEDDED_MS DRAWN_MS" and
// leaves the program running, its output going nowhere; exits 1, the program killed, when its
// icon is not drawn in the status area in time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

pid_t windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

bool isViewable(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The tray host owns the selection _NET_SYSTEM_TRAY_S<screen> while it runs.
bool waitForTrayHost(xcb_connection_t *connection, int screen, Clock::time_point until)
{
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const xcb_atom_t selection = internAtom(connection, name.c_str());
    while (Clock::now() < until) {
        xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        if (owned)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Whether the window holds a pixel whose three colour channels are all dark.
bool showsDarkPixel(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return false;
    xcb_get_image_reply_t *image
        = xcb_get_image_reply(connection,
                              xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                            geometry->width, geometry->height, ~0u),
                              nullptr);
    std::free(geometry);
    bool dark = false;
    if (image) {
        // 24- and 32-bit visuals store a pixel in four bytes, blue, green, red first.
        const uint8_t *pixel = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        for (int at = 0; at + 2 < length && !dark; at += 4)
            dark = pixel[at] < 0x40 && pixel[at + 1] < 0x40 && pixel[at + 2] < 0x40;
    }
    std::free(image);
    return dark;
}

void watchStructure(xcb_connection_t *connection, xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: traywatch TIMEOUT_MS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[1]));

    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "traywatch: no X display\n");
        return 2;
    }
    if (!waitForTrayHost(connection, screen, Clock::now() + timeout)) {
        std::fprintf(stderr, "traywatch: no tray host on the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screen; ++skipped)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    const xcb_query_extension_reply_t *damageExtension
        = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "traywatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    const uint8_t damageEvent = damageExtension->first_event + XCB_DAMAGE_NOTIFY;
    // Reparenting out of the root window is reported to whoever watches the root's children.
    watchStructure(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(xcb_get_file_descriptor(connection));
        // The program outlives the watcher: it must not hold the watcher's output open.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    xcb_window_t icon = XCB_WINDOW_NONE;
    bool mapped = false;
    bool drawn = false;
    Clock::time_point embeddedAt;
    pollfd xfd { xcb_get_file_descriptor(connection), POLLIN, 0 };
    while (!drawn) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(start + timeout - Clock::now());
        if (left.count() <= 0 || waitpid(child, nullptr, WNOHANG) == child)
            break;
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            poll(&xfd, 1, int(left.count()));
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_REPARENT_NOTIFY && icon == XCB_WINDOW_NONE) {
            const auto *reparent = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
            if (reparent->parent != root
                && windowPid(connection, reparent->window, pidAtom) == child) {
                icon = reparent->window;
                // Its own mapping is reported to the window itself; it may be mapped already.
                watchStructure(connection, icon, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                const xcb_damage_damage_t damage = xcb_generate_id(connection);
                xcb_damage_create(connection, damage, icon, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
                if (isViewable(connection, icon)) {
                    mapped = true;
                    embeddedAt = Clock::now();
                    drawn = showsDarkPixel(connection, icon);
                }
            }
        } else if (type == XCB_MAP_NOTIFY && icon != XCB_WINDOW_NONE && !mapped) {
            if (reinterpret_cast<xcb_map_notify_event_t *>(event)->window == icon) {
                mapped = true;
                embeddedAt = Clock::now();
                drawn = showsDarkPixel(connection, icon);
            }
        } else if (type == damageEvent && mapped) {
            drawn = showsDarkPixel(connection, icon);
        }
        std::free(event);
    }
    const Clock::time_point drawnAt = Clock::now();
    xcb_disconnect(connection);
    if (!drawn) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::fprintf(stderr, "traywatch: no icon of %s drawn in the status area in time\n",
                     argv[2]);
        return 1;
    }
    using Ms = std::chrono::duration<double, std::milli>;
    std::printf("%d %.1f %.1f\n", int(child), Ms(embeddedAt - start).count(),
                Ms(drawnAt - start).count());
    return 0;
}
