// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The X11 side of the game's window.
#include "backends/window/window_display.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/realtime/realtime_signals.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace lj::win {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// A property of 32-bit items (CARDINAL, WINDOW or ATOM) of `window`;
// empty when it is not set or the window has gone.
std::vector<unsigned long> Longs(Display* display, Window window, Atom property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &items, &after, &value) ==
            Success &&
        value != nullptr) {
        if (actual == type && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(value);
            out.assign(longs, longs + items);
        }
        XFree(value);
    }
    return out;
}

// A message to the window manager about `window`, as the common rules
// (EWMH) have clients send them: to the root window.
void AskManager(Display* display, Window window, const char* what, long a = 0, long b = 0, long c = 0, long d = 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = Intern(display, what);
    e.xclient.format = 32;
    e.xclient.data.l[0] = a;
    e.xclient.data.l[1] = b;
    e.xclient.data.l[2] = c;
    e.xclient.data.l[3] = d;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XFlush(display);
}

bool Supports(Display* display, const char* what) {
    const std::vector<unsigned long> supported =
        Longs(display, DefaultRootWindow(display), Intern(display, "_NET_SUPPORTED"), XA_ATOM);
    return std::find(supported.begin(), supported.end(), Intern(display, what)) != supported.end();
}

std::int64_t MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Requests that fail are passed over; a connection lost ends the
// program (see WatchConnection).
int PassOver(Display*, XErrorEvent*) { return 0; }
int Lost(Display*) { realtime::SignalRelay::EndNow(128 + SIGHUP, "the connection to the display was lost"); }

}  // namespace
#endif

X11Window::X11Window(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
#else
    (void)window;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)

int X11Window::Fd() const { return display_ != nullptr ? ConnectionNumber(display_) : -1; }

bool X11Window::Managed() const {
    if (display_ == nullptr) return false;
    // The manager's own window names itself; a manager that has gone
    // leaves the root's property naming a window that is no more.
    const Atom check = Intern(display_, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<unsigned long> root = Longs(display_, DefaultRootWindow(display_), check, XA_WINDOW);
    if (root.size() != 1) return false;
    const std::vector<unsigned long> self = Longs(display_, root[0], check, XA_WINDOW);
    return self.size() == 1 && self[0] == root[0];
}

std::optional<vga::Frame> X11Window::FrameToCome(int ms) const {
    if (!Managed() || !Supports(display_, "_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
    const Atom extents = Intern(display_, "_NET_FRAME_EXTENTS");
    AskManager(display_, window_, "_NET_REQUEST_FRAME_EXTENTS");
    // The manager sets the property in answer. Each look asks the server,
    // so a change it made before is seen; a change after it comes as an
    // event, which either wakes the poll or is among the events Xlib read
    // with the answer (they stay queued for SDL).
    const std::int64_t end = MonotonicMs() + ms;
    int queued = XEventsQueued(display_, QueuedAfterReading);
    for (;;) {
        const std::vector<unsigned long> frame = Longs(display_, window_, extents, XA_CARDINAL);
        if (frame.size() == 4) {
            return vga::Frame{static_cast<int>(frame[0]), static_cast<int>(frame[1]), static_cast<int>(frame[2]),
                              static_cast<int>(frame[3])};
        }
        const int now = XEventsQueued(display_, QueuedAfterReading);
        if (now != queued) {
            queued = now;
            continue;
        }
        const std::int64_t left = end - MonotonicMs();
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
    }
}

bool X11Window::Place(int x, int y, int w, int h) const {
    if (display_ == nullptr || w <= 0 || h <= 0) return false;
    XMoveResizeWindow(display_, window_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(display_);
    return true;
}

bool X11Window::Show() const {
    if (display_ == nullptr) return false;
    XMapRaised(display_, window_);
    // Without a manager nothing gives the window the keyboard (SDL's own
    // call does this too); mapped at once, it can take it.
    if (!Managed()) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XFlush(display_);
    return true;
}

bool X11Window::Hide() const {
    if (display_ == nullptr) return false;
    XWithdrawWindow(display_, window_, DefaultScreen(display_));
    XFlush(display_);
    return true;
}

bool X11Window::SetMinimumSize(int w, int h) const {
    if (display_ == nullptr) return false;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return true;  // the manager keeps the old hint
    long supplied = 0;
    XGetWMNormalHints(display_, window_, hints, &supplied);
    hints->min_width = w;
    hints->min_height = h;
    hints->flags |= PMinSize;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
    XFlush(display_);
    return true;
}

bool X11Window::AskFullscreen(bool full) const {
    if (display_ == nullptr) return false;
    // _NET_WM_STATE_ADD or _REMOVE, from an ordinary application (1).
    AskManager(display_, window_, "_NET_WM_STATE", full ? 1 : 0, static_cast<long>(Intern(display_, "_NET_WM_STATE_FULLSCREEN")),
               0, 1);
    return true;
}

std::optional<vga::Box> X11Window::Geometry() const {
    if (display_ == nullptr) return std::nullopt;
    XWindowAttributes a{};
    Window child = 0;
    int x = 0;
    int y = 0;
    if (XGetWindowAttributes(display_, window_, &a) == 0 ||
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return vga::Box{x, y, a.width, a.height};
}

bool X11Window::Destroyed(const SDL_Event& event) const {
    if (display_ == nullptr || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& e = event.syswm.msg->msg.x11.event;
    return e.type == DestroyNotify && e.xdestroywindow.window == window_;
}

class X11Window::Watch {
public:
    Watch() {
        previousIo_ = XSetIOErrorHandler(Lost);
        previousError_ = XSetErrorHandler(PassOver);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    ~Watch() {
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        XSetErrorHandler(previousError_);
        XSetIOErrorHandler(previousIo_);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    XIOErrorHandler previousIo_ = nullptr;
    XErrorHandler previousError_ = nullptr;
};

std::unique_ptr<X11Window::Watch, X11Window::WatchEnd> X11Window::WatchConnection() const {
    if (display_ == nullptr) return nullptr;
    return std::unique_ptr<Watch, WatchEnd>(std::make_unique<Watch>().release());
}

void X11Window::WatchEnd::operator()(Watch* watch) const { delete watch; }

#else

int X11Window::Fd() const { return -1; }
bool X11Window::Managed() const { return false; }
std::optional<vga::Frame> X11Window::FrameToCome(int) const { return std::nullopt; }
bool X11Window::Place(int, int, int, int) const { return false; }
bool X11Window::Show() const { return false; }
bool X11Window::Hide() const { return false; }
bool X11Window::SetMinimumSize(int, int) const { return false; }
bool X11Window::AskFullscreen(bool) const { return false; }
std::optional<vga::Box> X11Window::Geometry() const { return std::nullopt; }
bool X11Window::Destroyed(const SDL_Event&) const { return false; }
class X11Window::Watch {};
std::unique_ptr<X11Window::Watch, X11Window::WatchEnd> X11Window::WatchConnection() const { return nullptr; }
void X11Window::WatchEnd::operator()(Watch* watch) const { delete watch; }

#endif

}  // namespace lj::win
