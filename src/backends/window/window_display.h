// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window system's connection, kept apart because its headers define
// names (None, Status, Bool ...) that clash with ordinary code.
#pragma once

#include <SDL.h>

namespace lj::win {

// The file descriptor of the X display connection that `window` is on,
// readable when events arrive; -1 on any other window system.
int DisplayFd(SDL_Window* window);

}  // namespace lj::win
