// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The instructions viewer: its three pages in both display modes, the page
// keys, and the keys typed while a page is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/program.h"
#include "screens/instructions.h"
#include "support.h"

namespace lj {
namespace {

using test::Table;

// The page on the screen: 1, 2 or 3 by its first line, 0 for none.
int PageShown(const ScreenImage& s) {
    if (HeadlessBackend::RowContains(5, "ALGEMEEN   : Dit spel")(s)) return 1;
    if (HeadlessBackend::RowContains(6, "Hoe sneller de speler")(s)) return 2;
    if (HeadlessBackend::RowContains(6, "BEDIENING COMPUTER:")(s)) return 3;
    return 0;
}

TEST(InstructionsTest, GoldenPagesInBothDisplayModes) {
    for (const bool colour : {true, false}) {
        Table t({.monochrome = !colour});
        t.gs.ColourDisplay = colour;
        std::vector<ScreenImage> pages(4);
        const auto capture = [&pages](int page) {
            return [&pages, page](const ScreenImage& s) {
                if (PageShown(s) != page) return false;
                pages[static_cast<std::size_t>(page)] = s;
                return true;
            };
        };
        t.backend.When(capture(1), key::PgDn).When(capture(2), key::PgDn).When(capture(3), key::Esc);
        ShowInstructions(t.con, t.gs);
        const std::string mode = colour ? "_colour" : "_mono";
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(test::MatchesGolden(pages[static_cast<std::size_t>(p)], "instructions_page" + std::to_string(p) + mode));
        }
        EXPECT_TRUE(t.backend.Tones().empty());
    }
}

// Keys one by one, five ticks apart; after each, the page on the screen
// and the clicks so far.
TEST(InstructionsTest, PageKeysAsATable) {
    struct Step {
        std::string key;
        int page;    // shown after the key
        int clicks;  // in total after the key
    };
    const std::vector<Step> steps = {
        {key::PgUp, 1, 1},                                         // no page before the first
        {key::PgDn, 2, 1}, {key::PgDn, 3, 1},  {key::PgDn, 3, 2},  // no page after the last
        {key::PgUp, 2, 2}, {key::PgUp, 1, 2},  {"a", 1, 3},       {key::Enter, 1, 4}, {key::Space, 1, 5},
        {key::Home, 1, 6}, {key::End, 1, 7},   {key::Left, 1, 8}, {key::Down, 1, 9},  {key::F1, 1, 10},
        {"Q", 1, 11},      {key::PgDn, 2, 11}, {key::Tab, 2, 12}, {key::PgDn, 3, 12}, {key::PgUp, 2, 12},
    };
    Table t;
    std::vector<int> pages;
    std::vector<int> clicks;
    const auto look = [&] {
        pages.push_back(PageShown(t.con.Image()));
        clicks.push_back(static_cast<int>(t.backend.Tones().size()));
    };
    for (const Step& s : steps) {
        t.backend.After(5, [&look, k = s.key] {
            look();
            return k;
        });
    }
    ScreenImage back;
    t.backend.After(5, [&] {
        look();
        back = t.con.Image();
        return key::Esc;
    });
    ShowInstructions(t.con, t.gs);
    ASSERT_EQ(pages.size(), steps.size() + 1);
    EXPECT_EQ(pages[0], 1) << "opens on page 1";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(pages[i + 1], steps[i].page) << "after key " << i;
        EXPECT_EQ(clicks[i + 1], steps[i].clicks) << "after key " << i;
    }
    for (const auto& tone : test::TonesOf(t.backend)) EXPECT_EQ(tone, (test::ToneAt{tone.tick, 200, 64}));
    // Back on page 2 from page 3: nothing of page 3 is left.
    EXPECT_TRUE(test::MatchesGolden(back, "instructions_page2_colour"));
}

TEST(InstructionsTest, EscLeavesAtOnceFromEveryPageAndTheNextVisitOpensOnPageOne) {
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        Table t;
        for (int p = 1; p < page; ++p) t.backend.After(5, key::PgDn);
        int shown = 0;
        t.backend.After(5, [&] {
            shown = PageShown(t.con.Image());
            return key::Esc + "x";
        });
        ShowInstructions(t.con, t.gs);
        EXPECT_EQ(shown, page);
        EXPECT_EQ(t.backend.NowTick(), 5 * page);
        EXPECT_EQ(PageShown(t.con.Image()), page) << "not redrawn on the way out";
        EXPECT_EQ(t.con.PollKey(), "x") << "only Esc is taken";
        EXPECT_TRUE(t.backend.Tones().empty());

        t.backend.After(5, [&] {
            shown = PageShown(t.con.Image());
            return key::Esc;
        });
        ShowInstructions(t.con, t.gs);
        EXPECT_EQ(shown, 1) << "the next visit opens on page 1";
    }
}

// PgUp on the first page and PgDn on the last only click: the page is not
// drawn again, so keys typed together with them are still read.
TEST(InstructionsTest, PgUpOnTheFirstPageAndPgDnOnTheLastKeepTheKeysTypedWithThem) {
    struct Case {
        int page;           // where the burst arrives
        std::string burst;  // typed at once
        int after;          // page shown afterwards
    };
    const Case cases[] = {
        {1, key::PgUp + key::PgDn, 2},
        {1, key::PgUp + key::PgUp + key::PgDn, 2},
        {3, key::PgDn + key::PgUp, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + ", burst of " + std::to_string(key::Split(c.burst).size()));
        Table t;
        for (int p = 1; p < c.page; ++p) t.backend.After(5, key::PgDn);
        int shown = 0;
        t.backend.After(5, c.burst).After(5, [&] {
            shown = PageShown(t.con.Image());
            return key::Esc;
        });
        ShowInstructions(t.con, t.gs);
        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(test::Clicks(t.backend), static_cast<int>(key::Split(c.burst).size()) - 1);
    }
}

TEST(InstructionsTest, KeysTypedWhileAPageIsDrawnAreDiscarded) {
    Table t;
    int shown = 0;
    t.backend
        .At(0, key::PgDn + key::PgDn + key::Esc)               // before the first page was drawn
        .At(10, key::PgDn + key::PgDn + key::PgDn + key::Esc)  // a burst: one page, the rest dropped
        .After(10, [&] {
            shown = PageShown(t.con.Image());
            return key::Esc;
        });
    ShowInstructions(t.con, t.gs);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(t.backend.NowTick(), 20);
    EXPECT_TRUE(t.backend.Tones().empty());
}

// Choice 2 of the main menu: the viewer, then the title screen and the
// main menu again.
TEST(InstructionsTest, ChoiceTwoShowsThePagesAndReturnsToTheMainMenu) {
    HeadlessBackend backend;
    Console con(backend);
    GameState gs;
    ScreenImage back;
    const auto mainMenu = HeadlessBackend::RowContains(20, "Kies een mogelijkheid");
    backend.When(mainMenu, "2")
        .When([](const ScreenImage& s) { return PageShown(s) == 1; }, key::PgDn, 2)
        .When([](const ScreenImage& s) { return PageShown(s) == 2; }, key::Esc, 2)
        .When(
            [&](const ScreenImage& s) {
                if (!mainMenu(s)) return false;
                back = s;
                return true;
            },
            "9");
    EXPECT_EQ(RunProgram(con, gs), 0);
    EXPECT_TRUE(test::MatchesGolden(back, "main_menu_colour"));
    EXPECT_TRUE(backend.Tones().empty());
}

}  // namespace
}  // namespace lj
