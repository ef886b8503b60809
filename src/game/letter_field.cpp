// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The letter field: the word of the round, the random letters around it,
// the line the word runs along and the two letters shown as hints.
#include "game/letter_field.h"

#include <cmath>

namespace lj {
namespace {

// 1 + floor(n x Random()): each of 1..n with equal chance.
int Draw(Console& con, int n) { return 1 + static_cast<int>(std::floor(n * con.Random())); }

}  // namespace

Step2D DirectionStep(int direction) {
    // Clockwise from left to right; rows grow downwards.
    switch (direction) {
        case 1: return {+1, 0};
        case 2: return {+1, +1};
        case 3: return {0, +1};
        case 4: return {-1, +1};
        case 5: return {-1, 0};
        case 6: return {-1, -1};
        case 7: return {0, -1};
        case 8: return {+1, -1};
        default: return {0, 0};
    }
}

void ChooseWord(Console& con, GameState& gs) {
    const int index = Draw(con, gs.WordCount);
    gs.HiddenWord = gs.WordList.at(static_cast<std::size_t>(index));
}

void BuildGrid(Console& con, GameState& gs) {
    // Every draw below is one call of Random(), in this fixed order.

    // The word list holds only words of 9 to 12 letters. Anything else
    // would not fit the 12 rows, or (one letter) leave no second hint to
    // draw; refuse it rather than write outside the field or loop forever.
    const int len = static_cast<int>(gs.HiddenWord.size());
    if (len < 2 || len > kGridRows) {
        con.Fault(kFaultIllegalCall);
        return;
    }

    // 1. The direction. Level 1 and 2 draw a diagonal once more, so that
    //    the easy levels favour the straight directions.
    if (gs.Level % 2 == 1) {
        gs.Direction = Draw(con, 3);
        if (gs.Level == 1 && gs.Direction == 2) gs.Direction = Draw(con, 3);
    } else {
        gs.Direction = Draw(con, 8);
        if (gs.Level == 2 && gs.Direction % 2 == 0) gs.Direction = Draw(con, 8);
    }

    // 2. The width of the field.
    gs.GridWidth = gs.Level <= 2 ? 12 : gs.Level <= 4 ? 24 : 36;
    const int w = gs.GridWidth;

    // 3. Random letters, column by column, each column top to bottom.
    for (int column = 1; column <= w; ++column) {
        for (int row = 1; row <= kGridRows; ++row) {
            gs.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = static_cast<char>('A' + Draw(con, 26) - 1);
        }
    }

    // 4. The start cell, column first: exactly the cells from which the
    //    whole word fits inside the field in this direction.
    const Step2D step = DirectionStep(gs.Direction);
    if (step.column > 0) {
        gs.WordStartColumn = Draw(con, w + 1 - len);
    } else if (step.column < 0) {
        gs.WordStartColumn = len - 1 + Draw(con, w + 1 - len);
    } else {
        gs.WordStartColumn = Draw(con, w);
    }
    if (step.row > 0) {
        gs.WordStartRow = Draw(con, 13 - len);
    } else if (step.row < 0) {
        gs.WordStartRow = len - 1 + Draw(con, 13 - len);
    } else {
        gs.WordStartRow = Draw(con, kGridRows);
    }

    // 5. The two hint letters, at different places of the word.
    gs.FirstHintIndex = Draw(con, len);
    do {
        gs.SecondHintIndex = Draw(con, len);
    } while (gs.SecondHintIndex == gs.FirstHintIndex);

    // 6. The word itself, over the random letters of its cells.
    int row = gs.WordStartRow;
    int column = gs.WordStartColumn;
    for (int i = 1; i <= len; ++i) {
        gs.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = gs.HiddenWord[static_cast<std::size_t>(i - 1)];
        if (i == gs.FirstHintIndex) {
            gs.FirstHintRow = row;
            gs.FirstHintColumn = column;
        } else if (i == gs.SecondHintIndex) {
            gs.SecondHintRow = row;
            gs.SecondHintColumn = column;
        }
        row += step.row;
        column += step.column;
    }
}

std::pair<int, int> CellScreenPosition(const GameState& gs, int row, int column) {
    return {3 + row, 2 * column + 39 - gs.GridWidth};
}

}  // namespace lj
