// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The waiting main menu in a real terminal: CPU used over 30 s (beside a
// bare ncurses program that waits for a key, over the same seconds), and
// the time from a key to the screen's answer (the first byte, and the
// whole screen).
#include <sys/resource.h>

#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"

int main() {
    using namespace lj::bench;
    const std::string prompt = "Kies een mogelijkheid";
    const std::string menu = GoldenRows("main_menu_colour");
    Game game;
    Game floor(LJ_FLOOR_TERMINAL, FloorSpawn(false));
    if (!floor.Until([&] { return FloorDrawn(floor.screen); })) return std::puts("the floor did not draw"), 1;
    // The whole title screen, not just its prompt: the rows after it are
    // the screen being drawn, not output of an idle menu.
    if (!game.Until([&] { return ScreenRows(game.screen) == menu; }, 10'000)) {
        std::puts("the main menu did not appear");
        return 1;
    }

    // Idle CPU: the menu waits for a key for 30 s.
    constexpr int kIdleMs = 30'000;
    const long long cpu0 = CpuNs(game.pty.pid());
    const long long floor0 = CpuNs(floor.pty.pid());
    std::size_t bytes = 0;
    game.Idle(kIdleMs, [&](const std::string& out, std::int64_t) { bytes += out.size(); });
    const auto ms = [](long long ns) { return static_cast<double>(ns) / 1e6; };
    std::printf("main menu idle for %d s: ms CPU %s; %zu bytes sent\n", kIdleMs / 1000,
                AgainstFloor(ms(CpuNs(game.pty.pid()) - cpu0), ms(CpuNs(floor.pty.pid()) - floor0), 0.03).c_str(), bytes);

    // Key to screen: "1" opens the player-count menu, Esc goes back.
    std::vector<double> first;
    std::vector<double> complete;
    for (int i = 0; i < 50; ++i) {
        const std::int64_t sent = NowNs();
        game.pty.Write("1");
        std::int64_t firstAt = 0;
        std::int64_t lastAt = 0;
        game.Until([&] { return game.screen.Contains("Kies het aantal spelers"); }, 5000,
                   [&](const std::string&, std::int64_t at) {
                       if (firstAt == 0) firstAt = at;
                       lastAt = at;
                   });
        if (firstAt == 0) {
            std::puts("the player-count menu did not appear");
            return 1;
        }
        first.push_back(static_cast<double>(firstAt - sent) / 1e6);
        complete.push_back(static_cast<double>(lastAt - sent) / 1e6);
        game.pty.Write("\x1b");
        game.Until([&] { return ScreenRows(game.screen) == menu; }, 5000);
    }
    std::printf(
        "key to screen (\"1\" -> player-count menu, 50 times): first byte median %.3f ms, p95 %.3f ms, max %.3f ms; "
        "whole screen median %.3f ms, max %.3f ms\n",
        Percentile(first, 0.5), Percentile(first, 0.95), Percentile(first, 1.0), Percentile(complete, 0.5),
        Percentile(complete, 1.0));

    game.pty.Write("9");
    const int status = game.pty.WaitExit(5000);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double total = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("whole run: %.3f s CPU (getrusage of the child), exit status %d\n", total, WEXITSTATUS(status));
    floor.Write("q");
    floor.Exit();
    return 0;
}
#else
int main() {
    std::puts("bench_terminal_menu needs libvterm (libvterm-dev)");
    return 0;
}
#endif
