// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The waiting main menu in the window and in a terminal: CPU used over
// 20 s each, side by side. Needs a display (for instance under Xvfb:
// `Xvfb :99 & DISPLAY=:99 build/bench_window_idle`).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"

namespace {

constexpr int kIdleSeconds = 20;

// CPU nanoseconds all threads of `pid` have run (the scheduler's count:
// finer than the clock ticks of /proc/PID/stat, which a waiting menu
// hardly uses).
long long CpuNs(pid_t pid) {
    long long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

long long IdleCpuNs(pid_t pid) {
    const long long before = CpuNs(pid);
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    return CpuNs(pid) - before;
}

}  // namespace

int main() {
    using namespace lj::bench;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::puts("bench_window_idle needs a display: run it with DISPLAY set (Xvfb will do)");
        return 0;
    }

    // The window: the menu is up well within two seconds.
    const pid_t window = fork();
    if (window == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(LJ_BINARY, LJ_BINARY, "--window", "--mute", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long long windowNs = IdleCpuNs(window);
    kill(window, SIGTERM);
    int status = 0;
    waitpid(window, &status, 0);

    lj::e2e::Spawn spawn;
    spawn.args = {"--mute"};
    Game game(spawn);
    if (!game.UntilText("Kies een mogelijkheid")) {
        std::puts("the terminal's main menu did not appear");
        return 1;
    }
    const long long before = CpuNs(game.pty.pid());
    game.Idle(kIdleSeconds * 1000);  // reading whatever it sends meanwhile
    const long long terminalNs = CpuNs(game.pty.pid()) - before;
    game.pty.Write("9");
    game.pty.WaitExit(5000);

    std::printf("main menu idle for %d s: window %.1f ms CPU, terminal %.1f ms CPU, window/terminal %.2f\n", kIdleSeconds,
                static_cast<double>(windowNs) / 1e6, static_cast<double>(terminalNs) / 1e6,
                terminalNs > 0 ? static_cast<double>(windowNs) / static_cast<double>(terminalNs) : 0.0);
    return 0;
}
#else
int main() {
    std::puts("bench_window_idle needs libvterm (libvterm-dev)");
    return 0;
}
#endif
