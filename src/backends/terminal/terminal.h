// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The terminal backend: the game in the player's own terminal, through
// ncursesw. Opening it takes over the terminal (alternate screen, raw keys,
// hidden cursor, standard error moved away from the screen); destroying it
// gives the terminal back exactly as it was.
//
// It draws the 80x25 cells centred in a larger terminal; in a smaller one it
// shows a notice instead and holds the clock still until the terminal is
// large enough again. Blinking cells blink at the PC's rate, done here, or
// stand still on a bright background. Keys arrive as the PC's keys (see
// key_decoder.h). Ctrl+C, SIGTERM and SIGHUP end the program (ProgramEnd
// with status 130, 143 or 129, thrown from a wait or a key read); Ctrl+Z
// suspends it with the terminal restored.
#pragma once

#include <memory>
#include <string>

#include "console/attributes.h"
#include "console/backend.h"

namespace lj {

struct TerminalOptions {
    // Draw in monochrome attributes even on a colour terminal.
    bool forceMonochrome = false;
    // Blinking cells blink, or show steadily on a bright background.
    BlinkBit blinkBit = BlinkBit::Blinks;
};

// Returns nullptr and sets `error` when there is no usable terminal.
std::unique_ptr<Backend> OpenTerminal(const TerminalOptions& options, std::string& error);

}  // namespace lj
