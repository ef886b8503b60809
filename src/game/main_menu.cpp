// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The main menu.
#include "game/main_menu.h"

#include <string>

#include "screens/key_click.h"
#include "screens/title_screen.h"

namespace lj {

// Esc is no way out here: it clicks like other wrong keys and leaves AbortRequested alone, so the
// loop ends only with a listed digit.
void AskMenuChoice(Console& con, GameState& gs) {
    con.SetColours(15, 1);
    for (int r = 10; r <= 22; ++r) {
        con.SetCursor(r, 5, Cursor::Hidden);
        con.PutText(std::string(71, ' '));
    }
    con.SetCursor(15, 31, Cursor::Hidden);
    con.PutText("1. Letterjagt spelen");
    con.NewLine();
    con.SetCursor(16, 31, Cursor::Hidden);
    con.PutText("2. Instrukties");
    con.NewLine();
    con.SetCursor(17, 31, Cursor::Hidden);
    con.PutText("9. Einde programma");
    con.NewLine();
    con.SetCursor(20, 30, Cursor::Hidden);
    con.PutText("Kies een mogelijkheid");
    // Empties the key queue first, or a digit typed before the menu was complete would choose at
    // once.
    while (!con.PollKey().empty()) {
    }
    std::string k;
    while (k != "1" && k != "2" && k != "9") {
        k = con.PollKey();
        if (!k.empty() && k != "1" && k != "2" && k != "9") {
            KeyClick(con);
            k.clear();
        }
    }
    // k holds exactly one digit here, so "9" gives 9, which RunProgram's default branch turns into
    // QuitRequested.
    gs.MenuChoice = k[0] - '0';
}

}  // namespace lj
