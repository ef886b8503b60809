// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window on a real X server (Xvfb) with a window manager (openbox) that
// puts a frame and a title bar around it: the first size fits the desktop
// with them, and full screen fills the display, a laptop's or a 4K one's,
// with the title screen's picture as the scaling rule shows it; full
// screen and back keeps the window's place and size, with a manager and
// without one. Without a manager: full screen asked for without waiting on
// one that never answers. The real game in a window ends at once, with the
// status of its cause, whatever comes with its end.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/window/window.h"
#include "console/console.h"
#include "console/program_end.h"
#include "game/program.h"
#include "picture_check.h"
#include "pty_session.h"
#include "render/scaling.h"
#include "screens_shown.h"
#include "state/game_state.h"
#include "support.h"
#include "x_desktop.h"

// Last: its macros (None, Bool, Status ...) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace lj {
namespace {

using vga::Aspect;
using vga::Box;

using test::Desktop;

// The title screen, as the game shows it.
ScreenImage TitleScreen() {
    HeadlessBackend backend;
    ScreenImage menu;
    backend.When(test::kMainMenu, [&] {
        menu = backend.Presented();
        return std::string("9");
    });
    Console console(backend);
    GameState state;
    RunProgram(console, state);
    return menu;
}

// Waits (on the window's real clock, a tick at a time, for at most about
// five seconds) until the window system has done what was asked and the
// window is as `placed` says.
template <typename Placed>
bool Settles(WindowBackend& window, Placed placed) {
    for (int tick = 0; tick < 90 && !placed(window); ++tick) window.WaitUntil(window.Now() + kSubTicksPerTick);
    return placed(window);
}

// The window called `name`: a child of the root, or of a window
// manager's frame below it.
Window WindowNamed(Display* display, const std::string& name, Window in = 0, int depth = 0) {
    if (in == 0) in = DefaultRootWindow(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, in, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        // The name as it is stored, whatever its type: SDL writes it as
        // UTF8_STRING under a UTF-8 locale, which XFetchName does not read.
        XTextProperty title{};
        if (XGetWMName(display, children[i], &title) != 0 && title.value != nullptr) {
            if (name == std::string(reinterpret_cast<const char*>(title.value), title.nitems)) found = children[i];
            XFree(title.value);
        }
        if (found == 0 && depth < 2) found = WindowNamed(display, name, children[i], depth + 1);
    }
    XFree(children);
    return found;
}

// A key pressed and let go in `window`, as the server hands it on, at
// `time` (ms): a release and a press within 2 ms would be a held key.
void Press(Display* display, Window window, KeySym key, Time& time) {
    XEvent e{};
    e.xkey.time = time += 10;
    e.xkey.type = KeyPress;
    e.xkey.display = display;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(display);
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(display, key);
    XSendEvent(display, window, True, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    e.xkey.time = time += 10;
    XSendEvent(display, window, True, KeyReleaseMask, &e);
}

TEST(WindowOnX11, FirstSizeInTheFrameAndFullScreenAtEveryDisplaySize) {
    const ScreenImage title = TitleScreen();
    const vga::Picture picture = vga::Render(title, test::DebianFont(), vga::Phase{});
    struct Case {
        int w, h;
        Aspect aspect;
        Box full;  // the picture in full screen
        bool blended;
    };
    const Case cases[] = {
        {1366, 768, Aspect::PixelExact, {0, 4, 1366, 759}, true},
        {1366, 768, Aspect::FourThirds, {171, 0, 1024, 768}, true},
        {3840, 2160, Aspect::PixelExact, {0, 13, 3840, 2133}, true},
        {3840, 2160, Aspect::FourThirds, {480, 0, 2880, 2160}, true},
        {1440, 900, Aspect::PixelExact, {0, 50, 1440, 800}, false},
        {640, 480, Aspect::PixelExact, {0, 62, 640, 356}, true},  // below 1x: averaged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.aspect == Aspect::PixelExact ? "" : " 4:3"));
        const Desktop desktop(c.w, c.h);
        if (!desktop.missing.empty()) GTEST_SKIP() << desktop.missing;
        ASSERT_EQ(desktop.error, "");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        std::string error;
        const auto window = WindowBackend::Open(WindowOptions{.aspect = c.aspect, .clock = {}}, error);
        ASSERT_NE(window, nullptr) << error;
        window->Present(title);

        // The first window and its frame lie on the desktop, the picture
        // filling the window, and as large as that allows.
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        const vga::Size smallest = vga::SmallestSize(c.aspect);
        const bool roomFor1x = usable.w >= smallest.w + 20 && usable.h >= smallest.h + 60;
        EXPECT_TRUE(Settles(*window, [](const WindowBackend& w) { return w.FramedBox().h > w.PictureBox().h; })) << "a title bar";
        const auto onTheDesktop = [&usable](Box framed) {
            return framed.x >= usable.x && framed.y >= usable.y && framed.x + framed.w <= usable.x + usable.w &&
                   framed.y + framed.h <= usable.y + usable.h;
        };
        if (roomFor1x) {
            EXPECT_TRUE(Settles(*window, [&](const WindowBackend& w) {
                const Box b = w.PictureBox();
                return b.x == 0 && b.y == 0 && onTheDesktop(w.FramedBox());
            })) << "the picture fills the window";
        }
        const Box framed = window->FramedBox();
        const Box inside = window->PictureBox();
        if (roomFor1x) {
            EXPECT_TRUE(onTheDesktop(framed)) << framed.x << "," << framed.y << " " << framed.w << "x" << framed.h;
            EXPECT_TRUE(framed.w == usable.w || framed.h == usable.h || inside.h % vga::kHeight == 0)
                << framed.w << "x" << framed.h << " on " << usable.w << "x" << usable.h;
        }

        // F11 as a player presses it: through the X server.
        Display* player = XOpenDisplay(nullptr);
        ASSERT_NE(player, nullptr);
        Time time = 0;
        Press(player, WindowNamed(player, "LETTERJAGT"), XK_F11, time);
        XSync(player, False);
        XCloseDisplay(player);
        ASSERT_TRUE(Settles(*window, [&c](const WindowBackend& w) { return w.PictureBox() == c.full; }))
            << "in full screen the picture lies at " << window->PictureBox().x << "," << window->PictureBox().y << " "
            << window->PictureBox().w << "x" << window->PictureBox().h;
        EXPECT_TRUE(window->Fullscreen());
        int w = 0;
        int h = 0;
        const vga::Picture shown = window->Shown(w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        const test::Faithfulness f = test::ShownFaithfully(picture, shown, w, h, c.full);
        EXPECT_EQ(f.fault, "");
        EXPECT_EQ(f.blended > 0, c.blended) << f.blended << " pixels blended";
    }
}

// F11 in a burst (Alt+Enter alike): the key after them is read at once (SDL's
// own request waits 100 ms for a window manager each time), and the window
// manager is asked once for the state the burst ends in, or not at all.
TEST(WindowOnX11, AFullScreenBurstHoldsNothingUpAndAsksOnce) {
    const Desktop desktop(1024, 768, false);
    if (!desktop.missing.empty()) GTEST_SKIP() << desktop.missing;
    ASSERT_EQ(desktop.error, "");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    std::string error;
    auto backend = WindowBackend::Open(WindowOptions{}, error);
    ASSERT_NE(backend, nullptr) << error;

    // Standing in for the window manager (the window is mapped by now):
    // requests to it come to us, and we say so as managers do.
    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(manager, nullptr);
    XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
    const Window check = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(manager, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Window w : {DefaultRootWindow(manager), check}) {
        XChangeProperty(manager, w, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    }
    XSync(manager, False);
    const Window game = WindowNamed(manager, "LETTERJAGT");
    ASSERT_NE(game, 0u);
    const Atom state = XInternAtom(manager, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(manager, "_NET_WM_STATE_FULLSCREEN", False);
    // The full-screen requests that have come: +1 to fill the screen, -1
    // to leave it.
    const auto requests = [&] {
        std::vector<int> out;
        // Two round trips: the server has dealt with what the game sent
        // before, whichever of the two clients it served first.
        XSync(manager, False);
        XSync(manager, False);
        while (XPending(manager) > 0) {
            XEvent e;
            XNextEvent(manager, &e);
            if (e.type == ClientMessage && e.xclient.message_type == state &&
                static_cast<Atom>(e.xclient.data.l[1]) == fullscreen)
                out.push_back(e.xclient.data.l[0] == 1 ? 1 : -1);
        }
        return out;
    };

    struct Case {
        int presses;
        std::vector<int> asked;
        bool fullscreen;
    };
    Time time = 0;
    const Case cases[] = {{41, {1}, true}, {40, {}, true}, {1, {-1}, false}, {200, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.presses) + " presses");
        for (int i = 0; i < c.presses; ++i) Press(manager, game, XK_F11, time);
        Press(manager, game, XK_2, time);
        XSync(manager, False);
        // Everything sent has come once the 2 has.
        const std::int64_t start = e2e::NowNs();
        std::vector<std::string> keys;
        while (keys.empty() && e2e::NowNs() - start < 30'000'000'000) {
            backend->WaitUntil(kNoDeadline);
            backend->ReadKeys(keys);
        }
        const std::int64_t took = e2e::NowNs() - start;
        EXPECT_EQ(keys, std::vector<std::string>{"2"});
        EXPECT_LT(took, 1'000'000'000) << "the key after the burst waited " << took / 1'000'000 << " ms";
        EXPECT_EQ(backend->Fullscreen(), c.fullscreen);
        EXPECT_EQ(requests(), c.asked);
    }
    XCloseDisplay(manager);
}

// The window's place and size on the desktop, without its frame.
Box Geometry(Display* display, Window window) {
    XWindowAttributes a{};
    Window child = 0;
    Box b;
    if (XGetWindowAttributes(display, window, &a) == 0 ||
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &b.x, &b.y, &child) == 0)
        return {};
    return {b.x, b.y, a.width, a.height};
}

std::string Shown(Box b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h);
}

// Full screen and back gives the window its place and size again, with a
// window manager (which keeps them) and without one (the game does).
TEST(WindowOnX11, FullScreenOnAndOffKeepsThePlaceAndSize) {
    for (const bool managed : {true, false}) {
        SCOPED_TRACE(managed ? "openbox" : "no window manager");
        const Desktop desktop(1366, 768, managed);
        if (!desktop.missing.empty()) GTEST_SKIP() << desktop.missing;
        ASSERT_EQ(desktop.error, "");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        std::string error;
        const auto window = WindowBackend::Open(WindowOptions{}, error);
        ASSERT_NE(window, nullptr) << error;
        Display* player = XOpenDisplay(nullptr);
        ASSERT_NE(player, nullptr);
        const Window game = WindowNamed(player, "LETTERJAGT");
        ASSERT_NE(game, 0u);
        // Where the window lies once it is on the desktop (with its frame).
        ASSERT_TRUE(Settles(*window, [&](const WindowBackend&) { return Geometry(player, game).y >= (managed ? 20 : 1); }))
            << Shown(Geometry(player, game));
        const Box before = Geometry(player, game);
        Time time = 0;
        for (const Box expected : {Box{0, 0, 1366, 768}, before}) {
            Press(player, game, XK_F11, time);
            XSync(player, False);
            EXPECT_TRUE(Settles(*window, [&](const WindowBackend&) { return Geometry(player, game) == expected; }))
                << Shown(Geometry(player, game)) << " instead of " << Shown(expected);
        }
        XCloseDisplay(player);
    }
}

// The real game in a window, its standard error read back.
class WindowedGame {
public:
    WindowedGame() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::string binary = LJ_BINARY;
        std::string window = "--window";
        std::string mute = "--mute";
        char* argv[] = {binary.data(), window.data(), mute.data(), nullptr};
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        stderr_ = fds[0];
    }
    ~WindowedGame() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) close(stderr_);
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    pid_t Pid() const { return pid_; }

    struct End {
        int status = -1;  // -1: it did not end within 10 s; 1000 + n: killed by signal n
        double cpuSeconds = 0;
        std::string errors;  // what it wrote on standard error
    };
    End Ended() {
        End end;
        const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        pollfd p{process, POLLIN, 0};
        const bool gone = process >= 0 && poll(&p, 1, 10'000) == 1;
        if (process >= 0) close(process);
        if (!gone) return end;
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, 0, &usage) != pid_) return end;
        pid_ = -1;
        end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        end.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        char buffer[512];
        for (ssize_t n; (n = read(stderr_, buffer, sizeof buffer)) > 0;) end.errors.append(buffer, static_cast<std::size_t>(n));
        return end;
    }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
};

