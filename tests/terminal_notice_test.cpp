// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The notice of a terminal too small for the game: whole where it fits,
// shorter where it does not, and never cut off at any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/terminal/size_notice.h"

namespace lj::term {
namespace {

using Lines = std::vector<std::string>;

TEST(TerminalNotice, WholeWhereItFitsShorterWhereItDoesNot) {
    struct Case {
        int columns, rows;
        Lines lines;
    };
    const Case cases[] = {
        {60,
         20,
         {"Het venster is te klein voor LETTERJAGT.", "Nodig: 80 x 25, nu: 60 x 20.",
          "Het spel staat stil tot het venster groot genoeg is."}},
        {50,
         10,
         {"Het venster is te klein voor LETTERJAGT.", "Nodig: 80 x 25, nu: 50 x 10.",
          "Het spel staat stil tot het venster groot genoeg", "is."}},
        {40, 3, {"Te klein voor LETTERJAGT.", "Nodig: 80 x 25, nu: 40 x 3.", "Het spel staat stil."}},
        {24, 4, {"Te klein: nodig 80x25,", "nu 24x4."}},
        {20, 1, {"Te klein: 80x25"}},
        {9, 2, {"Te klein:", "80x25"}},
        {8, 1, {"Te klein"}},
        {5, 1, {"80x25"}},
        {4, 1, {"Te k"}},
        {1, 1, {"T"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeNotice(c.columns, c.rows, c.columns, c.rows), c.lines) << c.columns << "x" << c.rows;
    }
    // Sizes curses cannot hold are told as they are, in the room it has.
    EXPECT_EQ(SizeNotice(65535, 10, 400, 10)[1], "Nodig: 80 x 25, nu: 65535 x 10.");
}

TEST(TerminalNotice, FitsInEverySizeDownToOneByOne) {
    const auto check = [](int columns, int rows) {
        const Lines lines = SizeNotice(columns, rows, columns, rows);
        ASSERT_FALSE(lines.empty()) << columns << "x" << rows;
        ASSERT_LE(static_cast<int>(lines.size()), rows) << columns << "x" << rows;
        for (const std::string& line : lines) {
            ASSERT_FALSE(line.empty()) << columns << "x" << rows;
            ASSERT_LE(static_cast<int>(line.size()), columns) << columns << "x" << rows << ": " << line;
        }
    };
    for (int rows = 1; rows <= 160; ++rows) {
        for (int columns = 1; columns <= 400; ++columns) {
            if (rows >= 25 && columns >= 80) continue;
            check(columns, rows);
        }
    }
}

}  // namespace
}  // namespace lj::term
