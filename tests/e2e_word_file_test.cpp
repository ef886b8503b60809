// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real binary with a word file, its standard error a terminal too: a
// bad file is told there and the program ends with status 2 before it ever
// takes the terminal for the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_piped.h"
#include "support.h"

namespace lj {
namespace {

constexpr int kTimeoutMs = 5000;
const std::string kAlternateScreen = "\x1b[?1049h";

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The binary with `args` on a fresh pseudo-terminal as its standard input,
// output and error.
struct Program {
    explicit Program(const std::vector<std::string>& args) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        const std::string slavePath = ptsname(master);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(master, TIOCSWINSZ, &ws);
        std::vector<std::string> argv = {LJ_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        pid = fork();
        if (pid == 0) {
            setsid();
            const int slave = open(slavePath.c_str(), O_RDWR);
            if (slave < 0) _exit(127);
            ioctl(slave, TIOCSCTTY, 0);
            for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            std::vector<char*> cargv;
            for (auto& a : argv) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            execv(cargv[0], cargv.data());
            _exit(127);
        }
    }
    ~Program() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
    }

    // Reads for up to `timeoutMs`, or until `until` stands in the output.
    void Read(int timeoutMs, const std::string& until = "") {
        const std::int64_t end = NowMs() + timeoutMs;
        char buffer[4096];
        while (until.empty() || output.find(until) == std::string::npos) {
            const std::int64_t left = end - NowMs();
            if (left <= 0) return;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return;  // EIO: the program and its terminal are gone
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // The exit status, after reading all that was written; -1 if it did not end.
    int Exit() {
        Read(kTimeoutMs);
        const std::int64_t end = NowMs() + kTimeoutMs;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (NowMs() > end) return -1;
            Read(10);  // waits on the terminal, not a sleep
        }
        exited = true;
        return status;
    }

    int master = -1;
    pid_t pid = -1;
    bool exited = false;
    std::string output;
};

// The program with `args` ends with status 2, having said `message` and
// never having set up the game's screen (no escape sequence at all).
void ExpectRefused(const std::vector<std::string>& args, const std::string& message) {
    SCOPED_TRACE(args.empty() ? "" : args.front() + " ... " + args.back());
    Program run(args);
    ASSERT_GT(run.pid, 0);
    const int status = run.Exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
}

TEST(E2eWordFile, ABadFileIsToldOnStandardErrorAndTheGameNeverStarts) {
    const test::TempDir dir("e2e_words");
    std::string bytes = "# week 12\nkerstboom\nkat\nkerst\x1b[?1049hboom\nvolley-bal\n";
    for (int i = 0; i < 20; ++i) bytes += "hond\n";
    const std::string file = dir.Write("lijst.txt", bytes);
    for (const std::string option : {"--woorden", "--words"}) {
        SCOPED_TRACE(option);
        Program run({option, file});
        ASSERT_GT(run.pid, 0);
        const int status = run.Exit();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string& out = run.output;
        EXPECT_NE(out.find(file + ":3: too short: \"kat\" has 3 letters; a word has 9 to 12\r\n"), std::string::npos) << out;
        EXPECT_NE(out.find(file + ":4: not a letter: U+001B in \"kerst\\x1B[?1049hboom\"\r\n"), std::string::npos) << out;
        EXPECT_NE(out.find(file + ":5: not a letter: '-' in \"volley-bal\"\r\n"), std::string::npos) << out;
        EXPECT_NE(out.find(file + ":22: too short: \"hond\""), std::string::npos) << out;
        EXPECT_EQ(out.find(file + ":23:"), std::string::npos) << out;
        EXPECT_NE(
            out.find("... and 3 more lines\r\nletterjagt: " + file + ": 23 lines cannot be words; the game did not start\r\n"),
            std::string::npos)
            << out;
        // Not a single escape sequence: the game's screen was never set up,
        // and the file's own escape reached the terminal only as text.
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    }
}

TEST(E2eWordFile, AFileThatCannotBeReadIsToldAndTheGameNeverStarts) {
    const test::TempDir dir("e2e_words");
    const std::string missing = (dir.path / "weg.txt").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--woorden", missing}, "letterjagt: " + missing + ": No such file or directory\r\n"},
        {{"--words", dir.path.string()}, "letterjagt: " + dir.path.string() + ": is a directory, not a file of words\r\n"},
        {{"--woorden", dir.Write("leeg.txt", "# nog niets\n")}, ": no words in it"},
        {{"--woorden", "-"}, "--woorden takes the name of a file of words ('-', standard input, is the keyboard)"},
        {{"--mono", "--words"}, "option '--words' requires an argument\r\n"},
    };
    for (const auto& c : cases) ExpectRefused(c.args, c.message);
}

// Options are read as every other program reads them: a value after '='
// or as the next word, and any unambiguous abbreviation. A bad word file
// shows that everything before it was taken.
TEST(E2eWordFile, OptionsTakeTheirValuesAsEveryProgramDoes) {
    const test::TempDir dir("e2e_words");
    const std::string file = dir.Write("kort.txt", "kat\n");
    const std::string bad = file + ":1: too short";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--volume=50", "--woorden=" + file}, bad},
        {{"--vol", "7", "--wo=" + file}, bad},
        {{"--mute", "--words", file}, bad},
        {{"--geen-knipperen", "--words", file}, bad},
        {{"--no-blink", "--mono", "--woorden=" + file}, bad},
        {{"--geen", "--wo=" + file}, bad},
        {{"--volume=101", "--woorden=" + file}, "letterjagt: --volume takes a number from 0 to 100, not '101'\r\n"},
        {{"--zaad", "12", "--dag", "--woorden=" + file}, bad},
        {{"--za=0", "--seed=999999999999", "--day", "--wo", file}, bad},
        {{"--zaad=1000000000000"}, "letterjagt: --zaad takes a whole number from 0 to 999999999999, not '1000000000000'\r\n"},
        {{"--seed", "-1"}, "letterjagt: --seed takes a whole number from 0 to 999999999999, not '-1'\r\n"},
        {{"--zaad", "\x1b[2J"}, "letterjagt: --zaad takes a whole number from 0 to 999999999999, not '\\x1B[2J'\r\n"},
        {{"--zaad"}, "option '--zaad' requires an argument\r\n"},
    };
    for (const auto& c : cases) ExpectRefused(c.args, c.message);
}

