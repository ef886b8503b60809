// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Bytes the real game sends to an 80x25 terminal: its title screen, a whole
// repaint of the title and of the game screen at levels 1 and 6 (after a
// resize, as the terminal asks for it all), and one step of the search
// clock in the value box.
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"

namespace {

using namespace lj::bench;

// All the terminal gets until `done`.
std::size_t BytesUntil(Game& game, const std::function<bool()>& done) {
    const std::size_t before = game.output.size();
    game.Until(done, 10'000);
    return game.output.size() - before;
}

// A whole repaint: the terminal grows or shrinks by a row (the screen
// stays where it is), so the game draws all of it again. In a search, just
// after a step of its clock, so that no step falls in.
std::size_t Repaint(Game& game, int rows) {
    if (const int value = Value(game.screen); value > 0) game.Until([&] { return Value(game.screen) != value; }, 5000);
    const std::size_t before = game.output.size();
    game.screen.Resize(rows, lj::kColumns);
    game.pty.Resize(rows, lj::kColumns);
    game.Idle(400);
    return game.output.size() - before;
}

bool StartLevel(Game& game, char level) {
    game.Write("1");
    if (!game.UntilText("Kies het aantal spelers")) return false;
    game.Write("1");
    if (!game.UntilText("Kies het spelniveau")) return false;
    game.Write(std::string(1, level));
    return game.Until([&] { return Value(game.screen) == 30 && game.screen.Contains("DRUK OP DE VOLGENDE"); }, 10'000);
}

}  // namespace

int main() {
    Game game;
    const std::string menu = GoldenRows("main_menu_colour");
    const std::size_t title = BytesUntil(game, [&] { return ScreenRows(game.screen) == menu; });
    if (ScreenRows(game.screen) != menu) return std::puts("no title screen"), 1;
    game.Idle(200);
    const std::size_t titleRepaint = Repaint(game, 26);

    if (!StartLevel(game, '1')) return std::puts("no level-1 search"), 1;
    const std::size_t level1 = Repaint(game, 25);
    // Three steps of the search clock, each a change of two cells.
    std::vector<double> steps;
    for (int i = 0; i < 3; ++i) {
        const int from = Value(game.screen);
        const std::size_t before = game.output.size();
        if (!game.Until([&] { return Value(game.screen) != from; }, 5000)) return std::puts("the search clock stands"), 1;
        game.Idle(30);
        steps.push_back(static_cast<double>(game.output.size() - before));
    }
    game.Write("\x1b");
    if (!game.UntilText("Spel afbreken")) return std::puts("no abort prompt"), 1;
    game.Write("j");
    if (!game.UntilText("Kies een mogelijkheid")) return std::puts("no main menu"), 1;
    if (!StartLevel(game, '6')) return std::puts("no level-6 search"), 1;
    const std::size_t level6 = Repaint(game, 26);
    game.Write("\x1b");
    game.UntilText("Spel afbreken");
    game.Write("j");
    game.UntilText("Kies een mogelijkheid");
    game.Write("9");
    game.Exit();

    std::printf(
        "bytes: title screen as first drawn %zu (with the terminal's set-up), repainted %zu; game screen repainted: "
        "level 1 %zu, level 6 %zu; one step of the search clock (2 cells) %.0f / %.0f / %.0f\n",
        title, titleRepaint, level1, level6, steps[0], steps[1], steps[2]);
    return 0;
}
#else
int main() {
    std::puts("bench_terminal_bytes needs libvterm (libvterm-dev)");
    return 0;
}
#endif
