// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The search phase: the letter field, the key legend, the search clock
// counting the points at stake down from 30, and the players' keys.
#include "game/search.h"

#include <string>

#include "console/keys.h"
#include "game/answer.h"
#include "game/letter_field.h"
#include "game/reveal.h"
#include "screens/abort_prompt.h"
#include "screens/boxes.h"
#include "screens/game_screen.h"
#include "screens/key_click.h"

namespace lj {
namespace {

// One step of the clock is this many polls of one tick each.
constexpr int kPollsPerStep = 40;

// Acts on one key read during the search: sets Buzzer for a player's own
// key, opens the abort prompt on Esc, clicks for everything else.
void ActOnKey(Console& con, GameState& gs, const std::string& k) {
    if (k.empty()) return;
    if (k == key::Space || k == "1") {
        gs.Buzzer = 1;
    } else if (k == key::Enter || k == "2") {
        if (gs.PlayerCount >= 2) {
            gs.Buzzer = 2;
        } else {
            KeyClick(con);
        }
    } else if (k == key::Tab || k == "3") {
        if (gs.PlayerCount == 3) {
            gs.Buzzer = 3;
        } else {
            KeyClick(con);
        }
    } else if (k == key::Esc) {
        AskAbort(con, gs);
    } else {
        KeyClick(con);
    }
}

// The search clock, from 30 down: ends when a player buzzes (Buzzer), when
// the game is abandoned or when the clock has shown its 0 (Buzzer 0).
void CountDown(Console& con, GameState& gs) {
    for (gs.RoundValue = 30; gs.RoundValue >= 0; --gs.RoundValue) {
        con.SetColours(15, 0);
        con.SetCursor(23, 68, Cursor::Hidden);
        con.PutFormatted("##", gs.RoundValue);
        if (gs.RoundValue == 15) {
            ShowHintLetter(con, gs, Hint::First);
        } else if (gs.RoundValue == 5) {
            ShowHintLetter(con, gs, Hint::Second);
        } else {
            con.Tone(300, 0.3);
            con.Tone(500, 0.3);
            con.Tone(300, 0.3);
        }
        if (gs.RoundValue == 0) break;  // the 0 is shown; no key can be taken now
        // The clock only moves with these polls, so it stands still while
        // the abort prompt is open.
        for (int poll = 0; poll < kPollsPerStep; ++poll) {
            con.Pause(0.05);
            gs.Buzzer = 0;
            ActOnKey(con, gs, key::Capitals(con.PollKey()));
            if (gs.AbortRequested || gs.Buzzer != 0) return;
        }
    }
}

}  // namespace

void ShowKeyLegend(Console& con, GameState& gs) {
    const std::string blank(static_cast<std::size_t>(kMessageBox.innerWidth()), ' ');
    const std::string rows[8] = {
        box::Top(kMessageBox.width),
        box::Row("   DRUK OP DE VOLGENDE TOETS ALS U HET WOORD WEET:   "),
        box::Row(blank),
        box::Row("               Speler 1: [1] of [SPATIE]             "),
        box::Row(gs.PlayerCount >= 2 ? "               Speler 2: [2] of [ENTER]              " : blank),
        box::Row(gs.PlayerCount == 3 ? "               Speler 3: [3] of [TAB]                " : blank),
        box::Row(blank),
        box::Bottom(kMessageBox.width),
    };
    con.SetColours(7, 0);
    for (int i = 0; i < 8; ++i) PutAt(con, kMessageBox.top + i, kMessageBox.column, rows[i]);
    // A player key typed before the legend stood there does not buzz.
    for (std::string k = con.PollKey(); !k.empty(); k = con.PollKey()) {
        if (k == key::Esc) {
            AskAbort(con, gs);
            if (gs.AbortRequested) return;
        }
    }
}

void RunSearch(Console& con, GameState& gs) {
    for (int column = 1; column <= gs.GridWidth; ++column) {
        for (int row = 1; row <= kGridRows; ++row) {
            con.SetColours(15, gs.GridBackground);
            const auto [screenRow, screenColumn] = CellScreenPosition(gs, row, column);
            con.SetCursor(screenRow, screenColumn, Cursor::Hidden);
            con.PutText(std::string(1, gs.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
        }
    }
    ShowKeyLegend(con, gs);
    if (gs.AbortRequested) return;

    con.AwaitKeys(Awaited::PlayerKeys);
    CountDown(con, gs);
    con.AwaitKeys(Awaited::MenuKeys);
    // Otherwise the game was abandoned, or the clock ran out: RoundValue is
    // 0 and Buzzer is 0.
    if (!gs.AbortRequested && gs.Buzzer != 0) AskAnswer(con, gs, gs.Buzzer);
}

}  // namespace lj
