// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game of the day and the games of a chosen number: the seed each
// game starts the generator from, and the result a game of the day leaves
// to share.
//
// Game N at level L is the one the generator plays from the seed 10 N + L,
// so the same number at another level is another game. The game of the day
// is game JJJJMMDD of the local calendar date: on 14 March 2026 it is game
// 20260314. Nothing else goes into the seed (not the number of players), and
// the generator is the project's own, so the same choice gives the same ten
// words in the same fields everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/game_seed.h"
#include "game/game_loop.h"
#include "state/game_state.h"

namespace lj {

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

// The number of the day's game: JJJJMMDD.
std::uint64_t DayNumber(const CalendarDate& date);
// The generator's seed of game `number` at `level` (1..6): 10 x number +
// level, a whole number a double holds exactly.
double GeneratorSeed(std::uint64_t number, int level);

// What a finished game of the day was, for the result to share.
struct DayResult {
    CalendarDate date;
    int level = 0;
    int players = 0;
    std::vector<RoundEnd> rounds;
    std::array<int, kMaxPlayers + 1> score{};  // index 1..players
};

// One sign per round for `player`: found early, while 16 to 30 points were
// at stake (before the first hint letter), found late (15 to 1), or missed
// (someone else found it, or nobody, or his own answer was wrong or late).
enum class RoundSign { Early, Late, Missed };
RoundSign SignOf(const RoundEnd& round, int player);

// The result as a short text in Dutch, a line for the date and the level,
// then a line for each player: a sign per round and the points.
//   LETTERJAGT van 14 maart 2026, niveau 3
//   🟩🟨⬜⬜🟩🟩🟨⬜🟩🟩 176 punten
// With two or three players each line starts with "Speler N: ".
std::string ShareText(const DayResult& result);

// The games of one run of the program.
struct Games {
    GameChoice choice;
    // The local calendar date, asked as each game of the day starts.
    std::function<CalendarDate()> today;
    // A game of the day has reached its results: the text to share; then
    // "" once a key has ended them.
    std::function<void(const std::string&)> share;
};

// The setup of the game about to be played at gs.Level.
GameSetup SetupOfGame(const Games& games, const GameState& gs);

}  // namespace lj
