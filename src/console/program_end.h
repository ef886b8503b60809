// The way to end the program at once from anywhere below main(): console
// faults and the real backends' signals and window close throw it.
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

}  // namespace lj
