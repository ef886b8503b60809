// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window backend lives in a module of its own (letterjagt-window.so),
// loaded only when a window is asked for: a game in the terminal never maps
// SDL's video and font libraries, nor waits for them at start-up.
#pragma once

#include <memory>
#include <string>

#include "backends/window/window.h"
#include "console/backend.h"

namespace lj {

// The name of the module's entry point: OpenWindow behind a C name.
inline constexpr const char* kWindowEntry = "letterjagt_open_window";
using WindowEntry = Backend* (*)(const WindowOptions& options, std::string& error);

// Loads the module from beside the program, or else from where it is
// installed (LJ_LIBDIR, lib/games/letterjagt unless configured otherwise),
// and opens the window; nullptr with `error` set when either fails.
std::unique_ptr<Backend> LoadWindow(const WindowOptions& options, std::string& error);

}  // namespace lj
