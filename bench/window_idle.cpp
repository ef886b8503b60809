// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window on a desktop of its own (Xvfb with openbox, as a player's
// desktop has a window manager), each figure beside a bare SDL program
// started and measured the same way in the same run:
// - at 1920x1080: the time from exec to the first picture (with the
//   machine's own audio, as a player starts it) and the window's size;
//   what the main menu and the search cost while the player thinks (CPU
//   from the scheduler, and wake-ups), beside a program that shows one
//   picture and waits, and for the search one that wakes 18.2 times a
//   second, and beside the game's search in a terminal;
// - in full screen at 1366x768, 1920x1080 and 3840x2160: the CPU of the
//   game and the X server together in the search, and in the answer box,
//   where the cursor blinks (8.75 changes a second, one cell each): the cost
//   of one change. Beside them a full-screen program that wakes as often,
//   or changes as much of its picture as often, and the terminal's search;
// - how soon the game ends when its end comes together with the loss of
//   the display or the window manager, or the window is destroyed.
// The window's keys come from xdotool.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"
#include "x_desktop.h"

namespace {

using namespace lj::bench;
using lj::test::Desktop;

constexpr int kSeconds = 10;
// The answer box's cursor: its phase changes every 8 frames of 70 Hz.
constexpr double kBlinksPerSecond = 70.0 / 8;

// A program of ours started on the display, output to /dev/null.
struct Program {
    pid_t pid = -1;
    std::int64_t startNs = 0;

    Program(const std::string& path, const std::vector<std::string>& args) {
        startNs = NowNs();
        pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

// The window of process `pid` (_NET_WM_PID, which SDL sets), or 0: a
// child of the root, or of a window manager's frame below it.
Window FindWindow(Display* display, pid_t pid, Window in = 0, int depth = 0) {
    if (in == 0) in = DefaultRootWindow(display);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, in, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value) ==
                Success &&
            value != nullptr) {
            if (format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid)
                found = children[i];
            XFree(value);
        }
        if (found == 0 && depth < 2) found = FindWindow(display, pid, children[i], depth + 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// True once the window shows anything but black on three lines across it.
bool ShowsAPicture(Display* display, Window window) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, window, &a) == 0 || a.map_state != IsViewable) return false;
    for (const int y : {a.height / 4, a.height / 2, 3 * a.height / 4}) {
        XImage* line = XGetImage(display, window, 0, y, static_cast<unsigned>(a.width), 1, AllPlanes, ZPixmap);
        if (line == nullptr) continue;
        bool lit = false;
        for (int x = 0; x < a.width && !lit; ++x) lit = (XGetPixel(line, x, 0) & 0xFFFFFF) != 0;
        XDestroyImage(line);
        if (lit) return true;
    }
    return false;
}

