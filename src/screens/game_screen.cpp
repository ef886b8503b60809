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

void DrawBox(Console& con, const ScreenBox& b) {
    PutAt(con, b.top, b.column, box::Top(b.width));
    for (int r = b.firstRow(); r <= b.lastRow(); ++r) PutAt(con, r, b.column, box::Middle(b.width));
    PutAt(con, b.bottom, b.column, box::Bottom(b.width));
}

}  // namespace

void DrawGameScreen(Console& con, GameState& gs) {
    con.SetColours(7, 0);
    con.SetCursor(2, 4, Cursor::Hidden);
    con.PutFormatted("LETTERJAGT niveau##", gs.Level);

    con.SetColours(7, 0);
    PutAt(con, 2, 54, std::string(kCreditText));

    con.SetColours(7, gs.GridBackground);
    DrawBox(con, kFieldFrame);

    con.SetColours(7, 0);
    DrawBox(con, kScoreBox);
    DrawBox(con, kValueBox);
    DrawBox(con, kMessageBox);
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
        const int row = gs.PlayerCount == 1 ? kScoreBox.top + 2 : kScoreBox.top + i;
        con.SetCursor(row, kScoreBox.innerColumn() + 1, Cursor::Hidden);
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
    for (int r = kMessageBox.firstRow(); r <= kMessageBox.lastRow(); ++r)
        PutAt(con, r, kMessageBox.innerColumn(), std::string(static_cast<std::size_t>(kMessageBox.innerWidth()), ' '));
}

}  // namespace lj
