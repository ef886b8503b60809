// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The command line. Options are read by getopt_long, as every other
// program reads them ("--volume 50" or "--volume=50", any unambiguous
// abbreviation); what it refuses is told in its own words, which users
// know, but by us: every piece of the command line in a message is shown
// safely and cut.
#include "app/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/game_seed.h"
#include "console/safe_text.h"
#include "sound/volume.h"

namespace lj {
namespace {

// To add an option: a name below, a row in kOptions, its lines in kHelp
// and what it does in ParseCommandLine.
enum Option : int { kHelp = 'h', kVersion = 256, kWindow, kAspect, kMono, kSteady, kMute, kVolume, kWords, kCheck, kDay, kSeed };

// Names of one meaning share its Option.
constexpr option kOptions[] = {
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

// --help, a message for each option or two, each translated as a whole
// with its columns.
constexpr const char* kHelpLines[] = {
    N_("Usage: letterjagt [OPTION]...\n"
       "  or:  letterjagt --woorden FILE --check\n"
       "A word-search quiz in Dutch for one to three players, in this terminal\n"
       "or in a window of its own.\n\n"),
    N_("  --window     play in a window of its own instead of this terminal\n"),
    N_("  --aspect     show the window's picture at 4:3, as on the monitors of the time\n"),
    N_("  --mono       draw in black and white, as on a monochrome display\n"),
    N_("  --geen-knipperen, --no-blink\n"
       "               show blinking letters steadily, on a bright background\n"),
    N_("  --mute       play no sound\n"),
    N_("  --volume N   loudness of the sound, 0 (none) to 100 (default 40)\n"),
    N_("  --woorden FILE, --words FILE\n"
       "               play with the words of FILE instead of the built-in ones:\n"
       "               one word a line, 9 to 12 letters, UTF-8; '-' (standard input)\n"
       "               is not offered, as standard input is the keyboard\n"),
    N_("  --dag, --day the game of the day: every game's words and fields follow from\n"
       "               today's date and the level; the result is printed at the end\n"),
    N_("  --zaad N, --seed N\n"
       "               play game N (0 to 999999999999): the same N at the same level\n"
       "               is the same game everywhere\n"),
    N_("  --check      with --woorden: check FILE and end, without a terminal or window;\n"
       "               prints 'FILE: N words' (status 0) or what is wrong (status 2)\n"),
    N_("  -h, --help   show this help and end\n"),
    N_("  --version    show the version and end\n"),
};

std::string Help(const Messages& m) {
    std::string help;
    for (const char* line : kHelpLines) help += m.Text(line);
    return help;
}

// What a refused command line ends with, as GNU's programs end it.
int Refuse(const Messages& m, const std::string& message) {
    Complain(message);
    std::fputs(Format(m.Text("Try '%s --help' for more information.\n"), {"letterjagt"}).c_str(), stderr);
    return kRefusedStatus;
}

// The rows whose name begins with `name` as getopt_long weighs them: the
// first, and each later one that means something else. More than one is
// ambiguous. A name written in full is itself alone.
std::vector<const option*> Candidates(std::string_view name) {
    std::vector<const option*> found;
    for (const option* o = kOptions; o->name != nullptr; ++o) {
        const std::string_view full(o->name);
        if (full == name) return {o};
        if (!full.starts_with(name)) continue;
        if (found.empty() || o->val != found.front()->val || o->has_arg != found.front()->has_arg) found.push_back(o);
    }
    return found;
}

// The option getopt_long found for `written` ("--vol=7"), by its full name.
std::string FullName(std::string_view written) {
    const std::string_view name = written.substr(2, written.find('=') - 2);
    const std::vector<const option*> found = Candidates(name);
    return found.empty() ? ShownWord(written) : std::string("--") + found.front()->name;
}

// Why getopt_long refused `written`, the word of the command line it was
// reading, in its words.
std::string Refusal(std::string_view written, int refused, const Messages& m) {
    if (!written.starts_with("--")) {
        const char c = static_cast<char>(refused);
        return Format(m.Text("invalid option -- '%s'"), {ShownWord(std::string_view(&c, 1))});
    }
    if (refused != 0) return Format(m.Text("option '%s' doesn't allow an argument"), {FullName(written)});
    const std::string_view name = written.substr(2, written.find('=') - 2);
    const std::vector<const option*> found = Candidates(name);
    if (found.size() < 2) return Format(m.Text("unrecognized option '%s'"), {ShownWord(written)});
    std::string possibilities;
    for (const option* o : found) possibilities += std::string(" '--") + o->name + "'";
    return Format(m.Text("option '%s' is ambiguous; possibilities:"), {ShownWord(written)}) + possibilities;
}

}  // namespace

void Complain(const std::string& message) { std::fprintf(stderr, "letterjagt: %s\n", message.c_str()); }

bool WriteOut(const std::string& text, const Messages& m) {
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    const int error = errno;
    Complain(Format(m.Text("write error: %s"), {error != 0 ? std::strerror(error) : "?"}));
    return false;
}

std::optional<int> ParseCommandLine(int argc, char** argv, const Messages& m, Options& options) {
    opterr = 0;  // the messages are ours
    optind = 1;
    for (;;) {
        const int previous = optind;
        int which = -1;
        // '+': the options end at the first word that is none, so that
        // "letterjagt foo --help" is refused for "foo"; ':' tells a missing
        // value from an unknown option.
        const int c = getopt_long(argc, argv, "+:h", kOptions, &which);
        if (c == -1) break;
        // The word getopt_long was reading, for the messages.
        const std::string_view written = argv[std::min(previous, argc - 1)];
        const std::string_view value = optarg != nullptr ? optarg : "";
        switch (c) {
            case kHelp: return WriteOut(Help(m), m) ? 0 : kRefusedStatus;
            case kVersion: return WriteOut("letterjagt " LJ_VERSION "\n", m) ? 0 : kRefusedStatus;
            case kMono:
                options.terminal.forceMonochrome = true;
                options.window.forceMonochrome = true;
                break;
            case kSteady:
                options.terminal.blinkBit = BlinkBit::BrightBackground;
                options.window.blinkBit = BlinkBit::BrightBackground;
                break;
            case kWindow: options.inWindow = true; break;
            case kAspect: options.window.aspect = vga::Aspect::FourThirds; break;
            case kMute: options.sound.mute = true; break;
            case kCheck: options.checkOnly = true; break;
            case kDay: options.game = {.kind = GameChoice::Kind::Day}; break;
            case kSeed:
                if (const std::optional<std::uint64_t> number = ParseGameNumber(value)) {
                    options.game = {.kind = GameChoice::Kind::Numbered, .number = *number};
                    break;
                }
                return Refuse(
                    m, Format(m.Text("%s takes a whole number from 0 to %s, not '%s'"),
                              {std::string("--") + kOptions[which].name, std::to_string(kMaxGameNumber), ShownWord(value)}));
            case kVolume:
                if (const std::optional<int> volume = ParseVolume(value)) {
                    options.sound.volume = *volume;
                    break;
                }
                return Refuse(m, Format(m.Text("--volume takes a number from 0 to 100, not '%s'"), {ShownWord(value)}));
            case kWords: {
                if (!value.empty() && value != "-") {
                    options.wordFile = value;
                    break;
                }
                const std::string name = std::string("--") + kOptions[which].name;
                return Refuse(m, value.empty() ? Format(m.Text("%s takes the name of a file of words"), {name})
                                               : Format(m.Text("%s takes the name of a file of words ('-', standard "
                                                               "input, is the keyboard)"),
                                                        {name}));
            }
            case ':': return Refuse(m, Format(m.Text("option '%s' requires an argument"), {FullName(written)}));
            default: return Refuse(m, Refusal(written, optopt, m));
        }
    }
    if (optind < argc) return Refuse(m, Format(m.Text("extra operand '%s'"), {ShownWord(argv[optind])}));
    if (options.checkOnly && options.wordFile.empty()) {
        return Refuse(m, m.Text("--check checks a file of words: give it with --woorden FILE"));
    }
    return std::nullopt;
}

}  // namespace lj
