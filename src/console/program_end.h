// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The ways to end the program at once from anywhere below main(): console
// faults, the real backends' signals, and closing the window throw them.
#pragma once

#include <stdexcept>
#include <string>

namespace lj {

// Thrown to end the program at once: a fault with no trap installed, a
// fault inside the trap, damaged storage, or a signal that ends the game.
// main() restores the terminal, prints the message and exits with `status`.
class ProgramEnd : public std::runtime_error {
public:
    ProgramEnd(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// Thrown by a backend when the player closes the program's window: the
// program ends as after its last menu choice (the tones play out, status 0).
class CloseRequested : public ProgramEnd {
public:
    CloseRequested() : ProgramEnd(0, "") {}
};

}  // namespace lj
