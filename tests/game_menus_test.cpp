// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player-count and level menus: their keys, Esc, the type-ahead, and
// choice 1 of the main menu through the whole program.
#include <gtest/gtest.h>

#include <string>

#include "game/game_menus.h"
#include "game/program.h"
#include "screens/title_screen.h"
#include "support.h"

namespace lj {
namespace {

using test::RowText;
using test::Table;

// Runs the two number menus on scripted keys and then reads what they left behind: the game state,
// the tones and the keys still waiting. Ask turns a Menu value into the matching call, so one
// table or loop can cover both menus. The direct tests use a Table and give key times in ticks,
// while the last two go through RunProgram and react to screens. In both styles the keys are
// queued before the call, because the call itself takes them.
enum class Menu { PlayerCount, Level };

void Ask(Menu menu, Table& t) {
    if (menu == Menu::PlayerCount) {
        AskPlayerCount(t.con, t.gs);
    } else {
        AskLevel(t.con, t.gs);
    }
}

TEST(GameMenusTest, KeysAndEscAsATable) {
    // Built from a list of characters because a plain literal would stop at the zero byte. The
    // second byte is '1', so a menu that looked at that byte alone would accept the key.
    const std::string ext1{'\0', '1'};  // an extended key is never a digit
    struct Case {
        const char* name;
        Menu menu;
        std::string keys;  // typed at tick 10, after the menu is drawn
        int clicks;
        int result;  // PlayerCount or Level afterwards (both start at 2)
        bool abort;
        std::string left;  // still typed ahead
    };
    // Clicks count refused keys: in "count rejects" nine characters, five named keys and ext1 make
    // 15, and the closing 3 is silent. The keys 4 to 6 are refused there but are valid levels.
    const Case cases[] = {
        {"count 1", Menu::PlayerCount, "1", 0, 1, false, ""},
        {"count 3", Menu::PlayerCount, "3", 0, 3, false, ""},
        {"count rejects", Menu::PlayerCount,
         "0456789aZ" + key::Enter + key::Tab + key::Space + key::Left + key::PgDn + ext1 + "3", 15, 3, false, ""},
        {"count Esc first", Menu::PlayerCount, key::Esc + "1", 0, 2, true, "1"},
        {"count Esc after clicks", Menu::PlayerCount, "9x" + key::Esc, 2, 2, true, ""},
        {"count digit ends at once", Menu::PlayerCount, "1" + key::Esc + "3", 0, 1, false, key::Esc + "3"},
        {"level 1", Menu::Level, "1", 0, 1, false, ""},
        {"level 6", Menu::Level, "6", 0, 6, false, ""},
        {"level rejects", Menu::Level, "0789q" + key::Enter + key::Tab + key::Space + key::Up + key::F1 + ext1 + "5", 11, 5,
         false, ""},
        {"level Esc first", Menu::Level, key::Esc, 0, 2, true, ""},
        {"level Esc after a reject", Menu::Level, "7" + key::Esc + "4", 1, 2, true, "4"},
        {"level digit ends at once", Menu::Level, "45", 0, 4, false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        // No row chooses 2, so a result of 2 means that Esc left the value alone.
        t.gs.PlayerCount = 2;
        t.gs.Level = 2;
        ShowTitleScreen(t.con, t.gs);
        t.backend.At(10, c.keys);
        Ask(c.menu, t);
        EXPECT_EQ(c.menu == Menu::PlayerCount ? t.gs.PlayerCount : t.gs.Level, c.result);
        EXPECT_EQ(c.menu == Menu::PlayerCount ? t.gs.Level : t.gs.PlayerCount, 2) << "the other value is not touched";
        EXPECT_EQ(t.gs.AbortRequested, c.abort);
        const auto tones = test::TonesOf(t.backend);
        ASSERT_EQ(static_cast<int>(tones.size()), c.clicks);
        for (const auto& tone : tones) EXPECT_EQ(tone.hz, 200);
        std::string left;
        // PollKey gives one key at a time and an empty string once none is waiting, which ends the
        // loop.
        for (std::string k = t.con.PollKey(); !k.empty(); k = t.con.PollKey()) left += k;
        EXPECT_EQ(left, c.left);
    }
}

TEST(GameMenusTest, EscKeepsAnEarlierAbortAndAChoiceNeverClearsIt) {
    Table t;
    t.gs.AbortRequested = true;
    // A valid choice leaves the flag set, so a caller that wants to tell Esc from a choice has to
    // start with it false.
    t.backend.At(3, "2");
    AskPlayerCount(t.con, t.gs);
    EXPECT_EQ(t.gs.PlayerCount, 2);
    EXPECT_TRUE(t.gs.AbortRequested);
}

TEST(GameMenusTest, KeysTypedWhileTheMenuIsDrawnChooseNothing) {
    for (const Menu menu : {Menu::PlayerCount, Menu::Level}) {
        Table t;
        // Both 3 and Esc would end the player-count menu if they were read, so a result of 1 shows
        // that the early burst was dropped.
        t.backend.At(0, "3" + key::Esc + "x").At(8, "1");
        Ask(menu, t);
        EXPECT_EQ(menu == Menu::PlayerCount ? t.gs.PlayerCount : t.gs.Level, 1);
        EXPECT_FALSE(t.gs.AbortRequested);
        EXPECT_TRUE(t.backend.Tones().empty()) << "discarded keys do not click";
        EXPECT_EQ(t.backend.NowTick(), 8);
    }
}

// The menus over the title screen, as the players see them while they wait.
TEST(GameMenusTest, GoldenScreensOfBothMenus) {
    const auto capture = [](ScreenImage& into, const char* prompt) {
        // The condition saves the screen as a side effect, and only on a match. It holds the image
        // by reference, so the image has to outlive the run.
        return [&into, test = HeadlessBackend::RowContains(20, prompt)](const ScreenImage& s) {
            if (!test(s)) return false;
            into = s;
            return true;
        };
    };
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    ScreenImage count, level;
    // Steps are taken in order, so the main menu can appear twice: answered first with 1 and then,
    // after Esc, with 9 to end the program.
    backend.When(test::kMainMenu, "1")
        .When(capture(count, "Kies het aantal spelers"), "3")
        .When(capture(level, "Kies het spelniveau"), key::Esc)
        .When(test::kMainMenu, "9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    EXPECT_TRUE(test::MatchesGolden(count, "menu_player_count"));
    EXPECT_TRUE(test::MatchesGolden(level, "menu_level"));
}

// Choice 1 through the whole program: Esc in either menu returns to the
// title screen and the main menu, without a game; the values chosen stay.
TEST(GameMenusTest, ChoiceOneWithEscInEitherMenuReturnsToTheTitleScreen) {
    struct Case {
        const char* name;
        std::string countKey, levelKey;
        int playerCount, level;
    };
    const Case cases[] = {
        {"Esc in the player-count menu", key::Esc, "", 0, 0},
        {"Esc in the level menu", "2", key::Esc, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend;
        Console con(backend);
        GameState gs;
        ScreenImage back;
        int menus = 0;
        backend.When(test::kMainMenu, "1").When(test::kCountMenu, c.countKey);
        // Esc in the first menu means the level menu is not reached, so a step waiting for it
        // would hold up the last one.
        if (!c.levelKey.empty()) backend.When(test::kLevelMenu, c.levelKey);
        backend.When(
            [&](const ScreenImage& s) {
                if (!test::kMainMenu(s)) return false;
                back = s;
                ++menus;
                return true;
            },
            "9");
        EXPECT_EQ(RunProgram(con, gs), 0);
        EXPECT_EQ(menus, 1);
        EXPECT_TRUE(test::MatchesGolden(back, "main_menu_colour")) << "the title screen and main menu again";
        EXPECT_EQ(gs.PlayerCount, c.playerCount);
        EXPECT_EQ(gs.Level, c.level);
        EXPECT_TRUE(backend.Tones().empty());
    }
}

}  // namespace
}  // namespace lj
