// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The seeds of chosen games and of the game of the day, and the day's
// result as a text to share.
#include "game/daily.h"

#include <string_view>

namespace lj {
namespace {

// The first hint letter shows at 15 points: a word found above it is found
// early.
constexpr int kFirstHintValue = 15;

constexpr std::array<std::string_view, 12> kMonths = {
    "januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober", "november", "december",
};

// The squares of the word games people share every day.
std::string_view Sign(RoundSign sign) {
    switch (sign) {
        case RoundSign::Early: return "🟩";
        case RoundSign::Late: return "🟨";
        case RoundSign::Missed: break;
    }
    return "⬜";
}

std::string DateText(const CalendarDate& date) {
    const bool known = date.month >= 1 && date.month <= 12;
    return std::to_string(date.day) + " " +
           (known ? std::string(kMonths[static_cast<std::size_t>(date.month - 1)]) : std::to_string(date.month)) + " " +
           std::to_string(date.year);
}

}  // namespace

std::uint64_t DayNumber(const CalendarDate& date) {
    return static_cast<std::uint64_t>(date.year) * 10000 + static_cast<std::uint64_t>(date.month) * 100 +
           static_cast<std::uint64_t>(date.day);
}

double GeneratorSeed(std::uint64_t number, int level) {
    return static_cast<double>(number * 10 + static_cast<std::uint64_t>(level));
}

RoundSign SignOf(const RoundEnd& round, int player) {
    if (!round.correct || round.buzzer != player) return RoundSign::Missed;
    return round.value > kFirstHintValue ? RoundSign::Early : RoundSign::Late;
}

std::string ShareText(const DayResult& result) {
    std::string text = "LETTERJAGT van " + DateText(result.date) + ", niveau " + std::to_string(result.level) + "\n";
    for (int player = 1; player <= result.players && player <= kMaxPlayers; ++player) {
        if (result.players > 1) text += "Speler " + std::to_string(player) + ": ";
        for (const RoundEnd& round : result.rounds) text += Sign(SignOf(round, player));
        const int points = result.score[static_cast<std::size_t>(player)];
        text += " " + std::to_string(points) + (points == 1 ? " punt\n" : " punten\n");
    }
    return text;
}

GameSetup SetupOfGame(const Games& games, const GameState& gs) {
    GameSetup setup;
    switch (games.choice.kind) {
        case GameChoice::Kind::Random: break;
        case GameChoice::Kind::Numbered: setup.seed = GeneratorSeed(games.choice.number, gs.Level); break;
        case GameChoice::Kind::Day: {
            const CalendarDate date = games.today();
            setup.seed = GeneratorSeed(DayNumber(date), gs.Level);
            if (!games.share) break;
            setup.finished = [&games, &gs, date](const std::vector<RoundEnd>& rounds) {
                games.share(
                    ShareText({.date = date, .level = gs.Level, .players = gs.PlayerCount, .rounds = rounds, .score = gs.Score}));
            };
            setup.resultsLeft = [&games] { games.share(""); };
            break;
        }
    }
    return setup;
}

}  // namespace lj
