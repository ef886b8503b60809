// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real game in a real terminal, driven through its menus: the search
// clock (CPU, bytes per step, its 1200 ticks against the wall clock), the
// answer field and the abort prompt (CPU and wake-ups while they wait).
// Beside each, over the same seconds, a bare ncurses program: for the
// search one that wakes 18.2 times a second, else one that waits for a key.
// CPU is the scheduler's count in nanoseconds.
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"

namespace {

using namespace lj::bench;

// The game's and the floor's CPU and wake-ups from now until Report.
struct Window {
    pid_t game;
    pid_t floor;
    long long gameNs = CpuNs(game);
    long long floorNs = CpuNs(floor);
    long long gameWakes = ContextSwitches(game);
    long long floorWakes = ContextSwitches(floor);
    std::int64_t start = NowNs();

    void Report(const char* what, std::size_t bytes) const {
        const double seconds = static_cast<double>(NowNs() - start) / 1e9;
        const auto share = [&](long long ns) { return 100.0 * static_cast<double>(ns) / 1e9 / seconds; };
        const auto rate = [&](long long n) { return static_cast<double>(n) / seconds; };
        std::printf(
            "%s, %.1f s: CPU %% of a core %s; wake-ups/s %s; %zu bytes sent\n", what, seconds,
            AgainstFloor(share(CpuNs(game) - gameNs), share(CpuNs(floor) - floorNs), 1e-4, "%.4f").c_str(),
            AgainstFloor(rate(ContextSwitches(game) - gameWakes), rate(ContextSwitches(floor) - floorWakes), 0.1, "%.1f").c_str(),
            bytes);
    }
};

}  // namespace

int main() {
    const double tick = 65536.0 / 1193182.0;
    Game game;
    Game waiting(LJ_FLOOR_TERMINAL, FloorSpawn(false));
    Game ticking(LJ_FLOOR_TERMINAL, FloorSpawn(true));
    for (Game* floor : {&waiting, &ticking}) {
        if (!floor->Until([&] { return FloorDrawn(floor->screen); })) return std::puts("the floor did not draw"), 1;
    }
    if (!game.UntilText("Kies een mogelijkheid")) return std::puts("no main menu"), 1;
    game.pty.Write("1");
    if (!game.UntilText("Kies het aantal spelers")) return std::puts("no player-count menu"), 1;
    game.pty.Write("1");
    if (!game.UntilText("Kies het spelniveau")) return std::puts("no level menu"), 1;
    game.pty.Write("1");
    if (!game.Until([&] { return Value(game.screen) == 30; }, 10000)) return std::puts("no search clock"), 1;

    // The search clock, from 30 to its end.
    struct Step {
        int value;
        std::int64_t at;
        std::size_t bytes;
    };
    std::vector<Step> steps{{30, NowNs(), 0}};
    const Window search{game.pty.pid(), ticking.pty.pid()};
    std::size_t bytes = 0;
    game.Until([&] { return steps.back().value == 0; }, 80'000,
               [&](const std::string& out, std::int64_t at) {
                   bytes += out.size();
                   const int v = Value(game.screen);
                   if (v >= 0 && v != steps.back().value) steps.push_back({v, at, out.size()});
               });
    search.Report("search clock (30 to 0)", bytes);
    std::vector<double> stepBytes;
    std::vector<double> stepTicks;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        stepBytes.push_back(static_cast<double>(steps[i].bytes));
        stepTicks.push_back(static_cast<double>(steps[i].at - steps[i - 1].at) / 1e9 / tick);
    }
    std::printf("search clock steps: %zu, each %.2f ticks median (%.2f .. %.2f); bytes per step median %.0f, max %.0f\n",
                steps.size() - 1, Percentile(stepTicks, 0.5), Percentile(stepTicks, 0.0), Percentile(stepTicks, 1.0),
                Percentile(stepBytes, 0.5), Percentile(stepBytes, 1.0));
    if (steps.size() > 1) {
        const double wall = static_cast<double>(steps.back().at - steps.front().at) / 1e9;
        const double ideal = static_cast<double>(steps.size() - 1) * 40 * tick;
        std::printf("search clock %d to %d: %.4f s of wall time for %zu x 40 = %zu ticks (%.4f s): off by %.3f ticks\n",
                    steps.front().value, steps.back().value, wall, steps.size() - 1, (steps.size() - 1) * 40, ideal,
                    (wall - ideal) / tick);
    }

    // The answer field: the next round, player 1 presses his key at once.
    if (!game.Until([&] { return Value(game.screen) == 30; }, 30'000)) return std::puts("no second round"), 1;
    game.Idle(300);
    game.pty.Write("1");
    game.Idle(500);
    {
        const Window answer{game.pty.pid(), waiting.pty.pid()};
        std::size_t b = 0;
        game.Idle(20'000, [&](const std::string& out, std::int64_t) { b += out.size(); });
        answer.Report("answer field (20 s of its 25)", b);
    }

    // The abort prompt: Esc in the search of the round after. (The value
    // box still shows 30 while the answer box stands: the round is told by
    // its number and the key legend of its search.)
    if (!game.Until([&] { return game.screen.Contains("Woord : 3 ") && game.screen.Contains("DRUK OP DE VOLGENDE"); }, 40'000))
        return std::puts("no third round"), 1;
    if (!game.Until([&] { return Value(game.screen) == 30; }, 10'000)) return std::puts("no search in the third round"), 1;
    game.Idle(300);
    game.pty.Write("\x1b");
    if (!game.UntilText("Spel afbreken")) return std::puts("no abort prompt"), 1;
    {
        const Window prompt{game.pty.pid(), waiting.pty.pid()};
        std::size_t b = 0;
        game.Idle(30'000, [&](const std::string& out, std::int64_t) { b += out.size(); });
        prompt.Report("abort prompt", b);
    }
    game.pty.Write("j");
    if (!game.UntilText("Kies een mogelijkheid")) return std::puts("the game did not end"), 1;
    game.pty.Write("9");
    game.pty.WaitExit(5000);
    for (Game* floor : {&waiting, &ticking}) {
        floor->Write("q");
        floor->Exit();
    }
    return 0;
}
#else
int main() {
    std::puts("bench_terminal_game needs libvterm (libvterm-dev)");
    return 0;
}
#endif
