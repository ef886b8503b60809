// Placeholder until the terminal backend lands.
#include "console/backends/terminal.h"

namespace lj {

std::unique_ptr<Backend> OpenTerminal(const TerminalOptions& options, std::string& error) {
    (void)options;
    error = "the terminal backend is not built yet";
    return nullptr;
}

}  // namespace lj
