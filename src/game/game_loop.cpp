// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// One complete game: the rounds, the sharing out of the points, the pauses
// between rounds, and the results.
#include "game/game_loop.h"

#include <array>
#include <string>
#include <vector>

#include "console/keys.h"
#include "game/letter_field.h"
#include "game/reveal.h"
#include "game/search.h"
#include "game/verdicts.h"
#include "screens/abort_prompt.h"
#include "screens/game_screen.h"
#include "screens/results.h"

namespace lj {

void PlayGame(Console& con, GameState& gs, const GameSetup& setup) {
    // Points won in the round being played; they die with the game, so an
    // abandoned round adds nothing.
    std::array<int, kMaxPlayers + 1> roundPoints{};
    con.SetColours(15, 0);
    con.ClearScreen();
    for (int i = 1; i <= gs.PlayerCount; ++i) {
        gs.Score[static_cast<std::size_t>(i)] = 0;
        roundPoints[static_cast<std::size_t>(i)] = 0;
    }
    DrawGameScreen(con, gs);
    con.SeedRandom(setup.seed ? *setup.seed : con.ClockSeconds());
    std::vector<RoundEnd> ended;  // how each round ended, for a result to share

    const int rounds = gs.RoundsPerGame;
    for (gs.RoundNumber = 1; gs.RoundNumber <= rounds; ++gs.RoundNumber) {
        roundPoints.fill(0);
        gs.AnswerCorrect = false;
        for (int r = 4; r <= 15; ++r) {
            con.SetColours(7, gs.GridBackground);
            con.SetCursor(r, 5, Cursor::Hidden);
            con.PutText(std::string(71, ' '));
        }
        con.SetColours(15, 0);
        con.SetCursor(23, 61, Cursor::Hidden);
        con.PutText(std::string(16, ' '));
        ShowRoundNumber(con, gs);
        ChooseWord(con, gs);
        BuildGrid(con, gs);

        RunSearch(con, gs);
        if (gs.AbortRequested) return;

        const auto others = [&] {
            for (int i = 1; i <= gs.PlayerCount; ++i) {
                if (i != gs.Buzzer) roundPoints[static_cast<std::size_t>(i)] = gs.RoundValue;
            }
        };
        if (gs.AnswerCorrect) {
            ShowCorrect(con, gs);
            roundPoints[static_cast<std::size_t>(gs.Buzzer)] = gs.RoundValue;
        } else if (gs.Buzzer == 0) {
            RevealWord(con, gs);
            if (gs.AbortRequested) return;
            ShowNotGuessed(con, gs);
        } else if (gs.AnswerTimedOut) {
            RevealWord(con, gs);
            others();
        } else {
            ShowWrong(con, gs);
            others();
        }
        if (gs.AbortRequested) return;

        for (int i = 1; i <= gs.PlayerCount; ++i)
            gs.Score[static_cast<std::size_t>(i)] += roundPoints[static_cast<std::size_t>(i)];
        ShowScores(con, gs);
        ended.push_back({gs.Buzzer, gs.RoundValue, gs.AnswerCorrect});

        for (int step = 1; step <= 15; ++step) {
            con.Pause(0.5);
            if (con.PollKey() == key::Esc) {
                AskAbort(con, gs);
                if (gs.AbortRequested) return;
            }
        }
        if (gs.AbortRequested) return;
        ClearMessageBox(con, gs);
    }
    // The loop leaves RoundNumber one past the last round, as a counting loop does.
    if (setup.finished) setup.finished(ended);
    ShowResults(con, gs);
    if (setup.resultsLeft) setup.resultsLeft();
}

}  // namespace lj
