// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The terminal's key sequences, read from terminfo.
#include "backends/terminal/terminal_keys.h"

#include <curses.h>

namespace lj::term {

std::vector<realtime::KeyBinding> TerminfoKeys() {
    return realtime::DescribedKeys([](const char* name) -> const char* {
        const char* s = tigetstr(name);
        // tigetstr answers (char*)-1 for a name that is no string capability.
        return s == reinterpret_cast<char*>(-1) ? nullptr : s;
    });
}

}  // namespace lj::term
