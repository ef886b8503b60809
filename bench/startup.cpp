// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Start-up of the real binary: exec to the title screen drawn in a pty, 50
// times; --help and --version to their end; resident memory and shared
// libraries of a terminal game in the main menu and its peak by the end.
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include <sys/resource.h>
#include <sys/wait.h>

#include "terminal_bench.h"

namespace {

using namespace lj::bench;

constexpr int kRuns = 50;

void Print(const char* what, const std::vector<double>& ms) {
    std::printf("%s (%zu runs): min %.2f ms, median %.2f ms, max %.2f ms\n", what, ms.size(), Percentile(ms, 0.0),
                Percentile(ms, 0.5), Percentile(ms, 1.0));
}

// Runs the binary with `arg`, output to /dev/null; the time to its end
// and its exit status.
double TimeToEnd(const std::string& arg, int& status) {
    const std::int64_t t0 = NowNs();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string binary = Binary();
        execl(binary.c_str(), binary.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(child, &status, 0);
    return static_cast<double>(NowNs() - t0) / 1e6;
}

}  // namespace

int main() {
    const std::string menu = GoldenRows("main_menu_colour");
    std::vector<double> start;
    long rss = 0, hwm = 0;
    int libraries = 0;
    for (int i = 0; i < kRuns; ++i) {
        const std::int64_t t0 = NowNs();
        Game game;
        if (!game.Until([&] { return ScreenRows(game.screen) == menu; }, 10'000)) return std::puts("no title screen"), 1;
        start.push_back(static_cast<double>(NowNs() - t0) / 1e6);
        if (i == kRuns - 1) {
            game.Idle(100);
            rss = StatusKb(game.pty.pid(), "VmRSS");
            hwm = StatusKb(game.pty.pid(), "VmHWM");
            libraries = SharedLibraries(game.pty.pid());
        }
        game.Write("9");
        game.Exit();
    }
    Print("start-up, exec to title screen drawn", start);
    std::printf("terminal game in the main menu: %.1f MB resident (peak %.1f MB), %d shared libraries\n",
                static_cast<double>(rss) / 1024, static_cast<double>(hwm) / 1024, libraries);

    // Once a tone has sounded, SDL's audio is in, with every library Debian's
    // libSDL2 is linked with.
    for (const char* driver : {"dummy", "none-at-all"}) {
        lj::e2e::Spawn spawn;
        spawn.env = {std::string("SDL_AUDIODRIVER=") + driver};
        Game game(spawn);
        if (!game.Until([&] { return ScreenRows(game.screen) == menu; }, 10'000)) return std::puts("no title screen"), 1;
        game.Write("x");  // not a choice: a click
        game.Idle(500);
        std::printf("after the first tone (SDL_AUDIODRIVER=%s): %.1f MB resident (peak %.1f MB), %d shared libraries\n", driver,
                    static_cast<double>(StatusKb(game.pty.pid(), "VmRSS")) / 1024,
                    static_cast<double>(StatusKb(game.pty.pid(), "VmHWM")) / 1024, SharedLibraries(game.pty.pid()));
        game.Write("9");
        game.Exit();
    }

    for (const char* arg : {"--help", "--version"}) {
        std::vector<double> ms;
        int status = 0;
        for (int i = 0; i < kRuns; ++i) ms.push_back(TimeToEnd(arg, status));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s: not an option of this binary (exit status %d)\n", arg, WEXITSTATUS(status));
            continue;
        }
        Print(arg, ms);
    }
    return 0;
}
#else
int main() {
    std::puts("bench_startup needs libvterm (libvterm-dev)");
    return 0;
}
#endif
