// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window system's connection, kept apart because its headers define
// names (None, Status, Bool ...) that clash with ordinary code.
#pragma once

#include <SDL.h>

struct _XDisplay;  // Xlib's Display

namespace lj::win {

// The file descriptor of the X display connection that `window` is on,
// readable when events arrive; -1 on any other window system.
int DisplayFd(SDL_Window* window);

// Asks the window manager to show `window` over the whole screen, or not,
// and returns at once. SDL's own request then waits up to 100 ms for the
// window to change, in vain where no manager answers. False on any window
// system but X11, where SDL's request serves.
bool AskFullscreen(SDL_Window* window, bool full);

// While it lives, a lost connection to the X display that `window` is on
// no longer ends the program on the spot (Xlib's own answer: a message and
// exit(1)); Lost() says that it happened, and every later call on the
// connection returns at once. Nothing on other window systems.
class ConnectionWatch {
public:
    explicit ConnectionWatch(SDL_Window* window);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    bool Lost() const { return lost_; }

private:
    static int Quietly(_XDisplay* display);
    static void Losing(_XDisplay* display, void* self);
    static void LosingUnwatched(_XDisplay* display, void* nobody);

    _XDisplay* display_ = nullptr;
    bool lost_ = false;
};

}  // namespace lj::win
