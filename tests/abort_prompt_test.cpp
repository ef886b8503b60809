// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The abort prompt over an arbitrary screen: its answers, the keys it
// refuses, and the screen, cursor and colours it puts back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/abort_prompt.h"
#include "support.h"

namespace lj {
namespace {

using test::Clicks;
using test::kAbortPrompt;
using test::RowAttr;
using test::RowText;
using test::Table;
using test::TonesOf;

// Every character code and every attribute byte, blinking ones included.
void FillWithEverything(Console& con) {
    std::array<std::uint8_t, kCells * 2> cells{};
    for (std::size_t i = 0; i < kCells; ++i) {
        cells[2 * i] = static_cast<std::uint8_t>(i % 256);
        cells[2 * i + 1] = static_cast<std::uint8_t>((i * 7 + i / 256) % 256);
    }
    con.WriteCells(cells);
}

TEST(AbortPromptTest, JAbandonsNKeepsBothInEitherCase) {
    struct Case {
        std::string answer;
        bool abandons;
    };
    for (const Case& c : std::vector<Case>{{"J", true}, {"j", true}, {"N", false}, {"n", false}}) {
        Table t;
        t.backend.When(kAbortPrompt, c.answer, 3);
        AskAbort(t.con, t.gs);
        EXPECT_EQ(t.gs.AbortRequested, c.abandons) << c.answer;
        EXPECT_EQ(t.con.Tick(), 3) << c.answer;
        EXPECT_EQ(Clicks(t.backend), 0) << c.answer;
    }
}

TEST(AbortPromptTest, NPutsBackEveryCellButTheProbeAndTheCursorStaysHidden) {
    Table t;
    FillWithEverything(t.con);
    t.con.SetColours(12, 5);
    t.con.SetCursor(5, 40, Cursor::Visible);
    const ScreenImage before = t.con.Image();

    // A "j" typed before the box was drawn must not answer it; everything
    // else only clicks while the prompt stays.
    t.backend.At(0, "j");
    t.backend.At(2, key::Esc + key::Enter + "q" + key::Left + "1" + key::F1);
    t.backend.At(10, "N");
    AskAbort(t.con, t.gs);

    EXPECT_FALSE(t.gs.AbortRequested);
    EXPECT_EQ(Clicks(t.backend), 6);
    EXPECT_EQ(t.con.Tick(), 10);

    ScreenImage expected = before;
    expected.at(25, 79) = Cell{' ', 0x07};
    expected.cursorVisible = false;
    EXPECT_EQ(t.con.Image(), expected);

    // The colours are back too.
    t.con.SetCursor(1, 1);
    t.con.PutText("x");
    EXPECT_EQ(t.con.CellAttr(1, 1), 0x5C);
}

TEST(AbortPromptTest, ThePromptBoxInWhiteOnCyan) {
    Table t;
    FillWithEverything(t.con);
    ScreenImage open;
    t.backend.When(kAbortPrompt, HeadlessBackend::KeySource([&] {
                       open = t.backend.Presented();
                       return std::string("N");
                   }));
    AskAbort(t.con, t.gs);
    const std::vector<std::string> box = {
        "\xC9" + std::string(24, '\xCD') + "\xBB", "\xBA" + std::string(24, ' ') + "\xBA",    "\xBA  Spel afbreken? (J/N)  \xBA",
        "\xBA" + std::string(24, ' ') + "\xBA",    "\xC8" + std::string(24, '\xCD') + "\xBC",
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RowText(open, 11 + i, 27, 26), box[static_cast<std::size_t>(i)]) << "row " << 11 + i;
        EXPECT_TRUE(RowAttr(open, 11 + i, 27, 26, 0x3F));
        // Nothing else of the row changed.
        EXPECT_EQ(RowText(open, 11 + i, 1, 26), RowText(t.con.Image(), 11 + i, 1, 26));
        EXPECT_EQ(RowText(open, 11 + i, 53, 28), RowText(t.con.Image(), 11 + i, 53, 28));
    }
    EXPECT_FALSE(open.cursorVisible);
    // While it is open the probe cell already holds its blank in 7 on 0.
    EXPECT_EQ(open.at(25, 79), (Cell{' ', 0x07}));
}

TEST(AbortPromptTest, ColoursComeBackAndABlinkingForegroundWithoutItsBlink) {
    struct Case {
        int foreground, background;
        int attrAfter;  // of a cell written after N
    };
    const std::vector<Case> cases = {
        {7, 0, 0x07},  {12, 5, 0x5C}, {15, 7, 0x7F},
        {0, 15, 0x70}, {30, 2, 0x2E},  // blinking yellow on green comes back as yellow on green
        {31, 1, 0x1F},                 // the blinking hint letter's colours
    };
    for (const Case& c : cases) {
        Table t;
        t.con.SetColours(c.foreground, c.background);
        t.backend.When(kAbortPrompt, "n");
        AskAbort(t.con, t.gs);
        t.con.SetCursor(1, 1);
        t.con.PutText("x");
        EXPECT_EQ(t.con.CellAttr(1, 1), c.attrAfter) << c.foreground << " on " << c.background;
    }
}

TEST(AbortPromptTest, SaveScreenLeavesOnlyTheProbeCellAndRestoreScreenPutsBackTheRest) {
    Table t;
    FillWithEverything(t.con);
    t.con.SetColours(14, 4);
    t.con.SetCursor(7, 9, Cursor::Visible);
    const ScreenImage before = t.con.Image();
    int row = 0, column = 0, background = 0, foreground = 0;
    SaveScreen(t.con, t.gs, row, column, background, foreground);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 9);
    EXPECT_EQ(foreground, 14);
    EXPECT_EQ(background, 4);
    EXPECT_EQ(t.con.CursorRow(), 25);
    EXPECT_EQ(t.con.CursorColumn(), 80);
    ScreenImage probed = before;
    probed.at(25, 79) = Cell{' ', 0x07};
    EXPECT_EQ(t.con.Image().cells, probed.cells);

    t.con.SetColours(1, 2);
    t.con.ClearScreen();
    RestoreScreen(t.con, t.gs, row, column, background, foreground);
    EXPECT_EQ(t.con.Image().cells, probed.cells);
    EXPECT_EQ(t.con.CursorRow(), 7);
    EXPECT_EQ(t.con.CursorColumn(), 9);
    EXPECT_TRUE(t.con.Image().cursorVisible);  // RestoreScreen leaves the visibility alone
}

TEST(AbortPromptTest, TheTimeoutEventKeepsRunningWhileThePromptIsOpen) {
    Table t;
    std::vector<std::int64_t> fired;
    t.con.TimeoutArm(25, [&] { fired.push_back(t.con.Tick()); });
    t.con.TimeoutEnable();
    t.backend.At(1000, "N");
    AskAbort(t.con, t.gs);
    t.con.TimeoutDisable();
    EXPECT_EQ(fired, (std::vector<std::int64_t>{455, 910}));
}

}  // namespace
}  // namespace lj
