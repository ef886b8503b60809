// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

// Runs a program on a fresh pseudo-terminal and lets the test process type at it and collect what
// it draws. Pty forks the child and keeps the master end; whatever a wait reads from it gathers in
// unread_ until Read() hands it out, and Session passes that on to the emulator and its
// transcript. With job control a middle process sits between, sending P and the pid, S for a stop
// and X for the end over one pipe and taking one byte per continue over another. Waits keep
// emptying the master, since a program facing a full terminal would block and never reach the
// awaited state.
extern char** environ;

namespace lj::e2e {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// Rounds down, so 1.9 ms left gives 1 and 0.9 ms gives 0, which callers take as time-out. The
// clamp matters because poll() takes a negative time as no limit.
int MsLeft(std::int64_t end) { return static_cast<int>(std::max<std::int64_t>(0, (end - NowNs()) / 1'000'000)); }

// Comes back only when execve fails; the caller then returns 127 as the exit status.
void Exec(const std::string& path, const Spawn& spawn) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    const auto set = [&env](const std::string& entry) {
        // Without an equals sign find() gives npos and the whole entry is the name, so it is
        // removed and not put back. The match below includes the equals sign: LINES leaves a
        // variable such as LINES_MAX alone.
        const std::string name = entry.substr(0, entry.find('='));
        std::erase_if(env, [&name](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (entry.find('=') != std::string::npos) env.push_back(entry);
    };
    // The defaults go first so that spawn.env can override them. COLUMNS and LINES must go because
    // curses would believe them over the size of the pty.
    for (const char* d : {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR", "ESCDELAY", "COLUMNS", "LINES"}) set(d);
    for (const auto& e : spawn.env) set(e);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : spawn.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
}

// The stand-in for a shell, in the child: runs `body` in a process group
// of its own in the foreground and reports on it.
[[noreturn]] void RunShell(int tty, int err, int statusFd, int controlFd, const std::function<int()>& body) {
    // Once the program's group is in the foreground this process is in the background, where
    // tcsetpgrp() would stop it with SIGTTOU. The child inherits the ignoring for its own call,
    // then restores the default, as an ignored signal would stay ignored across exec.
    signal(SIGTTOU, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        tcsetpgrp(tty, getpid());
        signal(SIGTTOU, SIG_DFL);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(err >= 0 ? err : tty, 2);
        if (tty > 2) close(tty);
        _exit(body());
    }
    // Parent and child both set the group and the foreground, so it does not matter which of them
    // runs first after the fork.
    setpgid(program, program);
    tcsetpgrp(tty, program);
    const std::string hello = "P" + std::to_string(program) + "\n";
    [[maybe_unused]] ssize_t n = write(statusFd, hello.data(), hello.size());
    for (;;) {
        int st = 0;
        if (waitpid(program, &st, WUNTRACED) != program) _exit(126);
        if (WIFSTOPPED(st)) {
            // Takes the terminal back before reporting, so the foreground has already changed when
            // the test sees the S. On continuing, the program gets the foreground before SIGCONT,
            // or its first terminal access could stop it again.
            tcsetpgrp(tty, getpgrp());
            n = write(statusFd, "S", 1);
            char c = 0;
            if (read(controlFd, &c, 1) != 1) _exit(125);
            tcsetpgrp(tty, program);
            kill(-program, SIGCONT);
            continue;
        }
        n = write(statusFd, "X", 1);
        // A death by signal becomes an ordinary exit code, as in a shell: SIGKILL, 9, gives 137.
        // WaitExit() therefore sees a normal exit under job control.
        _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
    }
}

}  // namespace

Pty::Pty(const std::string& path, const Spawn& spawn)
    : Pty(spawn, [&] {
          Exec(path, spawn);
          return 127;
      }) {}

Pty::Pty(const Spawn& spawn, const std::function<int()>& body) { Start(spawn, body); }

Pty::~Pty() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        if (jobControl_ && program_ > 0) kill(-program_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {master_, slave_, status_, control_}) {
        if (fd >= 0) close(fd);
    }
}

void Pty::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Appends what the terminal has to unread_, waiting up to `timeoutMs` for
// the first of it.
void Pty::Drain(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    int wait = timeoutMs;
    char buffer[8192];
    for (;;) {
        const int r = poll(&p, 1, wait);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & POLLIN)) return;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        unread_.append(buffer, static_cast<std::size_t>(n));
        // Only the first poll waits; later rounds take what is already there and return once
        // nothing is left.
        wait = 0;
    }
}

std::string Pty::Read(int timeoutMs) {
    // Output kept from an earlier wait is handed out at once, together with anything that has come
    // since.
    Drain(unread_.empty() ? timeoutMs : 0);
    std::string out = std::move(unread_);
    unread_.clear();
    return out;
}

void Pty::Resize(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &ws);
}

termios Pty::Modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

// The result is the raw wait status, to be taken apart with WIFEXITED and its kin. A child can be
// reaped once, so a further call after success runs until the time-out and gives -1.
int Pty::WaitExit(int timeoutMs, const std::function<void(const std::string&)>& sink) {
    const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            // Read after the reaping, so that output written just before the end is still
            // collected.
            const std::string rest = Read(0);
            if (sink && !rest.empty()) sink(rest);
            return status;
        }
        const int left = MsLeft(end);
        if (left <= 0) return -1;
        // The program's end closes no descriptor the pty would report, so
        // look again at least every 20 ms.
        const std::string out = Read(std::min(left, 20));
        if (sink && !out.empty()) sink(out);
    }
}

// An X or a time-out gives false, so a program that ends instead of stopping does not use up the
// whole wait.
bool Pty::WaitStopped(int timeoutMs) { return ReadStatus(timeoutMs) == 'S'; }

