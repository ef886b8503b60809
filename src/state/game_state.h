// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The state the game's procedures and screens share, under the names the
// game has always used. One GameState is owned by the program and passed,
// together with the console, to every procedure; nothing lives in globals.
// It lies below both, so that a screen needs nothing of the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/types.h"

namespace lj {

constexpr int kGridRows = 12;
constexpr int kGridMaxWidth = 36;
constexpr int kMaxPlayers = 3;

struct GameState {
    // Start-up and main loop
    int WordCount = 0;
    int RoundsPerGame = 0;
    int GridBackground = 0;
    bool QuitRequested = false;
    bool AbortRequested = false;
    bool ColourDisplay = true;
    int MenuChoice = 0;

    // Menus
    int PlayerCount = 0;
    int Level = 0;

    // Game loop; index 1..PlayerCount (index 0 unused)
    std::array<int, kMaxPlayers + 1> Score{};
    int RoundNumber = 0;

    // Word list; index 1..WordCount (index 0 unused)
    std::vector<std::string> WordList;

    // Letter field; Grid[row][column], row 1..12, column 1..36
    std::string HiddenWord;
    std::array<std::array<char, kGridMaxWidth + 1>, kGridRows + 1> Grid{};
    int GridWidth = 0;
    int Direction = 0;
    int WordStartRow = 0;
    int WordStartColumn = 0;
    int FirstHintIndex = 0;
    int SecondHintIndex = 0;
    int FirstHintRow = 0;
    int FirstHintColumn = 0;
    int SecondHintRow = 0;
    int SecondHintColumn = 0;

    // Search and answer
    int Buzzer = 0;
    int RoundValue = 0;
    bool AnswerCorrect = false;
    bool AnswerTimedOut = false;
    int AlarmCounter = 0;  // AnswerTimeUp's own

    // The abort prompt's one copy of the screen
    std::array<std::uint8_t, kCells * 2> ScreenSaveBuffer{};
};

}  // namespace lj