// Waits (up to 10 s) for a window to be mapped on the display: the game's
// own, or the frame a window manager puts around it. `display` listens on
// the root window from before the game started.
bool WindowMapped(Display* display) {
    for (int left = 10'000; left > 0;) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify) return true;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        const std::int64_t start = e2e::NowNs();
        if (poll(&p, 1, left) <= 0) return false;
        left -= static_cast<int>((e2e::NowNs() - start) / 1'000'000);
    }
    return false;
}

// However the game's end comes, and whatever comes with it (the end of a
// session: SIGTERM and the X server going together, the window manager
// gone too; a window that another program destroys; the display alone),
// the game ends at once, with the status of what came first (143 for the
// signal, 129 for the display or the window) and without going round on
// the dead connection. Twenty times for the signal and the display at once.
TEST(WindowOnX11, EveryEndIsPromptWhateverComesWithIt) {
    struct Case {
        const char* name;
        bool managed;
        int times;
        std::function<void(Desktop&, pid_t)> end;
        int status;
        const char* message;
    };
    const auto terminated = [](bool withServer, bool withManager) {
        return [withServer, withManager](Desktop& desktop, pid_t game) {
            kill(game, SIGTERM);
            if (withManager) desktop.KillManager();
            if (withServer) desktop.EndServer(SIGKILL);
        };
    };
    const Case cases[] = {
        {"SIGTERM and the X server killed", false, 20, terminated(true, false), 143, ""},
        {"SIGTERM, the window manager and the X server killed", true, 2, terminated(true, true), 143, ""},
        {"SIGTERM and the window manager killed", true, 2, terminated(false, true), 143, ""},
        {"the X server killed", false, 2, [](Desktop& d, pid_t) { d.EndServer(SIGKILL); }, 129,
         "letterjagt: the connection to the display was lost\n"},
        {"the window destroyed", true, 2,
         [](Desktop&, pid_t) {
             // As `xdotool windowclose` does it.
             Display* display = XOpenDisplay(nullptr);
             XDestroyWindow(display, WindowNamed(display, "LETTERJAGT"));
             XCloseDisplay(display);
         },
         129, "letterjagt: the game's window was destroyed\n"},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < c.times; ++run) {
            SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run + 1));
            Desktop desktop(640, 480, c.managed);
            if (!desktop.missing.empty()) GTEST_SKIP() << desktop.missing;
            ASSERT_EQ(desktop.error, "");
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
            XSync(display, False);
            WindowedGame game;
            const bool mapped = WindowMapped(display);
            XCloseDisplay(display);  // before the display may go
            ASSERT_TRUE(mapped) << "no window";
            c.end(desktop, game.Pid());
            const WindowedGame::End end = game.Ended();
            ASSERT_EQ(end.status, c.status) << end.errors;
            EXPECT_EQ(end.errors, c.message);
            EXPECT_LT(end.cpuSeconds, 1.0) << "it went round";
        }
    }
}

}  // namespace
}  // namespace lj
