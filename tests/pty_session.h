// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A program in a pseudo-terminal, for the end-to-end tests and the
// benchmarks: start the real binary (or a function in a forked child) with
// the pty as its terminal, type at it, read what it draws into a terminal
// emulator, resize it, and wait for its end. Waiting always means waiting
// for the child, with poll() and a limit, never a fixed sleep.
//
// With `jobControl` a small stand-in for a shell sits between: the program
// runs in its own process group in the foreground, so that Ctrl+Z really
// stops it; the stand-in reports the stop and continues the program when
// told, as `fg` would.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_screen.h"

namespace lj::e2e {

// Monotonic nanoseconds.
std::int64_t NowNs();

struct Spawn {
    int rows = 25;
    int columns = 80;
    std::vector<std::string> args;
    // "NAME=value" sets, "NAME" alone removes. Applied after the defaults
    // (TERM=xterm-256color, LC_ALL=C.UTF-8, no NO_COLOR, no ESCDELAY).
    std::vector<std::string> env;
    std::string stderrPath = "/dev/null";
    bool stderrToTerminal = false;  // instead of stderrPath
    bool jobControl = false;
    // The terminal has synchronized output: it answers the question for
    // mode 2026 (DECRQM) and shows each bracketed frame whole.
    bool synchronizedOutput = false;
};

// The pseudo-terminal and the process on it. Every byte the program writes
// comes out of Read() exactly once and in order, also what was read while
// waiting for a report of the stand-in shell.
class Pty {
public:
    // The binary at `path` with spawn.args.
    Pty(const std::string& path, const Spawn& spawn);
    // `body` in a forked child; its result is the exit status.
    Pty(const Spawn& spawn, const std::function<int()>& body);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    pid_t pid() const { return jobControl_ ? program_ : pid_; }
    int master() const { return master_; }

    void Write(std::string_view bytes);
    // What has come so far; waits up to `timeoutMs` if nothing has.
    std::string Read(int timeoutMs);
    void Resize(int rows, int columns);  // the kernel sends SIGWINCH

    // The terminal's modes before the program started, and now.
    termios InitialModes() const { return initial_; }
    termios Modes() const;

    // Waits for the end of the program, reading its output meanwhile (handed
    // to `sink`). Returns the wait status, or -1 if it did not end in time.
    int WaitExit(int timeoutMs, const std::function<void(const std::string&)>& sink = nullptr);

    // Job control only: waits until the program has stopped.
    bool WaitStopped(int timeoutMs);
    // Job control only: puts the program back in the foreground and continues it.
    void Continue();

private:
    void Start(const Spawn& spawn, const std::function<int()>& body);
    char ReadStatus(int timeoutMs);
    void Drain(int timeoutMs);

    int master_ = -1;
    int slave_ = -1;
    int status_ = -1;
    int control_ = -1;
    pid_t pid_ = -1;
    pid_t program_ = -1;
    bool jobControl_ = false;
    bool exited_ = false;
    std::string unread_;  // read from the terminal, not yet handed out
    termios initial_{};
};

// Called with each piece of output and the time it was read.
using OutputSink = std::function<void(const std::string&, std::int64_t)>;

// A program on a pty and the emulator that shows what it writes. Every wait
// feeds everything read to the emulator and to `output`.
class Session {
public:
    // The binary at `path`; `prefill` stands on the emulator's screen before
    // the program writes, as a shell would have left it.
    Session(const std::string& path, const Spawn& spawn = {}, const std::string& prefill = "");
    // `body` in a forked child, as Pty's.
    Session(const Spawn& spawn, const std::function<int()>& body);

    // Reads until `done` holds (checked before each read) or `timeoutMs`
    // passes; false on time-out. Each piece read also goes to `onOutput`.
    bool Until(const std::function<bool()>& done, int timeoutMs = kTimeoutMs, const OutputSink& onOutput = nullptr);
    bool UntilText(const std::string& utf8, int timeoutMs = kTimeoutMs);
    // Just reads for `ms`, as the program waits.
    void Idle(int ms, const OutputSink& onOutput = nullptr);
    // Takes in what has come without waiting.
    void Poll() { Take(pty.Read(0), nullptr); }
    // Job control: waits for the stop, taking in what came before it.
    bool WaitStopped(int timeoutMs = kTimeoutMs);
    // Waits for the end; the wait status, or -1.
    int Exit(int timeoutMs = kTimeoutMs);
    void Write(std::string_view bytes) { pty.Write(bytes); }

    static constexpr int kTimeoutMs = 5000;

    Screen screen;
    Pty pty;
    termios before;      // the terminal's modes before the program started
    std::string output;  // everything the program wrote

private:
    void Take(const std::string& out, const OutputSink& onOutput);

    bool answersSync_ = false;
    std::size_t asked_ = 0;  // where in `output` to look for the question next
};

}  // namespace lj::e2e
