// A program in a pseudo-terminal, for the end-to-end tests and the
// benchmarks: start the real binary (or a function in a forked child) with
// the pty as its terminal, type at it, read what it draws, resize it, and
// wait for its end. Waiting always means waiting for the child, with poll()
// and a limit, never a fixed sleep.
//
// With `jobControl` a small stand-in for a shell sits between: the program
// runs in its own process group in the foreground, so that Ctrl+Z really
// stops it; the stand-in reports the stop and continues the program when
// told, as `fg` would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace lj::e2e {

inline std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
};

class Pty {
public:
    // The binary at `path` with spawn.args.
    Pty(const std::string& path, const Spawn& spawn) : Pty(spawn, [&] { Exec(path, spawn); return 127; }) {}
    // `body` in a forked child; its result is the exit status.
    Pty(const Spawn& spawn, const std::function<int()>& body) { Start(spawn, body); }
    ~Pty() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            if (jobControl_) kill(-program_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {master_, slave_, status_, control_}) {
            if (fd >= 0) close(fd);
        }
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    pid_t pid() const { return jobControl_ ? program_ : pid_; }
    int master() const { return master_; }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Waits up to `timeoutMs` for output and returns what came (empty on
    // time-out), with whatever else is already there.
    std::string Read(int timeoutMs) {
        std::string out;
        pollfd p{master_, POLLIN, 0};
        int wait = timeoutMs;
        char buffer[8192];
        while (poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
            wait = 0;
        }
        return out;
    }

    void Resize(int rows, int columns) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
    }

    // The terminal's modes before the program started.
    termios InitialModes() const { return initial_; }
    termios Modes() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }

    // Waits for the end of the program, reading its output meanwhile (handed
    // to `sink`). Returns the wait status, or -1 if it did not end in time.
    int WaitExit(int timeoutMs, const std::function<void(const std::string&)>& sink = nullptr) {
        const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
        for (;;) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                if (sink) sink(Read(0));
                return status;
            }
            const std::int64_t left = (end - NowNs()) / 1'000'000;
            if (left <= 0) return -1;
            const std::string out = Read(static_cast<int>(std::min<std::int64_t>(left, 20)));
            if (sink && !out.empty()) sink(out);
        }
    }

    // Job control only: waits until the program has stopped.
    bool WaitStopped(int timeoutMs) { return ReadStatus(timeoutMs) == 'S'; }
    // Job control only: puts the program back in the foreground and continues it.
    void Continue() {
        const char c = 'C';
        [[maybe_unused]] const ssize_t n = write(control_, &c, 1);
    }

private:
    static void Exec(const std::string& path, const Spawn& spawn) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        const auto set = [&env](const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('='));
            std::erase_if(env, [&name](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
            if (entry.find('=') != std::string::npos) env.push_back(entry);
        };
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

    void Start(const Spawn& spawn, const std::function<int()>& body) {
        jobControl_ = spawn.jobControl;
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
        const std::string name = ptsname(master_);
        slave_ = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) throw std::runtime_error("cannot open " + name);
        Resize(spawn.rows, spawn.columns);
        tcgetattr(slave_, &initial_);
        int status[2] = {-1, -1};
        int control[2] = {-1, -1};
        if (jobControl_ && (pipe2(status, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0)) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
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
            close(status[1]);
            close(control[0]);
            status_ = status[0];
            control_ = control[1];
            char pid[32] = {};
            if (ReadStatus(5000) == 'P') {
                std::size_t k = 0;
                while (k + 1 < sizeof pid && read(status_, pid + k, 1) == 1 && pid[k] != '\n') ++k;
                program_ = static_cast<pid_t>(std::atoi(pid));
            }
        }
    }

    // The stand-in for a shell, in the child: runs `body` in a process group
    // of its own in the foreground and reports on it.
    [[noreturn]] static void RunShell(int tty, int err, int statusFd, int controlFd, const std::function<int()>& body) {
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
        setpgid(program, program);
        tcsetpgrp(tty, program);
        const std::string hello = "P" + std::to_string(program) + "\n";
        [[maybe_unused]] ssize_t n = write(statusFd, hello.data(), hello.size());
        for (;;) {
            int st = 0;
            if (waitpid(program, &st, WUNTRACED) != program) _exit(126);
            if (WIFSTOPPED(st)) {
                tcsetpgrp(tty, getpgrp());
                n = write(statusFd, "S", 1);
                char c = 0;
                if (read(controlFd, &c, 1) != 1) _exit(125);
                tcsetpgrp(tty, program);
                kill(-program, SIGCONT);
                continue;
            }
            n = write(statusFd, "X", 1);
            _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
        }
    }

    char ReadStatus(int timeoutMs) {
        pollfd p{status_, POLLIN, 0};
        const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
        for (;;) {
            // Keep the terminal drained meanwhile, so the program never blocks on it.
            const std::string out = Read(0);
            pending_ += out;
            const int left = static_cast<int>(std::max<std::int64_t>(0, (end - NowNs()) / 1'000'000));
            if (poll(&p, 1, std::min(left, 20)) > 0) {
                char c = 0;
                return read(status_, &c, 1) == 1 ? c : '\0';
            }
            if (left == 0) return '\0';
        }
    }

public:
    // Output read while waiting for a job-control report; take it to keep
    // an emulator up to date.
    std::string TakePending() {
        std::string out = std::move(pending_);
        pending_.clear();
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    int status_ = -1;
    int control_ = -1;
    pid_t pid_ = -1;
    pid_t program_ = -1;
    bool jobControl_ = false;
    bool exited_ = false;
    std::string pending_;
    termios initial_{};
};

}  // namespace lj::e2e
