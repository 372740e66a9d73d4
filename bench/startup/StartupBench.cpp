// Start-up time of Quarix against a bare QMainWindow program: the time from launch until
// the program's first top-level window is mapped on the X display. The two programs are
// started in turn (interleaved, so that a busy moment of the machine hits both alike),
// and the medians are reported with their ratio.
//
// Run under an X server without a window manager, such as
//   xvfb-run -a build/default/bin/bench_startup [runs] [program]
// The programs are looked up beside this one (quarix, bench_bare_window); a program
// given as the second argument is timed instead of quarix (an older build, say).
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

std::optional<Display> ConnectWatchingRoot() {
    Display display;
    int screenNumber = 0;
    display.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display.connection) != 0) {
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    display.root = screens.data->root;
    // Map notifications of every window created directly on the root: the top-levels.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(display.connection);
    return display;
}

// Starts the program and waits until it maps a top-level window; the time in ms, or a
// negative number when it ended or took too long.
double TimeToFirstWindow(const Display& display, const std::string& program,
                         const std::string& workDir) {
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double elapsed = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        xcb_generic_event_t* event = xcb_wait_for_event(display.connection);
        if (event == nullptr) {
            break;
        }
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                            reinterpret_cast<xcb_map_notify_event_t*>(event)->event == display.root;
        std::free(event);
        if (mapped) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // Drop what the ending program left on the connection.
    while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
        std::free(event);
    }
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string quarix = argc > 2 ? std::string(argv[2]) : (here / "quarix").string();
    const std::string bare = (here / "bench_bare_window").string();

    const std::optional<Display> display = ConnectWatchingRoot();
    if (!display) {
        std::fprintf(stderr, "No X display: run under xvfb-run -a.\n");
        return 2;
    }
    const std::string workDir = std::filesystem::temp_directory_path().string();
    // One start of each first, not counted: it fills the file cache.
    TimeToFirstWindow(*display, quarix, workDir);
    TimeToFirstWindow(*display, bare, workDir);

    std::vector<double> quarixTimes, bareTimes;
    for (int i = 0; i < runs; ++i) {
        const double q = TimeToFirstWindow(*display, quarix, workDir);
        const double b = TimeToFirstWindow(*display, bare, workDir);
        if (q < 0 || b < 0) {
            std::fprintf(stderr, "A program ended or showed no window within 20 s.\n");
            return 1;
        }
        quarixTimes.push_back(q);
        bareTimes.push_back(b);
    }
    const double q = Median(quarixTimes);
    const double b = Median(bareTimes);
    std::printf("runs: %d (interleaved)\n", runs);
    std::printf("quarix:      median %.1f ms\n", q);
    std::printf("bare window: median %.1f ms\n", b);
    std::printf("ratio:       %.2f\n", q / b);
    xcb_disconnect(display->connection);
    return 0;
}
