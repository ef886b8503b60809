// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The command line, the choice of backend and the exit status.
//
// Exit status: 0 after choice 9; 2 for a bad command line or word file, when standard
// input or output is not a terminal, or (--window) when no window can be
// opened or its font cannot be read; 128 + the signal for Ctrl+C (130),
// SIGTERM (143) and SIGHUP (129); 0 too when the player closes the window
// (the program ends as after choice 9); 1 or 3 when the program had to
// end at once (damaged storage, a fault before or inside the error trap),
// with a message on standard error once the terminal is given back.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/terminal.h"
#include "backends/window/module_loader.h"
#include "game/program.h"
#include "sound/sound_backend.h"
#include "word_file_read.h"

namespace {

constexpr const char* kUsage =
    "usage: letterjagt [options]\n"
    "  --window     play in a window of its own instead of this terminal\n"
    "  --aspect     show the window's picture at 4:3, as on the monitors of the time\n"
    "  --mono       draw in black and white, as on a monochrome display\n"
    "  --mute       play no sound\n"
    "  --volume N   loudness of the sound, 0 (none) to 100 (default 40)\n"
    "  --woorden FILE, --words FILE\n"
    "               play with the words of FILE instead of the built-in ones:\n"
    "               one word a line, 9 to 12 letters, UTF-8; '-' (standard input)\n"
    "               is not offered, as standard input is the keyboard\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

struct Options {
    lj::TerminalOptions terminal;
    lj::WindowOptions window;
    bool inWindow = false;
    lj::SoundOptions sound;
    std::string wordFile;
};

// Reads the command line into `options`; returns false (after printing
// why) when the program should stop with `status`.
bool ParseArguments(int argc, char** argv, Options& options, int& status) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            status = 0;
            return false;
        }
        if (arg == "--version") {
            std::fputs("letterjagt " LJ_VERSION "\n", stdout);
            status = 0;
            return false;
        }
        if (arg == "--mono") {
            options.terminal.forceMonochrome = true;
            options.window.forceMonochrome = true;
            continue;
        }
        if (arg == "--window") {
            options.inWindow = true;
            continue;
        }
        if (arg == "--aspect") {
            options.window.aspect = lj::win::Aspect::FourThirds;
            continue;
        }
        if (arg == "--mute") {
            options.sound.mute = true;
            continue;
        }
        if (arg == "--volume") {
            const std::string_view n = i + 1 < argc ? argv[++i] : "";
            int volume = -1;
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), volume);
            if (ec == std::errc{} && end == n.data() + n.size() && volume >= 0 && volume <= 100) {
                options.sound.volume = volume;
                continue;
            }
            std::fprintf(stderr, "letterjagt: --volume takes a number from 0 to 100, not '%.*s'\n%s", static_cast<int>(n.size()),
                         n.data(), kUsage);
            status = 2;
            return false;
        }
        if (arg == "--woorden" || arg == "--words") {
            const std::string_view file = i + 1 < argc ? argv[++i] : "";
            if (!file.empty() && file != "-") {
                options.wordFile = file;
                continue;
            }
            std::fprintf(stderr, "letterjagt: %.*s takes the name of a file of words%s\n%s", static_cast<int>(arg.size()),
                         arg.data(), file == "-" ? " ('-', standard input, is the keyboard)" : "", kUsage);
            status = 2;
            return false;
        }
        std::fprintf(stderr, "letterjagt: unknown option '%s'\n%s", argv[i], kUsage);
        status = 2;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = 0;
    if (!ParseArguments(argc, argv, options, status)) return status;

    // A bad word file is told before the terminal is taken.
    std::vector<std::string> ownWords;
    if (std::string report; !options.wordFile.empty() && !lj::LoadWordFile(options.wordFile, ownWords, report)) {
        std::fputs(report.c_str(), stderr);
        return 2;
    }

    if (!options.inWindow && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
        std::fputs("letterjagt: standard input and output must be a terminal (the game is played in one)\n", stderr);
        return 2;
    }

    std::string message;
    {
        std::string error;
        std::unique_ptr<lj::Backend> backend =
            options.inWindow ? lj::LoadWindow(options.window, error) : lj::OpenTerminal(options.terminal, error);
        if (!backend) {
            std::fprintf(stderr, "letterjagt: %s\n", error.c_str());
            return 2;
        }
        // Sound comes after the terminal, which keeps library messages off
        // the screen; without a device the game is simply silent.
        options.sound.openInBackground = !options.inWindow;  // SDL is not for two threads at once
        backend = lj::WithSound(std::move(backend), options.sound);
        const lj::ProgramOutcome outcome = lj::RunProgramOn(*backend, ownWords);
        status = outcome.status;
        message = outcome.message;
        // The backend is destroyed here: the terminal is given back before
        // anything is printed.
    }
    if (!message.empty()) std::fprintf(stderr, "letterjagt: %s\n", message.c_str());
    return status;
}
