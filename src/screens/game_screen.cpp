// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game screen: the title line, the frame of the letter field and the
// message, score and value boxes, with the round counter and the scores.
#include "screens/game_screen.h"

#include <string>

#include "screens/boxes.h"
#include "screens/title_screen.h"

namespace lj {
namespace {

// Top at `top`, middle rows down to `bottom` - 1, bottom at `bottom`.
void DrawBox(Console& con, int top, int bottom, int column, int width) {
    PutAt(con, top, column, box::Top(width));
    for (int r = top + 1; r < bottom; ++r) PutAt(con, r, column, box::Middle(width));
    PutAt(con, bottom, column, box::Bottom(width));
}

}  // namespace

void DrawGameScreen(Console& con, GameState& gs) {
    con.SetColours(7, 0);
    con.SetCursor(2, 4, Cursor::Hidden);
    con.PutFormatted("LETTERJAGT niveau##", gs.Level);

    con.SetColours(7, 0);
    PutAt(con, 2, 54, std::string(kCreditText));

    con.SetColours(7, gs.GridBackground);
    DrawBox(con, 3, 16, 3, 76);  // field frame

    con.SetColours(7, 0);
    DrawBox(con, 17, 21, 59, 20);  // score box
    DrawBox(con, 22, 24, 59, 20);  // value box
    DrawBox(con, 17, 24, 3, 55);   // message box
}

void ShowRoundNumber(Console& con, GameState& gs) {
    con.SetColours(7, 0);
    con.SetCursor(2, 36, Cursor::Hidden);
    con.PutText("Woord :");
    con.PutNumber(gs.RoundNumber);
    con.PutText("   ");
    ShowScores(con, gs);
}

void ShowScores(Console& con, GameState& gs) {
    con.SetColours(7, 0);
    for (int i = 1; i <= gs.PlayerCount && i <= kMaxPlayers; ++i) {
        // One player stands on the middle row of the box.
        const int row = gs.PlayerCount == 1 ? 19 : 17 + i;
        con.SetCursor(row, 61, Cursor::Hidden);
        con.PutText("Speler");
        con.PutNumber(i);
        con.PutText("....");
        con.SetCursor(con.CursorRow(), con.CursorColumn(), Cursor::Hidden);
        con.PutFormatted("###", gs.Score[static_cast<std::size_t>(i)]);
    }
}

void ClearMessageBox(Console& con, GameState& gs) {
    (void)gs;
    con.SetColours(7, 0);
    for (int r = 18; r <= 23; ++r) PutAt(con, r, 4, std::string(53, ' '));
}

}  // namespace lj
