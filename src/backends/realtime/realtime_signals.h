// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Signals while the game holds the terminal.
//
// The handlers do as little as a handler may: the signals that the program
// answers (Ctrl+C, SIGTERM, SIGHUP, a resize, Ctrl+Z, a continue) are
// written to a pipe that the backend reads in its wait, where it can do
// everything safely. A crash (SIGSEGV, SIGABRT ...) cannot wait for that:
// its handler gives the terminal back with a few async-signal-safe calls
// (write, tcsetattr, dup2) from data prepared beforehand, then lets the
// signal kill the process as it would have; so does every other signal
// whose default action ends the process (SIGQUIT, SIGPIPE, SIGUSR1, the
// real-time signals ...), unless it was ignored from the start. A second Ctrl+C/SIGTERM/SIGHUP
// while the first is still being handled does the same and exits at once,
// so that a hung terminal can never keep the program alive.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

namespace lj::realtime {

// What gives the terminal back when the process dies by a signal.
struct CrashRestore {
    int ttyFd = -1;
    std::string bytes;        // written to ttyFd: attributes off, cursor on, main screen
    struct termios modes {};  // the modes the terminal had
    int stderrSaved = -1;     // the original standard error, if it was moved away
    int stderrLog = -1;       // where library messages went meanwhile (replayed on a crash)
};

class SignalRelay {
public:
    // Installs the handlers; throws std::system_error when it cannot. Only
    // one relay exists at a time.
    SignalRelay();
    ~SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Readable when a signal has arrived.
    int Fd() const;
    // The signals that arrived since the last call, in order.
    std::vector<int> Take();

    // How the program ends when it has to end at once, where no way back
    // is left (an Xlib I/O error handler: Xlib cannot go on without its
    // connection): as the first Ctrl+C, SIGTERM or SIGHUP that arrived
    // says, else as a backend chose already (ChooseEnd: the player closed
    // the window, say), else with `status` and `message`. The message, if
    // any, goes to standard error as main() writes it. Handlers reach the
    // relay's state without it, hence no object.
    static void ChooseEnd(int status, const char* message);
    [[noreturn]] static void EndNow(int status, const char* message);

    // From now on a fatal signal restores the terminal this way first.
    void Arm(const CrashRestore& restore);
    void Disarm();

    // Stops the process as Ctrl+Z does (unless its process group may not be
    // stopped, as when no shell waits for it); returns once continued.
    void StopProcess();

private:
    struct Saved {
        int sig;
        struct sigaction action;
    };
    std::vector<Saved> saved_;
    stack_t oldStack_{};
};

}  // namespace lj::realtime