// Call it after a reported stop: a byte sent earlier waits in the pipe and would continue the next
// stop at once.
void Pty::Continue() {
    const char c = 'C';
    [[maybe_unused]] const ssize_t n = write(control_, &c, 1);
}

void Pty::Start(const Spawn& spawn, const std::function<int()>& body) {
    jobControl_ = spawn.jobControl;
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
    const std::string name = ptsname(master_);
    // This end stays open here so that Modes() works even after the program has ended. O_NOCTTY
    // keeps the pty from becoming the test process's own controlling terminal.
    slave_ = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("cannot open " + name);
    // Size and initial modes are settled before the fork, so the program cannot have changed the
    // modes and finds the right size from its first look.
    Resize(spawn.rows, spawn.columns);
    tcgetattr(slave_, &initial_);
    int status[2] = {-1, -1};
    int control[2] = {-1, -1};
    if (jobControl_ && (pipe2(status, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0)) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // TIOCSCTTY needs a session leader without a controlling terminal, which setsid() makes of
        // the child.
        setsid();
        const int tty = open(name.c_str(), O_RDWR);
        ioctl(tty, TIOCSCTTY, 0);
        const int err = spawn.stderrToTerminal ? -1 : open(spawn.stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // the crash tests kill with SIGSEGV
        if (!jobControl_) {
            dup2(tty, 0);
            dup2(tty, 1);
            dup2(err >= 0 ? err : tty, 2);
            if (tty > 2) close(tty);
            _exit(body());
        }
        RunShell(tty, err, status[1], control[0], body);
    }
    if (jobControl_) {
        // With its own copy of the writing end closed, this process gets a hang-up on status_ when
        // the last writer is gone.
        close(status[1]);
        close(control[0]);
        status_ = status[0];
        control_ = control[1];
        char pid[32] = {};
        if (ReadStatus(5000) == 'P') {
            std::size_t k = 0;
            while (k + 1 < sizeof pid && read(status_, pid + k, 1) == 1 && pid[k] != '\n') ++k;
            // After P, a report of 1234 and a newline leaves those characters in the zeroed
            // buffer, and atoi stops at the newline. Without a P, program_ stays -1 and the
            // destructor signals no group.
            program_ = static_cast<pid_t>(std::atoi(pid));
        }
    }
}

char Pty::ReadStatus(int timeoutMs) {
    const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    for (;;) {
        // Both at once: the program may draw while the report is on its way,
        // and it must never block on a full terminal. What it drew stays in
        // unread_ for the next Read().
        pollfd p[2] = {{status_, POLLIN, 0}, {master_, POLLIN, 0}};
        const int left = MsLeft(end);
        const int r = poll(p, 2, left);
        if (r < 0 && errno == EINTR) continue;
        // The terminal comes before the report, so what was drawn ahead of a stop is in unread_
        // when this returns.
        if (p[1].revents & POLLIN) Drain(0);
        if (p[0].revents & (POLLIN | POLLHUP)) {
            char c = 0;
            return read(status_, &c, 1) == 1 ? c : '\0';
        }
        // Tested after the poll, so even a time-out of 0 picks up a report that is already there.
        if (r == 0 && left == 0) return '\0';
    }
}

Session::Session(const std::string& path, const Spawn& spawn, const std::string& prefill)
    : screen(spawn.rows, spawn.columns), pty(path, spawn), before(pty.InitialModes()), answersSync_(spawn.synchronizedOutput) {
    screen.Feed(prefill);
    screen.synchronizedOutput = answersSync_;
}

Session::Session(const Spawn& spawn, const std::function<int()>& body)
    : screen(spawn.rows, spawn.columns), pty(spawn, body), before(pty.InitialModes()), answersSync_(spawn.synchronizedOutput) {
    screen.synchronizedOutput = answersSync_;
}

void Session::Take(const std::string& out, const OutputSink& onOutput) {
    if (out.empty()) return;
    output += out;
    if (answersSync_) {
        // The question whether mode 2026 is known: it is, and reset.
        static constexpr std::string_view kQuestion = "\x1b[?2026$p";
        for (std::size_t at; (at = output.find(kQuestion, asked_)) != std::string::npos; asked_ = at + kQuestion.size())
            pty.Write("\x1b[?2026;2$y");
        asked_ = std::max(asked_, output.size() - std::min(output.size(), kQuestion.size() - 1));
    }
    screen.Feed(out);
    if (onOutput) onOutput(out, NowNs());
}

bool Session::Until(const std::function<bool()>& done, int timeoutMs, const OutputSink& onOutput) {
    const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    for (;;) {
        // Tested before the clock, so a condition met by the last read still counts, and one that
        // already holds succeeds with a time-out of 0.
        if (done()) return true;
        const int left = MsLeft(end);
        if (left <= 0) return false;
        Take(pty.Read(left), onOutput);
    }
}

bool Session::UntilText(const std::string& utf8, int timeoutMs) {
    // Searches the emulator's screen, not the bytes, so a text split over two reads is still
    // found.
    return Until([&] { return screen.Contains(utf8); }, timeoutMs);
}

void Session::Idle(int ms, const OutputSink& onOutput) {
    Until([] { return false; }, ms, onOutput);
}

bool Session::WaitStopped(int timeoutMs) {
    const bool stopped = pty.WaitStopped(timeoutMs);
    // Waiting for the report left the program's last drawing in unread_; this brings the emulator
    // up to date, also after a time-out.
    Poll();
    return stopped;
}

int Session::Exit(int timeoutMs) {
    return pty.WaitExit(timeoutMs, [this](const std::string& out) { Take(out, nullptr); });
}

}  // namespace lj::e2e
