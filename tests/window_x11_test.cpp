// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window on a real X server (Xvfb) with a window manager (openbox) that
// puts a frame and a title bar around it: the first size fits the desktop
// with them, and full screen fills the display, a laptop's or a 4K one's,
// with the title screen's picture as the scaling rule shows it. Without a
// manager: full screen asked for without waiting on one that never
// answers, and a display that goes away ending the game as a hang-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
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
#include <X11/Xlib.h>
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
// picture lies where `placed` says.
template <typename Placed>
bool Settles(WindowBackend& window, Placed placed) {
    for (int tick = 0; tick < 90 && !placed(window.PictureBox()); ++tick) window.WaitUntil(window.Now() + kSubTicksPerTick);
    return placed(window.PictureBox());
}

SDL_Event KeyDown(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    return e;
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
        if (roomFor1x) {
            EXPECT_TRUE(Settles(*window, [](Box b) { return b.x == 0 && b.y == 0; })) << "the picture fills the window";
        }
        const Box framed = window->FramedBox();
        const Box inside = window->PictureBox();
        EXPECT_GT(framed.h, inside.h) << "a title bar";
        if (roomFor1x) {
            EXPECT_TRUE(framed.x >= usable.x && framed.y >= usable.y && framed.x + framed.w <= usable.x + usable.w &&
                        framed.y + framed.h <= usable.y + usable.h)
                << framed.x << "," << framed.y << " " << framed.w << "x" << framed.h;
            EXPECT_TRUE(framed.w == usable.w || framed.h == usable.h || inside.h % vga::kHeight == 0)
                << framed.w << "x" << framed.h << " on " << usable.w << "x" << usable.h;
        }

        window->Present(title);
        SDL_Event f11 = KeyDown(SDLK_F11);
        SDL_PushEvent(&f11);
        ASSERT_TRUE(Settles(*window, [&c](Box b) { return b == c.full; }))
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

// The top-level window called `name`.
Window WindowNamed(Display* display, const std::string& name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            if (name == title) found = children[i];
            XFree(title);
        }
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
    // requests to it come to us.
    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(manager, nullptr);
    XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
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

// The X server goes away under the running game: it ends as a hang-up
// does (129), with one line that says why, and neither then nor while the
// window is given back through Xlib's exit(1). In a child: that exit
// would end the test.
TEST(WindowOnX11, ALostDisplayEndsTheGameAsAHangUp) {
    Desktop desktop(1024, 768, false);
    if (!desktop.missing.empty()) GTEST_SKIP() << desktop.missing;
    ASSERT_EQ(desktop.error, "");
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        alarm(10);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        std::string error;
        auto backend = WindowBackend::Open(WindowOptions{}, error);
        if (!backend) _exit(2);
        if (write(ready[1], "r", 1) != 1) _exit(2);
        bool hungUp = false;
        try {
            for (;;) backend->WaitUntil(kNoDeadline);
        } catch (const ProgramEnd& end) {
            hungUp = end.status() == 128 + SIGHUP && std::string(end.what()) == "the connection to the display was lost";
        }
        backend.reset();
        _exit(hungUp ? 0 : 3);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "no window";
    close(ready[0]);
    desktop.EndServer();
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: Xlib's exit; 3: not as a hang-up";
}

}  // namespace
}  // namespace lj
