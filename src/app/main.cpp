// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The command line, the choice of backend and the exit status.
//
// Exit status: 0 after choice 9, or for a good word file with --check; 2 for
// a bad command line or word file, when standard input or output is not a
// terminal, or (--window) when no window can be opened or its font cannot be
// read; 128 + the signal for Ctrl+C (130), SIGTERM (143) and SIGHUP (129),
// which a lost terminal or display also gives; 0 too when the player closes
// the window (the program ends as after choice 9); 1 or 3 when the program
// had to end at once (damaged storage, a fault before or inside the error
// trap), with a message on standard error once the terminal is given back.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/local_date.h"
#include "app/word_file_read.h"
#include "backends/terminal/terminal.h"
#include "backends/window/module_loader.h"
#include "console/game_seed.h"
#include "console/safe_text.h"
#include "game/program.h"
#include "sound/sound_backend.h"
#include "sound/volume.h"

namespace {

constexpr const char* kUsage =
    "usage: letterjagt [options]\n"
    "  --window     play in a window of its own instead of this terminal\n"
    "  --aspect     show the window's picture at 4:3, as on the monitors of the time\n"
    "  --mono       draw in black and white, as on a monochrome display\n"
    "  --geen-knipperen, --no-blink\n"
    "               show blinking letters steadily, on a bright background\n"
    "  --mute       play no sound\n"
    "  --volume N   loudness of the sound, 0 (none) to 100 (default 40)\n"
    "  --woorden FILE, --words FILE\n"
    "               play with the words of FILE instead of the built-in ones:\n"
    "               one word a line, 9 to 12 letters, UTF-8; '-' (standard input)\n"
    "               is not offered, as standard input is the keyboard\n"
    "  --dag, --day the game of the day: every game's words and fields follow from\n"
    "               today's date and the level; the result is printed at the end\n"
    "  --zaad N, --seed N\n"
    "               play game N (0 to 999999999999): the same N at the same level\n"
    "               is the same game everywhere\n"
    "  --check      with --woorden: check FILE and end, without a terminal or window;\n"
    "               prints 'FILE: N words' (status 0) or what is wrong (status 2)\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

struct Options {
    lj::TerminalOptions terminal;
    lj::WindowOptions window;
    bool inWindow = false;
    lj::SoundOptions sound;
    std::string wordFile;
    bool checkOnly = false;
    lj::GameChoice game;  // the last of --dag and --zaad counts
};

enum Option : int { kHelp = 'h', kWindow = 256, kAspect, kMono, kSteady, kMute, kVolume, kWords, kCheck, kVersion, kDay, kSeed };

// Reads the command line into `options`; returns false (after printing
// why) when the program should stop with `status`. Long options as every
// other program takes them: "--volume 50" or "--volume=50", and any
// unambiguous abbreviation.
bool ParseArguments(int argc, char** argv, Options& options, int& status) {
    static const option kOptions[] = {
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {"window", no_argument, nullptr, kWindow},
        {"aspect", no_argument, nullptr, kAspect},
        {"mono", no_argument, nullptr, kMono},
        {"mute", no_argument, nullptr, kMute},
        {"volume", required_argument, nullptr, kVolume},
        {"woorden", required_argument, nullptr, kWords},
        {"words", required_argument, nullptr, kWords},
        {"geen-knipperen", no_argument, nullptr, kSteady},
        {"no-blink", no_argument, nullptr, kSteady},
        {"check", no_argument, nullptr, kCheck},
        {"dag", no_argument, nullptr, kDay},
        {"day", no_argument, nullptr, kDay},
        {"zaad", required_argument, nullptr, kSeed},
        {"seed", required_argument, nullptr, kSeed},
        {nullptr, 0, nullptr, 0},
    };
    status = 2;
    opterr = 0;  // the messages are ours
    optind = 1;
    for (;;) {
        const int previous = optind;
        int which = -1;
        // '+': the options end at the first word that is none; ':' tells a
        // missing value from an unknown option.
        const int c = getopt_long(argc, argv, "+:h", kOptions, &which);
        if (c == -1) break;
        // The option as the player wrote it, for the messages.
        const std::string_view written = argv[std::min(previous, argc - 1)];
        const std::string_view value = optarg != nullptr ? optarg : "";
        switch (c) {
            case kHelp:
                std::fputs(kUsage, stdout);
                status = 0;
                return false;
            case kVersion:
                std::fputs("letterjagt " LJ_VERSION "\n", stdout);
                status = 0;
                return false;
            case kMono:
                options.terminal.forceMonochrome = true;
                options.window.forceMonochrome = true;
                break;
            case kSteady:
                options.terminal.blinkBit = lj::BlinkBit::BrightBackground;
                options.window.blinkBit = lj::BlinkBit::BrightBackground;
                break;
            case kWindow: options.inWindow = true; break;
            case kAspect: options.window.aspect = lj::vga::Aspect::FourThirds; break;
            case kMute: options.sound.mute = true; break;
            case kCheck: options.checkOnly = true; break;
            case kDay: options.game = {.kind = lj::GameChoice::Kind::Day}; break;
            case kSeed:
                if (const std::optional<std::uint64_t> number = lj::ParseGameNumber(value)) {
                    options.game = {.kind = lj::GameChoice::Kind::Numbered, .number = *number};
                    break;
                }
                std::fprintf(stderr, "letterjagt: --%s takes a whole number from 0 to %llu, not '%s'\n%s", kOptions[which].name,
                             static_cast<unsigned long long>(lj::kMaxGameNumber), lj::ShownSafely(value, 20).c_str(), kUsage);
                return false;
            case kVolume:
                if (const std::optional<int> volume = lj::ParseVolume(value)) {
                    options.sound.volume = *volume;
                    break;
                }
                std::fprintf(stderr, "letterjagt: --volume takes a number from 0 to 100, not '%.*s'\n%s",
                             static_cast<int>(value.size()), value.data(), kUsage);
                return false;
            case kWords:
                if (!value.empty() && value != "-") {
                    options.wordFile = value;
                    break;
                }
                std::fprintf(stderr, "letterjagt: --%s takes the name of a file of words%s\n%s", kOptions[which].name,
                             value == "-" ? " ('-', standard input, is the keyboard)" : "", kUsage);
                return false;
            case ':': {
                // A value missing at the end of the line: as an empty one.
                const std::string_view name = written.substr(0, written.find('='));
                if (optopt == kVolume) {
                    std::fprintf(stderr, "letterjagt: --volume takes a number from 0 to 100, not ''\n%s", kUsage);
                } else if (optopt == kSeed) {
                    std::fprintf(stderr, "letterjagt: %.*s takes a whole number from 0 to %llu, not ''\n%s",
                                 static_cast<int>(name.size()), name.data(), static_cast<unsigned long long>(lj::kMaxGameNumber),
                                 kUsage);
                } else {
                    std::fprintf(stderr, "letterjagt: %.*s takes the name of a file of words\n%s", static_cast<int>(name.size()),
                                 name.data(), kUsage);
                }
                return false;
            }
            default:
                std::fprintf(stderr, "letterjagt: unknown option '%.*s'\n%s", static_cast<int>(written.size()), written.data(),
                             kUsage);
                return false;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "letterjagt: unknown option '%s'\n%s", argv[optind], kUsage);
        return false;
    }
    if (options.checkOnly && options.wordFile.empty()) {
        std::fprintf(stderr, "letterjagt: --check checks a file of words: give it with --woorden FILE\n%s", kUsage);
        return false;
    }
    status = 0;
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
    if (options.checkOnly) {
        const std::size_t n = ownWords.size();
        std::printf("%s: %zu %s\n", lj::ShownSafely(options.wordFile).c_str(), n, n == 1 ? "word" : "words");
        // A script must not take an answer it never got for a good one.
        if (std::fflush(stdout) == 0) return 0;
        std::fputs("letterjagt: the answer could not be written to standard output\n", stderr);
        return 2;
    }

    if (!options.inWindow && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
        std::fputs("letterjagt: standard input and output must be a terminal (the game is played in one)\n", stderr);
        return 2;
    }

    std::string message;
    std::string shared;  // the results of the games of the day, printed at the end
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
        const auto share = [&shared](const std::string& text) {
            if (!text.empty()) shared += (shared.empty() ? "" : "\n") + text;
        };
        const lj::Games games{.choice = options.game, .today = lj::LocalDate, .share = share};
        const lj::WordSource words = [&ownWords] { return ownWords; };
        const lj::ProgramOutcome outcome = lj::RunProgramOn(*backend, words, games);
        status = outcome.status;
        message = outcome.message;
        // The backend is destroyed here: the terminal is given back before
        // anything is printed.
    }
    if (!message.empty()) std::fprintf(stderr, "letterjagt: %s\n", message.c_str());
    std::fputs(shared.c_str(), stdout);
    return status;
}
