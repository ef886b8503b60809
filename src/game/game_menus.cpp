// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player-count and level menus, written over the title screen below
// the banner before every game.
#include "game/game_menus.h"

#include <array>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "screens/key_click.h"

namespace lj {
namespace {

struct MenuLine {
    int row;
    int column;
    std::string_view text;
};

// Draws the menu, then waits for one of the digits "1".."maxDigit". Esc
// gives the choice up; every other key clicks. Returns the digit's value,
// or 0 after Esc (with AbortRequested set).
template <std::size_t N>
int AskDigit(Console& con, GameState& gs, const std::array<MenuLine, N>& items, const MenuLine& prompt, char maxDigit) {
    con.SetColours(15, 1);
    for (int r = 11; r <= 22; ++r) {
        con.SetCursor(r, 5, Cursor::Hidden);
        con.PutText(std::string(71, ' '));
    }
    for (const MenuLine& item : items) {
        con.SetCursor(item.row, item.column, Cursor::Hidden);
        con.PutText(item.text);
        con.NewLine();
    }
    con.SetCursor(prompt.row, prompt.column, Cursor::Hidden);
    con.PutText(prompt.text);

    // Keys typed while the menu was drawn choose nothing.
    while (!con.PollKey().empty()) {
    }
    const auto accepted = [maxDigit](const std::string& k) { return k.size() == 1 && k[0] >= '1' && k[0] <= maxDigit; };
    std::string k;
    while (!accepted(k)) {
        k = con.PollKey();
        if (k == key::Esc) {
            gs.AbortRequested = true;
            return 0;
        }
        if (!k.empty() && !accepted(k)) {
            KeyClick(con);
            k.clear();
        }
    }
    return k[0] - '0';
}

}  // namespace

void AskPlayerCount(Console& con, GameState& gs) {
    static constexpr std::array<MenuLine, 3> kItems = {{
        {15, 35, "1. 1 Speler"},
        {16, 35, "2. 2 Spelers"},
        {17, 35, "3. 3 Spelers"},
    }};
    const int choice = AskDigit(con, gs, kItems, {20, 30, "Kies het aantal spelers"}, '3');
    if (choice != 0) gs.PlayerCount = choice;
}

void AskLevel(Console& con, GameState& gs) {
    static constexpr std::array<MenuLine, 6> kItems = {{
        {13, 35, "1. Niveau 1"},
        {14, 35, "2. Niveau 2"},
        {15, 35, "3. Niveau 3"},
        {16, 35, "4. Niveau 4"},
        {17, 35, "5. Niveau 5"},
        {18, 35, "6. Niveau 6"},
    }};
    const int choice = AskDigit(con, gs, kItems, {20, 32, "Kies het spelniveau"}, '6');
    if (choice != 0) gs.Level = choice;
}

}  // namespace lj
