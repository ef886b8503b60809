// The terminal backend: the game in the player's own terminal, through
// ncursesw. Opening it takes over the terminal (alternate screen, raw keys,
// hidden cursor); destroying it gives the terminal back exactly as it was.
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

namespace lj {

struct TerminalOptions {
    bool forceMonochrome = false;
};

// Returns nullptr and sets `error` when there is no usable terminal.
std::unique_ptr<Backend> OpenTerminal(const TerminalOptions& options, std::string& error);

}  // namespace lj
