// Time from a program's start to its first window shown and its event loop answering, as seen from the
// X server: the window's MapNotify, then the answer to a _NET_WM_PING sent to it. Runs the given
// programs in turn, several rounds, and prints each start as a line: series, round, milliseconds.
// Usage: gromfpad_start_time ROUNDS SERIES=PROGRAM... (needs DISPLAY)
#include "bench/InTurn.hpp"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(x); }
};

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// Milliseconds until the program's first top-level window is mapped and answers a ping; -1 on timeout.
double timeStart(xcb_connection_t* x, const char* program) {
    const xcb_atom_t protocols = atom(x, "WM_PROTOCOLS"), ping = atom(x, "_NET_WM_PING");
    const auto start = Clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "StartTime: cannot start %s\n", program);
        std::exit(1);
    }
    double elapsed = -1;
    xcb_window_t shown = XCB_WINDOW_NONE;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x), &std::free);
        if (!event) {
            struct timespec pause {
                0, 200'000
            };
            nanosleep(&pause, nullptr);
            continue;
        }
        const auto type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && shown == XCB_WINDOW_NONE) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect) continue;
            shown = map->window;
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = shown;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = XCB_CURRENT_TIME;
            message.data.data32[2] = shown;
            xcb_send_event(x, 0, shown, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            xcb_flush(x);
        } else if (type == XCB_CLIENT_MESSAGE && shown != XCB_WINDOW_NONE) {
            // The answer comes back to the root window, as the window-manager protocol wants it.
            const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (answer->type == protocols && answer->data.data32[0] == ping &&
                answer->data.data32[2] == shown) {
                elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS SERIES=PROGRAM...\n", argv[0]);
        return 2;
    }
    struct Series {
        std::string name, program;
    };
    std::vector<Series> series;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "StartTime: %s is not SERIES=PROGRAM\n", argv[i]);
            return 2;
        }
        series.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
    }
    Connection connection;
    if (xcb_connection_has_error(connection.x)) {
        std::fprintf(stderr, "StartTime: no X display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.x)).data->root;
    // Maps of top-level windows, and the ping answers, which come as structure events of the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection.x);

    const int rounds = std::atoi(argv[1]);
    // One untimed start of each first: the very first start of the run reads every library from disk and
    // would fall on whichever program round 0 begins with.
    for (const Series& each : series)
        if (timeStart(connection.x, each.program.c_str()) < 0) {
            std::fprintf(stderr, "StartTime: %s showed no window that answers\n", each.program.c_str());
            return 1;
        }
    // Round by round, the programs in turn, so that a slow moment of the machine falls on all of them.
    for (int round = 0; round < rounds; ++round)
        for (const Series& each : bench::inTurn(series, round)) {
            const double ms = timeStart(connection.x, each.program.c_str());
            if (ms < 0) {
                std::fprintf(stderr, "StartTime: %s showed no window that answers\n", each.program.c_str());
                return 1;
            }
            std::printf("%s\t%d\t%.6g\n", each.name.c_str(), round, ms);
            std::fflush(stdout);
        }
}
