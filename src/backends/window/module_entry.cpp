// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The entry point of the window module (see module_loader.h).
#include "backends/window/module_loader.h"

extern "C" lj::Backend* letterjagt_open_window(const lj::WindowOptions& options, std::string& error) {
    return lj::OpenWindow(options, error).release();
}