// Milliseconds from exec to the program's first picture, looked for every
// millisecond; -1 if none came within 10 s.
double FirstPicture(Display* display, const Program& program) {
    while (NowNs() - program.startNs < 10'000'000'000) {
        if (const Window w = FindWindow(display, program.pid); w != 0 && ShowsAPicture(display, w))
            return static_cast<double>(NowNs() - program.startNs) / 1e6;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// The size of process `pid`'s window.
std::string WindowSize(Display* display, pid_t pid) {
    XWindowAttributes a{};
    const Window w = FindWindow(display, pid);
    if (w == 0 || XGetWindowAttributes(display, w, &a) == 0) return "?";
    return std::to_string(a.width) + "x" + std::to_string(a.height);
}

// Waits (up to 10 s) until process `pid`'s window is `size`.
bool Becomes(Display* display, pid_t pid, const std::string& size) {
    for (int i = 0; i < 1000 && WindowSize(display, pid) != size; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return WindowSize(display, pid) == size;
}

// The keys, as typed into the window called `title`.
bool Type(const std::string& title, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        const std::string command = "xdotool search --sync --name '^" + title + "$' windowfocus --sync key " + k;
        if (std::system(command.c_str()) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return true;
}

// CPU (% of a core) and wake-ups a second of some processes over the same
// `seconds`, while `meanwhile` keeps anything else going (a terminal read).
struct Usage {
    std::vector<double> cpu;
    std::vector<double> wakes;
};
Usage Measure(const std::vector<pid_t>& pids, int seconds, const std::function<void(int ms)>& meanwhile = nullptr) {
    std::vector<long long> cpu0;
    std::vector<long long> wakes0;
    for (const pid_t p : pids) {
        cpu0.push_back(CpuNs(p));
        wakes0.push_back(ContextSwitches(p));
    }
    const std::int64_t t0 = NowNs();
    if (meanwhile) {
        meanwhile(seconds * 1000);
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
    const double s = static_cast<double>(NowNs() - t0) / 1e9;
    Usage u;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        u.cpu.push_back(100.0 * static_cast<double>(CpuNs(pids[i]) - cpu0[i]) / 1e9 / s);
        u.wakes.push_back(static_cast<double>(ContextSwitches(pids[i]) - wakes0[i]) / s);
    }
    return u;
}

// An Xvfb with openbox of the given size, or a line that says why not.
bool Open(Desktop& desktop, const char* size) {
    if (desktop.missing.empty() && desktop.error.empty()) return true;
    std::printf("bench_window_idle: no desktop at %s: %s\n", size,
                (desktop.missing.empty() ? desktop.error : desktop.missing).c_str());
    return false;
}

// The game in a terminal, in the search at level 6 (as the window's).
struct TerminalSearch {
    Game game;
    bool ready = false;
    TerminalSearch() {
        if (!game.Until([&] { return game.screen.Contains("Kies een mogelijkheid"); }, 10'000)) return;
        game.Idle(300);
        for (const char* k : {"1", "1", "6"}) {
            game.Write(k);
            game.Idle(300);
        }
        ready = game.Until([&] { return Value(game.screen) == 30; }, 10'000);
    }
};

// At 1920x1080, windowed: the first picture, the menu and the search.
bool Windowed(const std::string& binary) {
    Desktop desktop(1920, 1080);
    if (!Open(desktop, "1920x1080")) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;

    // The first picture, alternately of the game and of the floor.
    std::vector<double> game;
    std::vector<double> floor;
    std::string size;
    for (int i = 0; i < 7; ++i) {
        {
            const Program p(binary, {"--window"});
            game.push_back(FirstPicture(display, p));
            size = WindowSize(display, p.pid);
        }
        {
            const Program p(LJ_FLOOR_WINDOW, {});
            floor.push_back(FirstPicture(display, p));
        }
    }
    const auto list = [](const std::vector<double>& v) {
        std::string s;
        for (const double x : v) s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(x + 0.5));
        return s;
    };
    std::printf("1920x1080 under openbox, the window %s:\n", size.c_str());
    std::printf("  exec to its first picture (the default audio), 7 starts: ms %s; median %s; slowest %s\n", list(game).c_str(),
                AgainstFloor(Percentile(game, 0.5), Percentile(floor, 0.5), 0.01, "%.1f").c_str(),
                AgainstFloor(Percentile(game, 1.0), Percentile(floor, 1.0), 0.01, "%.1f").c_str());
    std::printf("  floor: a bare SDL window, exec to its first picture: ms %s\n", list(floor).c_str());

    // The menu and the search, muted (the floor makes no sound either).
    {
        // The floor first: the game's window, opened after it, is on top.
        const Program waiting(LJ_FLOOR_WINDOW, {});
        const bool floorCame = FirstPicture(display, waiting) >= 0;
        const Program window(binary, {"--window", "--mute"});
        if (!floorCame || FirstPicture(display, window) < 0) {
            std::puts("bench_window_idle: no window came");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Usage u = Measure({window.pid, waiting.pid}, kSeconds);
        std::printf("  main menu, %d s: CPU %% of a core %s; wake-ups/s %s\n", kSeconds,
                    AgainstFloor(u.cpu[0], u.cpu[1], 1e-4, "%.4f").c_str(),
                    AgainstFloor(u.wakes[0], u.wakes[1], 0.1, "%.1f").c_str());

        const Program ticking(LJ_FLOOR_WINDOW, {"ticks"});
        TerminalSearch terminal;
        if (!terminal.ready || !Type("LETTERJAGT", {"1", "1", "6"})) {
            std::puts("bench_window_idle: no search (xdotool, or the terminal's game)");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        u = Measure({window.pid, ticking.pid, terminal.game.pty.pid()}, kSeconds, [&](int ms) { terminal.game.Idle(ms); });
        std::printf(
            "  search at level 6, %d s: CPU %% of a core %s; wake-ups/s %s; the terminal's search %.4f (window/terminal %.2f)\n",
            kSeconds, AgainstFloor(u.cpu[0], u.cpu[1], 1e-4, "%.4f").c_str(),
            AgainstFloor(u.wakes[0], u.wakes[1], 0.1, "%.1f").c_str(), u.cpu[2], u.cpu[0] / std::max(u.cpu[2], 1e-4));
    }
    XCloseDisplay(display);
    return true;
}

// In full screen on a display of `w` x `h`: the search and the answer box,
// each the game and the X server together, alone on the desktop.
bool FullScreen(const std::string& binary, int w, int h) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Desktop desktop(w, h);
    if (!Open(desktop, size.c_str())) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const pid_t server = desktop.ServerPid();
    const auto sum = [](const Usage& u, std::size_t a, std::size_t b) { return u.cpu[a] + u.cpu[b]; };

    Usage search;
    Usage answer;
    Usage terminalSearch;
    {
        const Program window(binary, {"--window", "--mute"});
        if (FirstPicture(display, window) < 0 || !Type("LETTERJAGT", {"F11"}) || !Becomes(display, window.pid, size)) {
            std::printf("bench_window_idle: no full screen at %s\n", size.c_str());
            return false;
        }
        TerminalSearch terminal;
        if (!terminal.ready || !Type("LETTERJAGT", {"1", "1", "6"})) {
            std::puts("bench_window_idle: no search (xdotool, or the terminal's game)");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        search = Measure({window.pid, server, terminal.game.pty.pid()}, kSeconds, [&](int ms) { terminal.game.Idle(ms); });
        // Player 1 buzzes: the answer box waits 25 s for the word.
        if (!Type("LETTERJAGT", {"1"})) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        answer = Measure({window.pid, server}, 8);
    }
    Usage ticking;
    Usage blinking;
    {
        const Program floor(LJ_FLOOR_WINDOW, {"fullscreen", "ticks"});
        if (FirstPicture(display, floor) < 0) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ticking = Measure({floor.pid, server}, kSeconds);
    }
    {
        const Program floor(LJ_FLOOR_WINDOW, {"fullscreen", "blink"});
        if (FirstPicture(display, floor) < 0) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        blinking = Measure({floor.pid, server}, 8);
    }
    const double perChange = sum(answer, 0, 1) * 10 / kBlinksPerSecond;  // % of a core to ms per second
    const double floorPerChange = sum(blinking, 0, 1) * 10 / kBlinksPerSecond;
    std::printf("full screen %s under openbox:\n", size.c_str());
    std::printf("  search, %d s: CPU %% of a core, game %s; game and X %s; the terminal's search %.4f (window/terminal %.2f)\n",
                kSeconds, AgainstFloor(search.cpu[0], ticking.cpu[0], 1e-4, "%.4f").c_str(),
                AgainstFloor(sum(search, 0, 1), sum(ticking, 0, 1), 1e-4, "%.4f").c_str(), search.cpu[2],
                search.cpu[0] / std::max(search.cpu[2], 1e-4));
    std::printf("  answer box, 8 s: CPU %% of a core, game and X %s; one change (a cell) costs ms %s\n",
                AgainstFloor(sum(answer, 0, 1), sum(blinking, 0, 1), 1e-4, "%.3f").c_str(),
                AgainstFloor(perChange, floorPerChange, 1e-3, "%.3f").c_str());
    XCloseDisplay(display);
    return true;
}

// How long the game takes to end from the moment its end comes, whatever
// comes with it, each time on a desktop of its own: the status and the
// milliseconds from the cause to the process's end, five times each.
bool Endings(const std::string& binary) {
    struct Case {
        const char* name;
        bool managed;
        void (*cause)(Desktop&, pid_t);
        int status;
    };
    const Case cases[] = {
        {"SIGTERM and the X server killed at once", false,
         [](Desktop& d, pid_t game) {
             kill(game, SIGTERM);
             d.EndServer(SIGKILL);
         },
         143},
        {"SIGTERM and the window manager killed at once", true,
         [](Desktop& d, pid_t game) {
             kill(game, SIGTERM);
             d.KillManager();
         },
         143},
        {"the X server killed", false, [](Desktop& d, pid_t) { d.EndServer(SIGKILL); }, 129},
        {"the window destroyed (as xdotool windowclose does it)", true,
         [](Desktop&, pid_t game) {
             Display* display = XOpenDisplay(nullptr);
             if (display == nullptr) return;
             XDestroyWindow(display, FindWindow(display, game));
             XCloseDisplay(display);
         },
         129},
    };
    std::printf("endings, the game in a window on 1024x768:\n");
    for (const Case& c : cases) {
        std::vector<double> ms;
        bool right = true;
        for (int run = 0; run < 5; ++run) {
            Desktop desktop(1024, 768, c.managed);
            if (!Open(desktop, "1024x768")) return false;
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr) return false;
            Program game(binary, {"--window", "--mute"});
            const bool came = FirstPicture(display, game) >= 0;
            XCloseDisplay(display);
            if (!came) return false;
            const std::int64_t t0 = NowNs();
            c.cause(desktop, game.pid);
            // Within 10 s, or it is taken for a hang.
            const int process = static_cast<int>(syscall(SYS_pidfd_open, game.pid, 0));
            pollfd p{process, POLLIN, 0};
            const bool ended = process >= 0 && poll(&p, 1, 10'000) == 1;
            if (process >= 0) close(process);
            ms.push_back(static_cast<double>(NowNs() - t0) / 1e6);
            if (!ended) {
                right = false;
                continue;  // the Program ends it
            }
            int status = 0;
            waitpid(game.pid, &status, 0);
            game.pid = -1;
            right = right && WIFEXITED(status) && WEXITSTATUS(status) == c.status;
        }
        std::string list;
        for (const double x : ms) list += (list.empty() ? "" : " ") + std::to_string(static_cast<int>(x + 0.5));
        std::printf("  %s: status %d %s; ms %s; slowest %.1f\n", c.name, c.status, right ? "every time" : "NOT every time",
                    list.c_str(), Percentile(ms, 1.0));
    }
    return true;
}

// A window may be gone between finding it and looking at it.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes
    for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
        if (!lj::test::OnPath(tool)) {
            std::printf("bench_window_idle needs %s (scripts/ensure-deps test installs it)\n", tool);
            return 0;
        }
    }
    XSetErrorHandler(IgnoreErrors);
    const std::string binary = Binary();
    if (!Windowed(binary)) return 1;
    for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}, {3840, 2160}}) {
        if (!FullScreen(binary, w, h)) return 1;
    }
    return Endings(binary) ? 0 : 1;
}
#else
int main() {
    std::puts("bench_window_idle needs libvterm (libvterm-dev)");
    return 0;
}
#endif
