// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The program: its command line (command_line.h), the choice of backend
// and the exit status, with its messages in the user's language.
//
// Exit status: 0 after choice 9, or for a good word file with --check; 2 for
// a bad command line or word file, when standard input or output is not a
// terminal, when the answer to --help, --version or --check cannot be
// written, or (--window) when no window can be opened or its font cannot be
// read; 128 + the signal for Ctrl+C (130), SIGTERM (143) and SIGHUP (129),
// which a lost terminal or display also gives; 0 too when the player closes
// the window (the program ends as after choice 9); 1 or 3 when the program
// had to end at once (damaged storage, a fault before or inside the error
// trap), with a message on standard error once the terminal is given back.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/local_date.h"
#include "app/locale_messages.h"
#include "app/word_file_read.h"
#include "backends/terminal/terminal.h"
#include "backends/window/module_loader.h"
#include "console/safe_text.h"
#include "game/program.h"
#include "sound/sound_backend.h"

namespace {

// A message made below, where outside text may stand in it unchecked: shown
// safely, and never longer than a few lines.
constexpr std::size_t kReportedCharacters = 400;

}  // namespace

int main(int argc, char** argv) {
    const lj::LocaleMessages messages;
    lj::Options options;
    if (const std::optional<int> status = lj::ParseCommandLine(argc, argv, messages, options)) return *status;

    // A bad word file is told before the terminal is taken.
    std::vector<std::string> ownWords;
    if (std::string report; !options.wordFile.empty() && !lj::LoadWordFile(options.wordFile, messages, ownWords, report)) {
        std::fputs(report.c_str(), stderr);
        return lj::kRefusedStatus;
    }
    if (options.checkOnly) {
        const std::size_t n = ownWords.size();
        // A script must not take an answer it never got for a good one.
        const std::string answer =
            lj::Format(messages.Plural("%s: %s word", "%s: %s words", n), {lj::ShownName(options.wordFile), std::to_string(n)});
        return lj::WriteOut(answer + "\n", messages) ? 0 : lj::kRefusedStatus;
    }

    if (!options.inWindow && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
        lj::Complain(messages.Text("standard input and output must be a terminal (the game is played in one)"));
        return lj::kRefusedStatus;
    }

    std::string message;
    int status = 0;
    std::string shared;  // the results of the games of the day, printed at the end
    {
        std::string error;
        std::unique_ptr<lj::Backend> backend =
            options.inWindow ? lj::LoadWindow(options.window, error) : lj::OpenTerminal(options.terminal, error);
        if (!backend) {
            lj::Complain(lj::ShownSafely(error, kReportedCharacters));
            return lj::kRefusedStatus;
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
    if (!message.empty()) lj::Complain(lj::ShownSafely(messages.Text(message.c_str()), kReportedCharacters));
    if (!shared.empty() && !lj::WriteOut(shared, messages) && status == 0) status = lj::kRefusedStatus;
    return status;
}
