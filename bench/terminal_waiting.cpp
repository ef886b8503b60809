// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What the real game costs while it waits, state by state: wake-ups, system
// calls, CPU and bytes per second in the main menu, the instructions, the
// search, the abort prompt, the answer box and the results, with an audio
// device (SDL's dummy driver) and without one. The two runs go side by
// side, each in a process of its own. Beside each state, measured over the
// same seconds, a bare ncurses program: one that waits for a key, and for
// the search one that wakes 18.2 times a second.
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "terminal_bench.h"

namespace {

using namespace lj::bench;

constexpr int kWindowMs = 3000;

struct Report {
    std::string text;
    void Line(const char* state, const Game::Cost& c) {
        // A floor of no wake-ups (or system calls) counts as one in 10 s, of
        // no CPU as 1 us/s.
        char line[640];
        std::snprintf(line, sizeof line, "  %-13s wake-ups/s %s; CPU %% %s; syscalls/s %s; %.1f bytes/s\n", state,
                      AgainstFloor(c.wakesPerSecond, c.floorWakesPerSecond, 0.1, "%.1f").c_str(),
                      AgainstFloor(c.cpuPercent, c.floorCpuPercent, 1e-4, "%.4f").c_str(),
                      AgainstFloor(c.syscallsPerSecond, c.floorSyscallsPerSecond, 0.1, "%.1f").c_str(), c.bytesPerSecond);
        text += line;
        if (std::string(state) == "search") {
            // The search wakes once a tick: per tick, the floor's ticks too.
            constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
            std::snprintf(
                line, sizeof line, "  %-13s syscalls/tick %s\n", "",
                AgainstFloor(c.syscallsPerSecond / kTicksPerSecond, c.floorSyscallsPerSecond / kTicksPerSecond, 0.01, "%.2f")
                    .c_str());
            text += line;
        }
    }
};

bool Fail(Report& r, const std::string& why, const Game& game) {
    r.text += "  failed: " + why + "\n" + ScreenRows(game.screen);
    return false;
}

bool Run(const std::string& audioDriver, Report& r) {
    lj::e2e::Spawn spawn;
    spawn.env = {"SDL_AUDIODRIVER=" + audioDriver};
    Game game(spawn);
    Game waiting(LJ_FLOOR_TERMINAL, FloorSpawn(false));
    Game ticking(LJ_FLOOR_TERMINAL, FloorSpawn(true));
    const pid_t idle = waiting.pty.pid();
    for (Game* floor : {&waiting, &ticking}) {
        if (!floor->Until([&] { return FloorDrawn(floor->screen); })) return Fail(r, "the floor did not draw", *floor);
    }
    const std::string menu = GoldenRows("main_menu_colour");
    const auto atMenu = [&] { return game.Until([&] { return ScreenRows(game.screen) == menu; }, 10'000); };
    // The whole title screen first: its last rows are not idle output.
    if (!atMenu()) return Fail(r, "no main menu", game);
    r.Line("main menu", game.Measure(kWindowMs, idle));

    game.Write("2");
    if (!game.Until([&] { return ScreenRows(game.screen) == GoldenRows("instructions_page1_colour"); }, 5000))
        return Fail(r, "no instructions", game);
    r.Line("instructions", game.Measure(kWindowMs, idle));
    game.Write("\x1b");
    if (!atMenu()) return Fail(r, "no way back from the instructions", game);

    game.Write("1");
    if (!game.UntilText("Kies het aantal spelers")) return Fail(r, "no player-count menu", game);
    game.Write("1");
    if (!game.UntilText("Kies het spelniveau")) return Fail(r, "no level menu", game);
    game.Write("1");
    if (!game.Until([&] { return Value(game.screen) == 30; }, 10'000)) return Fail(r, "no search", game);
    r.Line("search", game.Measure(kWindowMs, ticking.pty.pid()));

    game.Write("\x1b");
    if (!game.UntilText("Spel afbreken")) return Fail(r, "no abort prompt", game);
    game.Idle(50);
    r.Line("abort prompt", game.Measure(kWindowMs, idle));
    game.Write("n");
    if (!game.Until([&] { return !game.screen.Contains("Spel afbreken"); }, 5000)) return Fail(r, "the prompt stays", game);

    // Ten rounds: buzz at once and give no answer; the first answer box is
    // measured, the results after the last round.
    for (int round = 1; round <= 10; ++round) {
        const std::string number = "Woord : " + std::to_string(round) + " ";
        if (!game.Until([&] { return game.screen.Contains(number) && game.screen.Contains("DRUK OP DE VOLGENDE"); }, 60'000))
            return Fail(r, "no round " + std::to_string(round), game);
        game.Idle(100);
        game.Write("1");
        if (!game.UntilText("Woord:", 5000)) return Fail(r, "no answer box", game);
        game.Idle(50);
        if (round == 1) r.Line("answer box", game.Measure(kWindowMs, idle));
        game.Write("\r");
    }
    if (!game.UntilText("Druk op een toets", 60'000)) return Fail(r, "no results", game);
    game.Idle(50);
    r.Line("results", game.Measure(kWindowMs, idle));
    game.Write(" ");
    if (!atMenu()) return Fail(r, "no way back from the results", game);
    game.Write("9");
    if (game.Exit() != 0) return Fail(r, "no clean exit", game);
    for (Game* floor : {&waiting, &ticking}) {
        floor->Write("q");
        floor->Exit();
    }
    return true;
}

}  // namespace

int main() {
    struct Mode {
        const char* driver;
        const char* title;
    };
    const Mode modes[] = {{"dummy", "with an audio device (SDL_AUDIODRIVER=dummy)"},
                          {"none-at-all", "without an audio device (SDL_AUDIODRIVER names none)"}};
    std::vector<std::pair<pid_t, std::string>> runs;
    for (const Mode& m : modes) {
        const std::string file = "/tmp/letterjagt_bench_waiting_" + std::to_string(getpid()) + "_" + m.driver;
        const pid_t child = fork();
        if (child == 0) {
            Report r;
            r.text = std::string("waiting, ") + m.title + ":\n";
            const bool ok = Run(m.driver, r);
            std::ofstream(file) << r.text;
            _exit(ok ? 0 : 1);
        }
        runs.emplace_back(child, file);
    }
    int failures = 0;
    for (const auto& [child, file] : runs) {
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        std::ifstream in(file);
        std::fputs(std::string(std::istreambuf_iterator<char>(in), {}).c_str(), stdout);
        std::remove(file.c_str());
    }
    return failures == 0 ? 0 : 1;
}
#else
int main() {
    std::puts("bench_terminal_waiting needs libvterm (libvterm-dev)");
    return 0;
}
#endif
