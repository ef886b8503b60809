// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A desktop of our own for the window's tests and benchmarks: an X server
// (Xvfb) of a given size, with a window manager (openbox) that puts a frame
// and a title bar around windows, or without one; DISPLAY points at it for
// as long as it lives.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace lj::test {

inline bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        if (access((dirs.substr(at, end - at) + "/" + name).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// A program of the machine, output to /dev/null, ended (SIGTERM) when
// this goes; `keepFd` becomes its descriptor 3.
class Child {
public:
    explicit Child(std::vector<std::string> args, int keepFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Ends it (if it still runs) by `sig` and waits for it.
    void End(int sig = SIGTERM) {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Reads a line from `fd` within `ms` milliseconds; empty when none came.
inline std::string LineWithin(int fd, int ms) {
    std::string line;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

// An environment variable set for as long as this lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// An X server of the given size with openbox managing it (or nothing),
// DISPLAY set to it for as long as this lives. `missing` names a tool that
// is not installed; `error` says why there is no desktop otherwise.
class Desktop {
public:
    Desktop(int width, int height, bool managed = true) {
        for (const char* tool : {"Xvfb", "openbox"}) {
            if (std::string(tool) == "openbox" && !managed) continue;
            if (!OnPath(tool)) {
                missing = std::string(tool) + " is not installed (scripts/ensure-deps test installs it)";
                return;
            }
        }
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        // Xvfb chooses a free display itself and says which on fd 3.
        xvfb_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
            pipeFds[1]);
        close(pipeFds[1]);
        const std::string display = LineWithin(pipeFds[0], 10000);
        close(pipeFds[0]);
        if (!xvfb_->Started() || display.empty()) {
            error = "Xvfb did not start";
            return;
        }
        display_.emplace("DISPLAY", ":" + display);
        error = managed ? StartManager(display) : "";
    }

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    pid_t ServerPid() const { return xvfb_ ? xvfb_->Pid() : -1; }
    // The window manager goes away, as if it had crashed; the X server
    // ends (as at the end of a session), or is killed (as in a crash).
    void KillManager() {
        if (wm_) wm_->End(SIGKILL);
    }
    void EndServer(int sig = SIGTERM) {
        KillManager();
        if (xvfb_) xvfb_->End(sig);
    }

    std::string missing;
    std::string error = "cannot start a desktop";

private:
    // openbox runs its start-up command once it manages the screen.
    std::string StartManager(const std::string& display) {
        const auto fifo = std::filesystem::temp_directory_path() / ("lj_openbox_" + std::to_string(getpid()) + "_" + display);
        if (mkfifo(fifo.c_str(), 0600) != 0) return "cannot make " + fifo.string();
        const int ready = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        wm_ = std::make_unique<Child>(std::vector<std::string>{"openbox", "--startup", "sh -c 'echo >" + fifo.string() + "'"});
        const bool running = ready >= 0 && wm_->Started() && poll(std::array{pollfd{ready, POLLIN, 0}}.data(), 1, 10000) == 1;
        if (ready >= 0) close(ready);
        std::filesystem::remove(fifo);
        return running ? "" : "openbox did not start";
    }

    // This desktop has no session bus. Without an address libdbus, which
    // SDL asks for one, would try to start one through the X server, and
    // keep what it read of the attempt.
    ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lj-no-session-bus"};
    std::optional<ScopedEnv> display_;
    std::unique_ptr<Child> xvfb_;
    std::unique_ptr<Child> wm_;
};

}  // namespace lj::test
