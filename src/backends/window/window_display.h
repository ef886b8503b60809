// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The X11 side of the game's SDL window, for what SDL leaves undone there
// or does with a wait: asking the window manager, placing, showing and
// hiding the window without waiting for its answer, and ending the game
// in order when the display or the window goes. Kept apart because Xlib's
// headers define names (None, Status, Bool ...) that clash with ordinary
// code. On any other window system each call does nothing and says so.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "render/scaling.h"

struct _XDisplay;  // Xlib's Display

namespace lj::win {

class X11Window {
public:
    explicit X11Window(SDL_Window* window);

    bool OnX11() const { return display_ != nullptr; }
    // The display connection's file descriptor, readable when events
    // arrive; -1 off X11.
    int Fd() const;

    // A window manager that follows the desktops' common rules (EWMH)
    // manages the screen now.
    bool Managed() const;
    // The frame and title bar the window manager will put around the
    // window, asked before it is shown (within `ms` milliseconds); nothing
    // when there is no manager or it does not say.
    std::optional<vga::Frame> FrameToCome(int ms) const;

    // Places the window with its frame at `x`, `y` on the desktop, the
    // window itself `w` x `h`; shows it, raised; hides it: each at once,
    // without waiting for the window manager (SDL's own calls wait for its
    // answer, for ever when the display dies meanwhile). False off X11.
    bool Place(int x, int y, int w, int h) const;
    bool Show() const;
    bool Hide() const;
    // The smallest size the window manager lets the player give the
    // window. SDL's call resizes the window to what SDL last heard of it,
    // which undoes a size the manager is changing (as when full screen ends).
    bool SetMinimumSize(int w, int h) const;
    // Asks the window manager to show the window over the whole screen, or
    // not, and returns at once; the manager's answer arrives as events like
    // any other change.
    bool AskFullscreen(bool full) const;
    // The window's place and size on the desktop, without its frame.
    std::optional<vga::Box> Geometry() const;

    // True for the event (SDL_SYSWMEVENT, see Watch) that tells that the
    // window has been destroyed by someone else.
    bool Destroyed(const SDL_Event& event) const;

    // From now on the display's failures do not end the program the way
    // Xlib does it (a message and exit(1)), and SDL hands on the window
    // system's events. A request that fails (on a window someone else
    // destroyed, say) is no fault of the game's and is passed over. A lost
    // connection (SDL's or any other) ends the program at once, with the
    // status of what ended it first (realtime::SignalRelay::EndNow, else
    // 129 as for a hang-up): Xlib cannot go on without its connection, and
    // its waits for an event, deep in SDL, would go round for ever. For as
    // long as the returned watch lives, which must be until SDL's video
    // has ended; none off X11.
    class Watch;
    struct WatchEnd {
        void operator()(Watch* watch) const;
    };
    std::unique_ptr<Watch, WatchEnd> WatchConnection() const;

private:
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;  // Xlib's Window
};

}  // namespace lj::win
