// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real binary in a pseudo-terminal against what a terminal, a paste or
// the system can do to it: floods of Esc and of keys, reports that are no
// keys, any terminal size, every signal that ends a process, a hang-up.
// However it goes, no crash, the game keeps answering, and the terminal is
// given back as it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/types.h"
#include "pty_session.h"

namespace lj::e2e {
namespace {

const std::string kMenuPrompt = "Kies een mogelijkheid";
const std::string kInstructions = "INSTRUKTIES LETTERJAGT";
const std::string kPrefill = "prompt$ ";

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// The terminal as it was before the program: modes, main screen with what
// stood on it, cursor shown.
void ExpectGivenBack(Session& s) {
    EXPECT_TRUE(SameModes(s.pty.Modes(), s.before));
    EXPECT_FALSE(s.screen.altScreen);
    EXPECT_TRUE(s.screen.cursorVisible);
    EXPECT_EQ(s.screen.Text(0, 0, static_cast<int>(kPrefill.size())), kPrefill);
}

// Writes in pieces and takes in the output meanwhile, as a terminal does
// with a paste, so that neither side blocks the other.
void Paste(Session& s, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 1024) {
        s.Write(std::string_view(bytes).substr(at, 1024));
        s.Poll();
    }
}

// Waits until the program has read everything written to it.
void UntilAllRead(Session& s) {
    const int tty = open(ptsname(s.pty.master()), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(tty, 0);
    for (int waiting = 1; waiting > 0;) {
        if (ioctl(tty, FIONREAD, &waiting) != 0) break;
        if (waiting > 0) s.Idle(5);
    }
    close(tty);
}

// Each row: what is sent at the main menu; then 2 must open the
// instructions, Esc leave them and Ctrl+C end the game (9 would wait for
// the clicks of the rejected keys to sound), with the terminal back.
TEST(E2eHostile, FloodsAndReportsLeaveTheGameAnswering) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a paste of 40000 Esc", std::string(40000, '\x1b')},
        {"Esc Esc Esc [ A", "\x1b\x1b\x1b[A"},
        // A 9 inside would end the program if it were taken as a key.
        {"mouse reports", "\x1b[M 9!\x1b[M#9!\x1b[<0;9;9M\x1b[<0;9;9m\x1b[32;9;9M"},
        {"strings and replies",
         "\x1b]0;9\x07\x1b]11;rgb:9999/9999/9999\x1b\\\x1bP9$r9\x1b\\\x1b_9\x1b\\\x1b^9\x1b\\"
         "\x1b[I\x1b[O\x1b[9;9R\x1b[?9;9c\x1b[>9;9c"},
        // Strings past any bound: not one of their 9s may be typed.
        {"a CSI sequence of 4200 bytes", "\x1b[" + std::string(4200, '9')},
        {"an OSC string of 4200 bytes", "\x1b]52;c;" + std::string(4200, '9')},
        {"a DCS string of 4200 bytes", "\x1bP" + std::string(4200, '9')},
        {"a paste of 300 rejected keys", std::string(300, 'x')},
        {"a paste of 30000 rejected keys", std::string(30000, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(LJ_BINARY, {}, kPrefill);
        ASSERT_TRUE(s.UntilText(kMenuPrompt));
        Paste(s, c.bytes);
        // The player's pause before the next key: longer than the Esc
        // delay, or an Esc at the end and the 2 would be Alt+2.
        UntilAllRead(s);
        s.Idle(100);
        // A key typed while the 16 places of the type-ahead are all taken
        // is lost, as on the PC; so the player types it again.
        bool answered = false;
        for (int tries = 0; tries < 10 && !answered; ++tries) {
            s.Write("2");
            answered = s.UntilText(kInstructions, 500);
        }
        ASSERT_TRUE(answered) << "no answer to a key after the input";
        s.Write("\x1b");
        ASSERT_TRUE(s.Until([&] { return !s.screen.Contains(kInstructions) && s.screen.Contains(kMenuPrompt); }));
        s.Write("\x03");
        const int status = s.Exit();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
        ExpectGivenBack(s);
    }
}

// A child that sets the terminal's size (as the kernel allows, up to
// 65535x65535) before it starts the game, with the environment the
// sessions use; optionally with SIGHUP ignored, as nohup does.
int StartGame(int rows, int columns, bool ignoreHangUp) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(STDIN_FILENO, TIOCSWINSZ, &ws);
    if (ignoreHangUp) signal(SIGHUP, SIG_IGN);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const char* name : {"NO_COLOR", "ESCDELAY", "COLUMNS", "LINES"}) unsetenv(name);
    execl(LJ_BINARY, LJ_BINARY, static_cast<char*>(nullptr));
    return 127;
}

