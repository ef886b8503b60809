// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The answer phase: the player's beeps, the answer box, 25 seconds to type
// the word, the alarm when they run out, and the judgement.
#include "game/answer.h"

#include <string>

#include "console/keys.h"
#include "screens/abort_prompt.h"
#include "screens/boxes.h"
#include "screens/game_screen.h"
#include "screens/line_editor.h"

namespace lj {
namespace {

constexpr double kAnswerSeconds = 25;

void DrawAnswerBox(Console& con) {
    const std::string blank(static_cast<std::size_t>(kMessageBox.innerWidth()), ' ');
    const std::string rows[8] = {
        box::Top(kMessageBox.width),
        box::Row(blank),
        box::Row(std::string(22, ' ') + "Speler" + std::string(25, ' ')),
        box::Row(blank),
        box::Row(std::string(17, ' ') + "Woord:" + std::string(30, ' ')),
        box::Row(blank),
        box::Row(blank),
        box::Bottom(kMessageBox.width),
    };
    con.SetColours(7, 0);
    for (int i = 0; i < 8; ++i) PutAt(con, kMessageBox.top + i, kMessageBox.column, rows[i]);
}

}  // namespace

void AskAnswer(Console& con, GameState& gs, int player) {
    // One beep for player 1, two for player 2, three for player 3; the
    // 30000 Hz tone cannot be heard and makes the gap between them.
    for (int i = 0; i < player; ++i) {
        con.Tone(1000, 1);
        con.Tone(30000, 1);
    }
    DrawAnswerBox(con);
    con.SetCursor(19, 33, Cursor::Hidden);
    con.PutFormatted("#", player);

    gs.AnswerTimedOut = false;
    con.TimeoutArm(kAnswerSeconds, [&con, &gs] { AnswerTimeUp(con, gs); });
    con.TimeoutEnable();

    con.SetCursor(21, 28, Cursor::Hidden);
    con.SetColours(0, 7);
    std::string answer;
    // A player's button or pad types nothing into the answer: pressed again
    // to buzz, or by a slower player, it must not spoil the word.
    con.AwaitKeys(Awaited::Text);
    EditLine(con, gs, answer, static_cast<int>(gs.HiddenWord.size()), "");
    con.AwaitKeys(Awaited::MenuKeys);
    con.TimeoutDisable();
    if (gs.AbortRequested) return;

    if (gs.AnswerTimedOut) {
        // Whatever was typed, even the whole word, counts for nothing now.
        con.SetColours(15, 0);
        con.SetCursor(23, 20, Cursor::Hidden);
        con.PutText("   UW TIJD IS OM         ");
        con.Pause(1);
        gs.AnswerCorrect = false;
    } else {
        // Both are exactly as long as the word, the answer padded with
        // blanks: anything short of the whole word differs.
        gs.AnswerCorrect = answer == gs.HiddenWord;
    }

    if (con.PollKey() == key::Esc) AskAbort(con, gs);
}

void AnswerTimeUp(Console& con, GameState& gs) {
    gs.AnswerTimedOut = true;
    for (gs.AlarmCounter = 1; gs.AlarmCounter <= 3; ++gs.AlarmCounter) {
        for (const int hz : {300, 500, 700, 500, 300}) con.Tone(hz, 0.5);
    }
}

}  // namespace lj