// --check answers a script: no terminal, no window, the answer on standard
// output or the problems on standard error, and the status to act on.
TEST(E2eWordFile, CheckAnswersWithoutATerminal) {
    const test::TempDir dir("e2e_words");
    const std::string good = dir.Write("goed.txt", "# week 12\nkerstboom\nVijfhonderd\nkerstboom\n");
    const std::string one = dir.Write("een\x1b[2J.txt", "sneeuwbal\n");
    const std::string bad = dir.Write("fout.txt", "kerstboom\nkat\nvolley-bal\n");
    const std::string badReport = bad + ":2: too short: \"kat\" has 3 letters; a word has 9 to 12\n" + bad +
                                  ":3: not a letter: '-' in \"volley-bal\"\nletterjagt: " + bad +
                                  ": 2 lines cannot be words; the game did not start\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;  // the start of it
    } cases[] = {
        {{"--woorden", good, "--check"}, 0, good + ": 2 words\n", ""},
        {{"--check", "--window", "--words=" + good}, 0, good + ": 2 words\n", ""},
        // The name as safely as in every other message.
        {{"--check", "--woorden", one}, 0, (dir.path / "een\\x1B[2J.txt").string() + ": 1 word\n", ""},
        {{"--woorden", bad, "--check"}, 2, "", badReport},
        {{"--check", "--woorden", (dir.path / "weg.txt").string()}, 2, "", "letterjagt: " + (dir.path / "weg.txt").string()},
        {{"--check"}, 2, "", "letterjagt: --check checks a file of words: give it with --woorden FILE\nTry 'letterjagt --help'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const test::Piped run = test::RunPiped(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
        EXPECT_TRUE(test::SafeOnATerminal(run.out + run.err));
    }
    // The problems are the very lines the game prints when it will not start.
    Program game({"--woorden", bad});
    ASSERT_GT(game.pid, 0);
    const int status = game.Exit();
    ASSERT_TRUE(WIFEXITED(status));
    std::string lines = badReport;
    for (std::size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; at += 2) lines.insert(at, "\r");
    EXPECT_EQ(game.output, lines);
}

// The check above would see the game start: with a good file it does.
TEST(E2eWordFile, AGoodFileStartsTheGame) {
    const test::TempDir dir("e2e_words");
    Program run({"--woorden", dir.Write("lijst.txt", "\xEF\xBB\xBFkerstboom\r\nvijfhonderd\r\n")});
    ASSERT_GT(run.pid, 0);
    run.Read(kTimeoutMs, kAlternateScreen);
    EXPECT_NE(run.output.find(kAlternateScreen), std::string::npos) << run.output;
    kill(run.pid, SIGTERM);
    const int status = run.Exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

}  // namespace
}  // namespace lj
