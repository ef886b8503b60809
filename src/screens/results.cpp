// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The results after the last round: the players ranked by their totals on
// the title screen, until a key is pressed.
#include "screens/results.h"

#include <array>
#include <string>
#include <utility>

#include "screens/title_screen.h"

namespace lj {

void ShowResults(Console& con, GameState& gs) {
    static constexpr std::array<const char*, kMaxPlayers + 1> kLabels = {
        "",
        "Speler 1 ...........",
        "Speler 2 ...........",
        "Speler 3 ...........",
    };
    ShowTitleScreen(con, gs);

    // Index 1..PlayerCount; Score itself keeps its order.
    const int players = gs.PlayerCount < 1 ? 0 : gs.PlayerCount > kMaxPlayers ? kMaxPlayers : gs.PlayerCount;
    std::array<int, kMaxPlayers + 1> order{};
    std::array<int, kMaxPlayers + 1> points{};
    for (int i = 1; i <= players; ++i) {
        order[static_cast<std::size_t>(i)] = i;
        points[static_cast<std::size_t>(i)] = gs.Score[static_cast<std::size_t>(i)];
    }
    // The game's own exchange sort: equal totals are never swapped with
    // each other directly, which fixes the order of ties.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(players); ++i) {
        for (std::size_t j = i + 1; j <= static_cast<std::size_t>(players); ++j) {
            if (points[i] < points[j]) {
                std::swap(order[i], order[j]);
                std::swap(points[i], points[j]);
            }
        }
    }

    con.SetColours(15, 1);
    con.SetCursor(12, 37, Cursor::Hidden);
    con.PutText("UITSLAG");
    for (int i = 1; i <= players; ++i) {
        const auto place = static_cast<std::size_t>(i);
        con.SetCursor(14 + i, 26, Cursor::Hidden);
        con.PutFormatted("##", i);
        con.PutText(".");
        con.SetCursor(14 + i, 31, Cursor::Hidden);
        con.PutText(kLabels[static_cast<std::size_t>(order[place])]);
        con.SetCursor(14 + i, 51, Cursor::Hidden);
        con.PutFormatted("####", points[place]);
    }
    con.SetCursor(21, 32, Cursor::Hidden);
    con.PutText("Druk op een toets");

    // Only a key pressed while the results are shown ends them.
    while (!con.PollKey().empty()) {
    }
    while (con.PollKey().empty()) {
    }
}

}  // namespace lj
