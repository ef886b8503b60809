// The command line, the choice of backend and the exit status.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "console/backends/terminal.h"
#include "console/console.h"
#include "game/game_state.h"
#include "game/program.h"

namespace {

constexpr const char* kUsage =
    "usage: letterjagt [options]\n"
    "  --mono       draw in black and white, as on a monochrome display\n"
    "  --help       show this help\n";

}  // namespace

int main(int argc, char** argv) {
    lj::TerminalOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--mono") {
            options.forceMonochrome = true;
        } else {
            std::fprintf(stderr, "letterjagt: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }

    int status = 0;
    std::string message;
    {
        std::string error;
        std::unique_ptr<lj::Backend> backend = lj::OpenTerminal(options, error);
        if (!backend) {
            std::fprintf(stderr, "letterjagt: %s\n", error.c_str());
            return 2;
        }
        try {
            lj::Console console(*backend);
            lj::GameState state;
            status = lj::RunProgram(console, state);
        } catch (const lj::ProgramEnd& end) {
            status = end.status();
            message = end.what();
        } catch (const std::bad_alloc&) {
            status = 1;
            message = "out of memory (error 242)";
        }
        // The backend is destroyed here: the terminal is given back before
        // anything is printed.
    }
    if (!message.empty()) std::fprintf(stderr, "letterjagt: %s\n", message.c_str());
    return status;
}
