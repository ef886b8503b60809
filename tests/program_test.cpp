// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Start-up, the main menu, the main loop's end and the error trap.
#include <gtest/gtest.h>

#include "game/main_menu.h"
#include "game/program.h"
#include "screens/title_screen.h"
#include "support.h"

namespace lj {
namespace {

using test::RowText;
using test::Table;
using test::ToneAt;
using test::TonesOf;

// The main menu stands on the screen; the screen is kept in `into`.
HeadlessBackend::ScreenTest MenuShownInto(ScreenImage& into) {
    return [&into](const ScreenImage& s) {
        if (!test::kMainMenu(s)) return false;
        into = s;
        return true;
    };
}

TEST(ProgramTest, TitleScreenAndMainMenuInBothDisplayModes) {
    for (const bool mono : {false, true}) {
        HeadlessBackend backend({.monochrome = mono});
        Console con(backend);
        GameState gs;
        ScreenImage menu;
        backend.When(MenuShownInto(menu), "9");
        EXPECT_EQ(RunProgram(con, gs), 0);
        EXPECT_EQ(gs.ColourDisplay, !mono);
        EXPECT_TRUE(test::MatchesGolden(menu, mono ? "main_menu_mono" : "main_menu_colour"));
        // Column 80 and row 25 are never drawn: blank in 15 on 0.
        for (int r = 1; r <= kRows; ++r) EXPECT_TRUE(test::RowAttr(menu, r, 80, 1, 0x0F));
        EXPECT_TRUE(test::RowAttr(menu, 25, 1, 80, 0x0F));
        EXPECT_EQ(RowText(menu, 25), std::string(80, ' '));
    }
}

TEST(ProgramTest, NineEndsWithTheWholeScreenBlankInGreyOnBlack) {
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    backend.When(test::kMainMenu, "9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    EXPECT_TRUE(gs.QuitRequested);
    EXPECT_TRUE(backend.Finished());
    for (const Cell& c : backend.Presented().cells) ASSERT_EQ(c, (Cell{' ', 0x07}));
    EXPECT_TRUE(TonesOf(backend).empty());
}

TEST(ProgramTest, RejectedKeysClickOnceEachAndTheMenuWaitsOn) {
    HeadlessBackend backend({.audible = true});
    Console con(backend);
    GameState gs;
    backend.When(test::kMainMenu, "3", 10)
        .After(10, "a")
        .After(10, key::Esc)
        .After(10, key::Enter)
        .After(10, key::Left)
        .After(10, std::string{'\0', '9'})  // an extended key never matches the digit
        .After(10, "z9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    const auto tones = TonesOf(backend);
    ASSERT_EQ(tones.size(), 7u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i], (ToneAt{10.0 + 10.0 * static_cast<double>(i), 200, 64})) << i;
    }
    // The click sounding at the end is played out before the program ends.
    EXPECT_EQ(backend.NowTick(), 72);
}

// A choice given up in a menu, and a game left through the abort prompt,
// lead back to a fresh title screen and main menu, never to the results;
// the next pass starts with the abort cleared, so its menus run as usual.
TEST(ProgramTest, AGivenUpChoiceOrAnAbandonedGameIsForgottenAtTheNextPass) {
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    ScreenImage afterEsc, afterGame;
    backend.When(test::kMainMenu, "1")
        .When(test::kCountMenu, key::Esc)
        .When(MenuShownInto(afterEsc), "1")
        .When(test::kCountMenu, "2")
        .When(test::kLevelMenu, "3")
        .When(test::kSearching, key::Esc, 5)
        .When(test::kAbortPrompt, "J", 5)
        .When(MenuShownInto(afterGame), "1")
        .When(test::kCountMenu, "1")
        .When(test::kLevelMenu, key::Esc)
        .When(test::kMainMenu, "9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    EXPECT_TRUE(test::MatchesGolden(afterEsc, "main_menu_colour"));
    EXPECT_TRUE(test::MatchesGolden(afterGame, "main_menu_colour"));
    EXPECT_EQ(gs.PlayerCount, 1);
    EXPECT_EQ(gs.Level, 3);
    EXPECT_EQ(backend.Pending(), 0u);
}

TEST(ProgramTest, TheMenuIgnoresKeysTypedBeforeItWasShown) {
    Table t;
    t.backend.At(0, "2");
    ShowTitleScreen(t.con, t.gs);
    t.backend.After(5, "9");
    AskMenuChoice(t.con, t.gs);
    EXPECT_EQ(t.gs.MenuChoice, 9);
    EXPECT_TRUE(t.backend.Tones().empty());
}

TEST(ProgramTest, KeysTypedQuicklyAreTakenInOrderAndTheRestStaysTypedAhead) {
    Table t;
    ShowTitleScreen(t.con, t.gs);
    t.backend.At(10, "xy91");
    AskMenuChoice(t.con, t.gs);
    EXPECT_EQ(t.gs.MenuChoice, 9);
    EXPECT_EQ(TonesOf(t.backend), (std::vector<test::ToneAt>{{10, 200, 64}, {12, 200, 64}})) << "a KeyClick each for x and y";
    EXPECT_EQ(t.con.PollKey(), "1");
}

TEST(ProgramTest, StartUpLeavesNoTraceOfTheProbe) {
    for (const bool mono : {false, true}) {
        HeadlessBackend backend({.monochrome = mono});
        Console con(backend);
        GameState gs;
        backend.At(0, "1111");  // typed before the program started: discarded
        PrepareConsole(con, gs);
        EXPECT_EQ(gs.ColourDisplay, !mono);
        for (const Cell& c : con.Image().cells) ASSERT_EQ(c, (Cell{' ', 0x07}));
        EXPECT_EQ(con.PollKey(), "");
    }
}

TEST(ProgramTest, SetDefaultsGivesTheGameItsConstants) {
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    gs.QuitRequested = gs.AbortRequested = true;
    SetDefaults(con, gs);
    EXPECT_EQ(gs.WordCount, 775);
    EXPECT_EQ(gs.RoundsPerGame, 10);
    EXPECT_EQ(gs.GridBackground, 1);
    EXPECT_FALSE(gs.QuitRequested);
    EXPECT_FALSE(gs.AbortRequested);
}

TEST(ErrorTrapTest, WritesTheMessageOnRow25AndTheProgramGoesOn) {
    Table t;
    t.con.SetColours(14, 4);
    t.con.SetCursor(3, 3);
    ErrorTrap(t.con, t.gs, 5, 300);
    EXPECT_EQ(RowText(t.con.Image(), 25, 1, 21), "Fout 5 op adres 300  ");
    EXPECT_TRUE(test::RowAttr(t.con.Image(), 25, 1, 20, 0x4E));  // the colours in force
    // A second message over a longer first one: the rest of the first stays.
    ErrorTrap(t.con, t.gs, 5, 123456789);
    ErrorTrap(t.con, t.gs, 17, 42);
    EXPECT_EQ(RowText(t.con.Image(), 25, 1, 26), "Fout 17 op adres 42 56789 ");
}

TEST(ErrorTrapTest, AConsoleFaultReachesTheTrapWithItsPlace) {
    Table t;
    t.con.SetColours(7, 0);
    t.con.SetCursor(1, 81);  // out of range
    const std::string row = RowText(t.con.Image(), 25);
    EXPECT_EQ(row.substr(0, 16), "Fout 5 op adres ");
    const auto place = std::stoul(row.substr(16));
    EXPECT_EQ(place % 100000, static_cast<unsigned long>(__LINE__ - 4));
    // The failed step did nothing; the next one runs.
    t.con.SetCursor(2, 2);
    EXPECT_EQ(t.con.CursorRow(), 2);
}

TEST(ErrorTrapTest, DamagedStorageEndsTheProgramAtOnceLeavingTheScreen) {
    Table t;
    t.con.SetCursor(5, 5);
    t.con.PutText("stays");
    const ScreenImage before = t.con.Image();
    try {
        ErrorTrap(t.con, t.gs, kFaultDamagedStorage, 1);
        FAIL();
    } catch (const ProgramEnd& e) {
        EXPECT_NE(e.status(), 0);
    }
    EXPECT_EQ(t.con.Image(), before);
}

TEST(ErrorTrapTest, AFaultBeforeTheTrapIsInstalledEndsTheProgram) {
    HeadlessBackend backend;
    Console con(backend);
    try {
        con.Tone(10, 1);
        FAIL();
    } catch (const ProgramEnd& e) {
        EXPECT_NE(e.status(), 0);
        EXPECT_NE(std::string(e.what()).find("error 5"), std::string::npos);
    }
}

}  // namespace
}  // namespace lj
