// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The colours a screen leaves current when it returns: whatever is written
// next without colours of its own is written in them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screens/game_screen.h"
#include "screens/instructions.h"
#include "screens/results.h"
#include "support.h"

namespace lj {
namespace {

using test::CurrentAttr;
using test::Table;

TEST(ScreenColoursTest, EachScreenLeavesItsColoursBehind) {
    struct Case {
        const char* screen;
        bool colour;
        std::function<void(Table&)> show;
        int attr;
    };
    const Case cases[] = {
        {"ShowResults", true,
         [](Table& t) {
             t.backend.At(1, "x");
             ShowResults(t.con, t.gs);
         },
         0x1F},
        {"ShowResults", false,
         [](Table& t) {
             t.backend.At(1, "x");
             ShowResults(t.con, t.gs);
         },
         0x1F},
        {"ShowInstructions", true,
         [](Table& t) {
             t.backend.After(5, key::PgDn).After(5, key::Esc);
             ShowInstructions(t.con, t.gs);
         },
         0x1F},
        {"ShowInstructions", false,
         [](Table& t) {
             t.backend.After(5, key::Esc);
             ShowInstructions(t.con, t.gs);
         },
         0x1F},
        {"ShowScores", true, [](Table& t) { ShowScores(t.con, t.gs); }, 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.colour ? ", colour" : ", monochrome"));
        Table t({.monochrome = !c.colour});
        t.gs.ColourDisplay = c.colour;
        t.gs.PlayerCount = 3;
        t.gs.Score = {0, 12, 300, 7};
        t.con.SetColours(4, 6);  // anything the screen must not leave
        c.show(t);
        EXPECT_EQ(CurrentAttr(t.con), c.attr);
    }
}

}  // namespace
}  // namespace lj
