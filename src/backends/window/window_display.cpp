// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The X display connection behind an SDL window.
#include "backends/window/window_display.h"

#include <SDL_syswm.h>

namespace lj::win {

int DisplayFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

}  // namespace lj::win
