// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// How a round ended: GOED or FOUT letter by letter after the reveal, or the
// message that nobody found the word.
#include "game/verdicts.h"

#include <array>
#include <string>

#include "console/keys.h"
#include "game/reveal.h"
#include "screens/abort_prompt.h"
#include "screens/game_screen.h"

namespace lj {
namespace {

struct Verdict {
    std::array<char, 4> letters;
    int firstHz;
    int secondHz;
};

constexpr Verdict kCorrect{{'G', 'O', 'E', 'D'}, 750, 500};
constexpr Verdict kWrong{{'F', 'O', 'U', 'T'}, 350, 200};

// The reveal, half a second of quiet, then one letter with its two tones
// every half second on row 23 of the answer box.
void ShowVerdict(Console& con, GameState& gs, const Verdict& verdict) {
    RevealWord(con, gs);
    if (gs.AbortRequested) return;
    con.Pause(0.5);
    int column = 26;
    for (const char letter : verdict.letters) {
        if (con.PollKey() == key::Esc) {
            AskAbort(con, gs);
            if (gs.AbortRequested) return;
        }
        con.SetColours(15, 0);
        con.SetCursor(23, column, Cursor::Hidden);
        con.PutText(std::string(1, letter));
        con.Tone(verdict.firstHz, 1);
        con.Tone(verdict.secondHz, 1);
        con.Pause(0.5);
        column += 2;
    }
}

}  // namespace

void ShowCorrect(Console& con, GameState& gs) { ShowVerdict(con, gs, kCorrect); }

void ShowWrong(Console& con, GameState& gs) { ShowVerdict(con, gs, kWrong); }

void ShowNotGuessed(Console& con, GameState& gs) {
    ClearMessageBox(con, gs);
    con.SetColours(15, 0);
    con.SetCursor(20, 17, Cursor::Hidden);
    con.PutText("HET WOORD IS NIET GERADEN");
    // A falling sweep, longer than the tone queue: the last calls wait for
    // room, and the rest plays on while the game goes on.
    for (int hz = 500; hz >= 50; hz -= 10) con.Tone(hz, 1);
}

}  // namespace lj
