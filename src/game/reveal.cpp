// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The hint letters that start to blink during the search, and the reveal
// of the word, letter by letter from its first along its Direction.
#include "game/reveal.h"

#include <string>

#include "console/keys.h"
#include "game/letter_field.h"
#include "screens/abort_prompt.h"

namespace lj {

void ShowHintLetter(Console& con, GameState& gs, Hint which) {
    const bool first = which == Hint::First;
    const int row = first ? gs.FirstHintRow : gs.SecondHintRow;
    const int column = first ? gs.FirstHintColumn : gs.SecondHintColumn;
    con.SetColours(31, gs.GridBackground);
    const auto [screenRow, screenColumn] = CellScreenPosition(gs, row, column);
    con.SetCursor(screenRow, screenColumn, Cursor::Hidden);
    con.PutText(std::string(1, gs.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
    // Rising and falling: this takes the place of the clock's tick.
    con.Tone(500, 0.3);
    con.Tone(700, 0.3);
    con.Tone(500, 0.3);
}

void RevealWord(Console& con, GameState& gs) {
    int row = gs.WordStartRow;
    int column = gs.WordStartColumn;
    const auto step = DirectionStep(gs.Direction);
    for (const char letter : gs.HiddenWord) {
        con.SetColours(0, 7);
        const auto [screenRow, screenColumn] = CellScreenPosition(gs, row, column);
        con.SetCursor(screenRow, screenColumn, Cursor::Hidden);
        con.PutText(std::string(1, letter));
        row += step.row;
        column += step.column;
        con.Tone(600, 1);
        con.Pause(0.3);
        // Esc is the only key that counts here; one key per letter.
        if (con.PollKey() == key::Esc) {
            AskAbort(con, gs);
            if (gs.AbortRequested) return;
        }
    }
}

}  // namespace lj
