// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The X display connection behind an SDL window.
#include "backends/window/window_display.h"

#include <SDL_syswm.h>

namespace lj::win {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display and window behind `window`, when it is on X11.
bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}
#endif

}  // namespace

int DisplayFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (X11Of(window, display, xwindow)) return ConnectionNumber(display);
#else
    (void)window;
#endif
    return -1;
}

bool AskFullscreen(SDL_Window* window, bool full) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) return false;
    // The request the window managers agree on (EWMH), as SDL sends it;
    // the manager's answer arrives as events like any other change.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xwindow;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = full ? 1 : 0;  // _NET_WM_STATE_ADD, _REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // from an ordinary application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XFlush(display);
    return true;
#else
    (void)window;
    (void)full;
    return false;
#endif
}

ConnectionWatch::ConnectionWatch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) return;
    display_ = display;
    // Xlib calls the handler of every connection, then the exit handler of
    // the one that was lost; neither returns unless replaced. The first
    // stays for good: the connection is closed after the watch has gone.
    XSetIOErrorHandler(&ConnectionWatch::Quietly);
    XSetIOErrorExitHandler(display, &ConnectionWatch::Losing, this);
#else
    (void)window;
#endif
}

ConnectionWatch::~ConnectionWatch() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_ == nullptr) return;
    // The connection may still fail while it is closed: that is no news,
    // and ending the program then with exit(1) would be.
    XSetIOErrorExitHandler(display_, &ConnectionWatch::LosingUnwatched, nullptr);
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
int ConnectionWatch::Quietly(_XDisplay*) { return 0; }

void ConnectionWatch::Losing(_XDisplay* display, void* self) {
    static_cast<ConnectionWatch*>(self)->lost_ = true;
    // Xlib locks the connection for the exit it expects; the program goes
    // on to end in order, and uses the connection on the way.
    XUnlockDisplay(display);
}

void ConnectionWatch::LosingUnwatched(_XDisplay* display, void*) { XUnlockDisplay(display); }
#endif

}  // namespace lj::win
