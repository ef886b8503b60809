// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The command line: the options as getopt reads them, refused in getopt's
// words, and the program's lines on standard output and standard error.
#pragma once

#include <optional>
#include <string>

#include "backends/terminal/terminal.h"
#include "backends/window/window.h"
#include "console/game_seed.h"
#include "console/messages.h"
#include "sound/sound_backend.h"

namespace lj {

// The status of a bad command line or word file, and of an answer that
// could not be written.
constexpr int kRefusedStatus = 2;

struct Options {
    TerminalOptions terminal;
    WindowOptions window;
    bool inWindow = false;
    SoundOptions sound;
    std::string wordFile;
    bool checkOnly = false;
    GameChoice game;  // the last of --dag and --zaad counts
};

// Reads the command line into `options`. Returns the exit status when the
// program ends here (after --help or --version, or having told what is
// wrong), nothing when it goes on.
std::optional<int> ParseCommandLine(int argc, char** argv, const Messages& messages, Options& options);

// "letterjagt: " and `message` on standard error, as a line.
void Complain(const std::string& message);

// `text` on standard output, written out; false, having said why on
// standard error, when it could not be (a full disk, a closed pipe).
bool WriteOut(const std::string& text, const Messages& messages);

}  // namespace lj
