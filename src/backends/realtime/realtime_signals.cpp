// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Signal handlers of the real backends.
#include "backends/realtime/realtime_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace lj::realtime {
namespace {

// A handler can reach nothing but globals, so this is the backend's one
// piece of global state: the pipe the relay writes to and what a fatal
// signal needs to restore the terminal. It is written only while no
// handler can run on it (Arm/Disarm block the signals around the change).
struct HandlerState {
    int pipeRead = -1;
    int pipeWrite = -1;
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t ending = 0;  // the Ctrl+C/SIGTERM/SIGHUP being handled, if any
    int chosenStatus = -1;             // see ChooseEnd
    const char* chosenMessage = nullptr;
    int ttyFd = -1;
    char bytes[512] = {};
    std::size_t length = 0;
    struct termios modes {};
    int stderrSaved = -1;
    int stderrLog = -1;
    bool atExitRegistered = false;
    alignas(16) char altStack[64 * 1024] = {};
};
HandlerState g;

constexpr int kRelayed[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// The faults: caught even when ignored, since the kernel (or abort())
// delivers them whatever the disposition says.
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the process (signal(7)):
// the terminal is given back before it does. The real-time signals are
// added where the handlers are installed (SIGRTMIN is no constant).
constexpr int kEnding[] = {
    SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: gives the terminal back once.
void RestoreNow(bool replayLog) {
    if (!g.armed) return;
    g.armed = 0;
    WriteAll(g.ttyFd, g.bytes, g.length);
    tcsetattr(g.ttyFd, TCSANOW, &g.modes);
    if (g.stderrSaved >= 0) {
        if (replayLog && g.stderrLog >= 0 && lseek(g.stderrLog, 0, SEEK_SET) == 0) {
            char buffer[1024];
            ssize_t n = 0;
            while ((n = read(g.stderrLog, buffer, sizeof buffer)) > 0)
                WriteAll(g.stderrSaved, buffer, static_cast<std::size_t>(n));
        }
        dup2(g.stderrSaved, STDERR_FILENO);
    }
}

void Relay(int sig) {
    const int savedErrno = errno;
    if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
        if (g.ending) {
            RestoreNow(false);
            _exit(128 + sig);
        }
        g.ending = sig;
    }
    const auto byte = static_cast<unsigned char>(sig);
    if (g.pipeWrite >= 0) {
        [[maybe_unused]] const ssize_t n = write(g.pipeWrite, &byte, 1);
    }
    errno = savedErrno;
}

// Also for the signals that merely end the process: it ends by the same
// signal, as its parent expects, only with the terminal given back.
void Fatal(int sig) {
    RestoreNow(true);
    // SA_RESETHAND has put the default action back: die of the signal.
    raise(sig);
}

// A library that calls exit() while the game holds the terminal must not
// leave it in raw mode on the alternate screen.
void RestoreAtExit() { RestoreNow(false); }

void Throw(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

SignalRelay::SignalRelay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) Throw("pipe");
    g.pipeRead = fds[0];
    g.pipeWrite = fds[1];
    g.ending = 0;
    g.chosenStatus = -1;
    g.chosenMessage = nullptr;
    if (!g.atExitRegistered) g.atExitRegistered = std::atexit(RestoreAtExit) == 0;

    stack_t stack{};
    stack.ss_sp = g.altStack;
    stack.ss_size = sizeof g.altStack;
    sigaltstack(&stack, &oldStack_);

    for (const int sig : kRelayed) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        // A signal ignored when we started (nohup, a background job) stays so.
        if (old.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) continue;
        struct sigaction act {};
        act.sa_handler = Relay;
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESTART;
        sigaction(sig, &act, &old);
        saved_.push_back({sig, old});
    }
    const auto restoreFirst = [this](int sig, bool evenIfIgnored) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN && !evenIfIgnored) return;  // ends nothing
        struct sigaction act {};
        act.sa_handler = Fatal;
        sigemptyset(&act.sa_mask);
        act.sa_flags = static_cast<int>(SA_RESETHAND | SA_ONSTACK);
        sigaction(sig, &act, &old);
        saved_.push_back({sig, old});
    };
    for (const int sig : kFatal) restoreFirst(sig, true);
    for (const int sig : kEnding) restoreFirst(sig, false);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) restoreFirst(sig, false);
}

SignalRelay::~SignalRelay() {
    Disarm();
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) sigaction(it->sig, &it->action, nullptr);
    sigaltstack(&oldStack_, nullptr);
    close(g.pipeRead);
    close(g.pipeWrite);
    g.pipeRead = g.pipeWrite = -1;
}

int SignalRelay::Fd() const { return g.pipeRead; }

void SignalRelay::ChooseEnd(int status, const char* message) {
    if (g.chosenStatus >= 0) return;  // what came first counts
    g.chosenStatus = status;
    g.chosenMessage = message;
}

void SignalRelay::EndNow(int status, const char* message) {
    if (g.ending != 0) {
        status = 128 + g.ending;
        message = nullptr;
    } else if (g.chosenStatus >= 0) {
        status = g.chosenStatus;
        message = g.chosenMessage;
    }
    std::fflush(nullptr);
    RestoreNow(false);
    if (message != nullptr && *message != '\0') {
        constexpr char kProgram[] = "letterjagt: ";
        WriteAll(STDERR_FILENO, kProgram, sizeof kProgram - 1);
        WriteAll(STDERR_FILENO, message, std::strlen(message));
        WriteAll(STDERR_FILENO, "\n", 1);
    }
    _exit(status);
}

std::vector<int> SignalRelay::Take() {
    std::vector<int> out;
    unsigned char buffer[64];
    ssize_t n = 0;
    while ((n = read(g.pipeRead, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
    return out;
}

namespace {

// Blocks every signal while the handlers' data changes.
class BlockSignals {
public:
    BlockSignals() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &old_);
    }
    ~BlockSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    BlockSignals(const BlockSignals&) = delete;
    BlockSignals& operator=(const BlockSignals&) = delete;

private:
    sigset_t old_{};
};

}  // namespace

void SignalRelay::Arm(const CrashRestore& restore) {
    const BlockSignals block;
    g.ttyFd = restore.ttyFd;
    g.length = std::min(restore.bytes.size(), sizeof g.bytes);
    std::memcpy(g.bytes, restore.bytes.data(), g.length);
    g.modes = restore.modes;
    g.stderrSaved = restore.stderrSaved;
    g.stderrLog = restore.stderrLog;
    g.armed = 1;
}

void SignalRelay::Disarm() {
    const BlockSignals block;
    g.armed = 0;
}

void SignalRelay::StopProcess() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &dfl, &ours);
    if (ours.sa_handler == SIG_IGN) {  // started with stopping switched off
        sigaction(SIGTSTP, &ours, nullptr);
        return;
    }
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    // The whole process group stops, as it would for a Ctrl+Z the terminal
    // turned into a signal: a parent in it (make, a script) stops too, so
    // that the shell takes the terminal back.
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace lj::realtime
