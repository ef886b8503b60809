// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window: the time from exec to its first picture (with the machine's
// own audio, as a player starts it), and what the main menu and the search
// cost while the player thinks (CPU in nanoseconds from the scheduler, and
// wake-ups), each beside a bare SDL program started and measured the same
// way: one that shows one picture and waits, and for the search one that
// wakes 18.2 times a second. Needs a display: DISPLAY, or else an Xvfb of
// its own. The window's keys come from xdotool.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"

namespace {

using namespace lj::bench;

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

// The keys, as typed into the window called `title`.
bool Type(const std::string& title, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        const std::string command = "xdotool search --sync --name '^" + title + "$' windowfocus --sync key " + k;
        if (std::system(command.c_str()) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return true;
}

// CPU and wake-ups of the game and its floor over the same `seconds`.
void Compare(const char* what, pid_t game, pid_t floor, int seconds) {
    const long long g0 = CpuNs(game);
    const long long f0 = CpuNs(floor);
    const long long gw0 = ContextSwitches(game);
    const long long fw0 = ContextSwitches(floor);
    const std::int64_t t0 = NowNs();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double s = static_cast<double>(NowNs() - t0) / 1e9;
    const auto share = [&](long long ns) { return 100.0 * static_cast<double>(ns) / 1e9 / s; };
    const auto rate = [&](long long n) { return static_cast<double>(n) / s; };
    std::printf("window, %s, %.0f s: CPU %% of a core %s; wake-ups/s %s\n", what, s,
                AgainstFloor(share(CpuNs(game) - g0), share(CpuNs(floor) - f0), 1e-4, "%.4f").c_str(),
                AgainstFloor(rate(ContextSwitches(game) - gw0), rate(ContextSwitches(floor) - fw0), 0.1, "%.1f").c_str());
}

// An Xvfb of our own, when there is no display: its number comes back on a
// pipe (-displayfd), so no number is guessed.
pid_t StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return -1;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

// A window may be gone between finding it and looking at it.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main() {
    pid_t xvfb = 0;
    if (const char* d = std::getenv("DISPLAY"); d == nullptr || *d == '\0') {
        xvfb = StartXvfb();
        if (xvfb <= 0) {
            std::puts("bench_window_idle needs a display: DISPLAY, or Xvfb (xvfb) to start one");
            return 0;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::puts("bench_window_idle: the display cannot be opened");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const std::string binary = Binary();

    // The first picture, alternately of the game and of the floor.
    std::vector<double> game;
    std::vector<double> floor;
    for (int i = 0; i < 7; ++i) {
        {
            const Program p(binary, {"--window"});
            game.push_back(FirstPicture(display, p));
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
    std::printf("window, exec to its first picture (the default audio), 7 starts: ms %s; median %s; slowest %s\n",
                list(game).c_str(), AgainstFloor(Percentile(game, 0.5), Percentile(floor, 0.5), 0.01, "%.1f").c_str(),
                AgainstFloor(Percentile(game, 1.0), Percentile(floor, 1.0), 0.01, "%.1f").c_str());
    std::printf("floor: a bare SDL window, exec to its first picture: ms %s\n", list(floor).c_str());

    // The menu and the search, muted (the floor makes no sound either).
    {
        // The floor first: the game's window, opened after it, is on top.
        const Program waiting(LJ_FLOOR_WINDOW, {});
        const bool floorCame = FirstPicture(display, waiting) >= 0;
        const Program window(binary, {"--window", "--mute"});
        if (!floorCame || FirstPicture(display, window) < 0) {
            std::puts("bench_window_idle: no window came");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Compare("main menu", window.pid, waiting.pid, 20);

        const Program ticking(LJ_FLOOR_WINDOW, {"ticks"});
        if (!Type("LETTERJAGT", {"1", "1", "6"})) {
            std::puts("bench_window_idle: no keys for the window (xdotool)");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Compare("search at level 6", window.pid, ticking.pid, 20);
    }
    XCloseDisplay(display);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
#else
int main() {
    std::puts("bench_window_idle needs libvterm (libvterm-dev)");
    return 0;
}
#endif
