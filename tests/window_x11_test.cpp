// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window on a real X server of its own (Xvfb, no window manager): full
// screen asked for without waiting on a manager that never answers, and a
// display that goes away ending the game as a hang-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/window.h"
#include "console/program_end.h"
#include "pty_session.h"

// Last: its macros (None, Bool, Status ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#if defined(__SANITIZE_ADDRESS__)
// libdbus, which SDL's X11 video asks for an input method, keeps a buffer
// of its own to the end of the process: no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace lj {
namespace {

// An X server of our own on a free display, for as long as it lives.
class Xvfb {
public:
    Xvfb() {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The display's number comes back through the pipe once it serves.
            const int fd = dup(ready[1]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string fdText = std::to_string(fd);
            execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~Xvfb() { Kill(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // The display's name; empty when no server could be started.
    const std::string& Name() const { return name_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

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

class WindowX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (server_.Name().empty()) GTEST_SKIP() << "no Xvfb here (scripts/ensure-deps check installs it)";
        setenv("DISPLAY", server_.Name().c_str(), 1);
    }
    Xvfb server_;
};

// F11 in a burst (Alt+Enter alike): the key after them is read at once (SDL's
// own request waits 100 ms for a window manager each time), and the window
// manager is asked once for the state the burst ends in, or not at all.
TEST_F(WindowX11Test, AFullScreenBurstHoldsNothingUpAndAsksOnce) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    std::string error;
    auto backend = WindowBackend::Open(WindowOptions{}, error);
    ASSERT_NE(backend, nullptr) << error;

    // Standing in for the window manager (the window is mapped by now):
    // requests to it come to us.
    Display* manager = XOpenDisplay(server_.Name().c_str());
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
TEST_F(WindowX11Test, ALostDisplayEndsTheGameAsAHangUp) {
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
    server_.Kill();
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: Xlib's exit; 3: not as a hang-up";
}

}  // namespace
}  // namespace lj