// Past 400x160 the game stays in the top left 400x160 of the terminal,
// centred there; curses never learns the real size.
TEST(E2eHostile, AHugeTerminalNeitherCrashesNorCostsMuch) {
    constexpr int kUsedRows = 160;
    constexpr int kUsedColumns = 400;
    Spawn spawn;
    spawn.rows = kUsedRows;  // the emulator shows the part the game uses
    spawn.columns = kUsedColumns;
    Session s(spawn, [] { return StartGame(65535, 65535, false); });
    s.screen.Feed(kPrefill);
    const int top = (kUsedRows - kRows) / 2;
    const int left = (kUsedColumns - kColumns) / 2;
    const auto menuAt = [&](int row, int column) {
        return s.screen.Text(row + 19, column + 29, static_cast<int>(kMenuPrompt.size())) == kMenuPrompt;
    };
    ASSERT_TRUE(s.Until([&] { return menuAt(top, left); }));
    // Growing and shrinking through sizes curses could not hold.
    for (const auto& [rows, columns] : {std::pair{40000, 32768}, std::pair{65535, 100}, std::pair{32767, 65535}}) {
        s.pty.Resize(rows, columns);
        s.Write("2");
        ASSERT_TRUE(s.UntilText(kInstructions)) << rows << "x" << columns;
        s.Write("\x1b");
        ASSERT_TRUE(s.Until([&] { return !s.screen.Contains(kInstructions) && s.screen.Contains(kMenuPrompt); }));
    }
    // Back to an ordinary size: centred in the whole terminal again.
    s.pty.Resize(30, 100);
    s.screen.Resize(30, 100);
    ASSERT_TRUE(s.Until([&] { return menuAt((30 - kRows) / 2, (100 - kColumns) / 2); }));
    s.Write("9");
    const int status = s.Exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SameModes(s.pty.Modes(), s.before));
    EXPECT_FALSE(s.screen.altScreen);
    EXPECT_TRUE(s.screen.cursorVisible);
}

// Every signal whose default action ends a process ends the game by that
// same signal, with the terminal given back first. All at once, in
// sessions of their own.
TEST(E2eHostile, EverySignalThatEndsAProcessGivesTheTerminalBackFirst) {
    std::vector<int> signals = {SIGPIPE, SIGALRM,   SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,      SIGXCPU, SIGXFSZ,
                                SIGPOLL, SIGSTKFLT, SIGPWR,  SIGQUIT, SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX};
    std::vector<std::unique_ptr<Session>> sessions;
    for (std::size_t i = 0; i < signals.size(); ++i) sessions.push_back(std::make_unique<Session>(LJ_BINARY, Spawn{}, kPrefill));
    for (std::size_t i = 0; i < signals.size(); ++i) {
        ASSERT_TRUE(sessions[i]->UntilText(kMenuPrompt, 3 * Session::kTimeoutMs)) << strsignal(signals[i]);
    }
    for (std::size_t i = 0; i < signals.size(); ++i) kill(sessions[i]->pty.pid(), signals[i]);
    for (std::size_t i = 0; i < signals.size(); ++i) {
        SCOPED_TRACE(strsignal(signals[i]));
        Session& s = *sessions[i];
        const int status = s.Exit();
        ASSERT_NE(status, -1) << "did not end";
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signals[i]);
        ExpectGivenBack(s);
    }
}

// The terminal goes away (its emulator is closed) while SIGHUP is ignored:
// the game ends as a SIGHUP would end it, instead of living on.
TEST(E2eHostile, AHangUpEndsTheGameEvenWithSigHupIgnored) {
    Session s(Spawn{}, [] { return StartGame(25, 80, true); });
    ASSERT_TRUE(s.UntilText(kMenuPrompt));
    // Close the terminal's other side; the number stays taken (by
    // /dev/null) until the session closes it.
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(null, 0);
    ASSERT_EQ(dup2(null, s.pty.master()), s.pty.master());
    close(null);
    const int status = s.Exit();
    ASSERT_NE(status, -1) << "lives on without a terminal";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

}  // namespace
}  // namespace lj::e2e
