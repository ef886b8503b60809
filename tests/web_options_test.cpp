// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's settings from its address: what it takes, and for what it
// cannot take a clear notice (never anything else), while the rest of the
// address still counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/web_options.h"

namespace lj::web {
namespace {

using Kind = GameChoice::Kind;

::testing::AssertionResult Same(const PageOptions& o, const PageOptions& expected) {
    if (o.mute == expected.mute && o.volume == expected.volume && o.monochrome == expected.monochrome &&
        o.steady == expected.steady && o.gamepads == expected.gamepads && o.game.kind == expected.game.kind &&
        o.game.number == expected.game.number)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mute " << o.mute << ", volume " << o.volume << ", mono " << o.monochrome
                                         << ", steady " << o.steady << ", gamepads " << o.gamepads << ", game "
                                         << static_cast<int>(o.game.kind) << " " << o.game.number;
}

TEST(WebOptionsTest, SettingsFromTheAddress) {
    struct Case {
        const char* query;
        PageOptions expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"?", {}},
        {"?mute", {.mute = true}},
        {"?mute=1", {.mute = true}},
        {"?mute=0", {.mute = false}},
        {"?volume=0", {.volume = 0}},
        {"?volume=100", {.volume = 100}},
        {"volume=7&mono", {.volume = 7, .monochrome = true}},
        {"?mono=0&volume=%35%30", {.volume = 50}},
        {"?mute&&volume=3&", {.mute = true, .volume = 3}},
        {"?volume=10&volume=20", {.volume = 20}},
        {"?geenknipperen", {.steady = true}},
        {"?mono&geenknipperen=1", {.monochrome = true, .steady = true}},
        {"?geenknipperen=0", {.steady = false}},
        {"?gamepads", {.gamepads = true}},
        {"?gamepads=0&mute", {.mute = true, .gamepads = false}},
        {"?dag", {.game = {Kind::Day}}},
        {"?dag=1&mute", {.mute = true, .game = {Kind::Day}}},
        {"?dag&dag=0", {}},
        {"?zaad=0", {.game = {Kind::Numbered, 0}}},
        {"?zaad=20260314", {.game = {Kind::Numbered, 20260314}}},
        {"?zaad=999999999999", {.game = {Kind::Numbered, 999999999999}}},
        {"?zaad=%34%32", {.game = {Kind::Numbered, 42}}},
        // Of the day and a number, the last one given counts.
        {"?dag&zaad=5", {.game = {Kind::Numbered, 5}}},
        {"?zaad=5&dag", {.game = {Kind::Day}}},
        {"?zaad=5&dag=0", {.game = {Kind::Numbered, 5}}},
        // What apps and mail add to a link they pass on is no setting and
        // needs no word: the page plays with the settings beside it.
        {"?utm_source=chat", {}},
        {"?utm_source=chat&utm_medium=social&utm_campaign=x&utm_term=y&utm_content=z&utm_id=1", {}},
        {"?mute&fbclid=IwAR2x_Y-z", {.mute = true}},
        {"?gclid=a&dclid=b&msclkid=c&volume=7&mc_cid=d&mc_eid=e", {.volume = 7}},
        {"?igshid=MzRlODBiNWFlZA%3D%3D&_ga=2.1.2.3&yclid=9&mute", {.mute = true}},
        {"?gbraid=a&wbraid=b&twclid=c&ttclid=d&_gl=e&li_fat_id=f&mkt_tok=g&_hsenc=h&_hsmi=i&zaad=3",
         {.game = {Kind::Numbered, 3}}},
    };
    for (const Case& c : cases) {
        PageOptions o;
        const std::vector<std::string> notices = ParsePageOptions(c.query, o);
        EXPECT_TRUE(notices.empty()) << c.query << ": " << notices.front();
        EXPECT_TRUE(Same(o, c.expected)) << c.query;
    }
}

TEST(WebOptionsTest, WhatItCannotTakeIsANoticeAndTheRestIsKept) {
    struct Case {
        const char* query;
        std::vector<const char*> notices;  // each found in the notice of its place
        PageOptions kept = {};
    };
    const std::vector<Case> cases = {
        {"?volume=", {"De instelling volume in het adres moet een getal van 0 tot 100 zijn, niet ''."}},
        {"?volume=101", {"niet '101'"}},
        {"?volume=-1", {"niet '-1'"}},
        {"?volume=4x", {"niet '4x'"}},
        {"?volume=+5", {"niet ' 5'"}},
        {"?volume=999999999999999999999", {"niet '99999999999999999999...'"}},
        {"?mute=ja", {"De instelling mute in het adres kan alleen leeg, 1 of 0 zijn, niet 'ja'."}},
        {"?geenknipperen=nee", {"De instelling geenknipperen in het adres kan alleen leeg, 1 of 0 zijn, niet 'nee'."}},
        {"?dag=ja", {"De instelling dag in het adres kan alleen leeg, 1 of 0 zijn, niet 'ja'."}},
        {"?zaad=", {"De instelling zaad in het adres moet een getal van 0 tot 999999999999 zijn, niet ''."}},
        {"?zaad=1000000000000", {"niet '1000000000000'"}},
        {"?zaad=-1", {"niet '-1'"}},
        {"?zaad=12x", {"niet '12x'"}},
        {"?zaad=%2B7", {"niet '+7'"}},
        // Nothing of the address reaches the page but printable characters.
        {"?mono=%3Cb%3E%0A%1B", {"niet '<b>\\x0A\\x1B'"}},
        {"?%3Cscript%3E%1B=1", {"De instelling '<script>\\x1B' in het adres"}},
        // A setting it does not know, as plainly as a value it does not know.
        {"?Mute",
         {"De instelling 'Mute' in het adres bestaat niet: er zijn alleen mute, mono, volume, geenknipperen, gamepads, dag en "
          "zaad."}},
        {"?=1", {"De instelling '' in het adres bestaat niet"}},
        {"?utm=1", {"De instelling 'utm' in het adres bestaat niet"}},
        // The real settings beside them still count, before and after.
        {"?mute&foo=1", {"De instelling 'foo' in het adres bestaat niet"}, {.mute = true}},
        {"?volume=loud&mono&zaad=12", {"niet 'loud'"}, {.monochrome = true, .game = {Kind::Numbered, 12}}},
        {"?volume=50&volume=hard", {"niet 'hard'"}, {.volume = 50}},
        {"?dag&zaad=x", {"niet 'x'"}, {.game = {Kind::Day}}},
        {"?utm_source=chat&ref=mail&mute&volume=9",
         {"De instelling 'ref' in het adres bestaat niet"},
         {.mute = true, .volume = 9}},
        {"?mute=2&volume=x&mono", {"mute in het adres kan alleen", "volume in het adres moet"}, {.monochrome = true}},
        // However long the address, a few notices, then how many more.
        {"?a&b&c&d&mute", {"'a'", "'b'", "'c'", "En nog 1 instelling in het adres die de pagina niet gebruikt."}, {.mute = true}},
        {"?a&b&c&d&e=x&volume=-3&fbclid=1",
         {"'a'", "'b'", "'c'", "En nog 3 instellingen in het adres die de pagina niet gebruikt."}},
    };
    for (const Case& c : cases) {
        PageOptions o;
        const std::vector<std::string> notices = ParsePageOptions(c.query, o);
        ASSERT_EQ(notices.size(), c.notices.size()) << c.query;
        for (std::size_t i = 0; i < notices.size(); ++i)
            EXPECT_NE(notices[i].find(c.notices[i]), std::string::npos) << c.query << " gave: " << notices[i];
        EXPECT_TRUE(Same(o, c.kept)) << c.query;
    }
}

// Half a million unknown settings give the same four notices as a few.
TEST(WebOptionsTest, NoticesStayFewForAHugeAddress) {
    std::string query = "?mute";
    for (int i = 0; i < 500000; ++i) query += "&x";
    PageOptions o;
    const std::vector<std::string> notices = ParsePageOptions(query, o);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[3], "En nog 499997 instellingen in het adres die de pagina niet gebruikt.");
    EXPECT_TRUE(o.mute);
}

// The settings in force as the settings panel is told them: every setting
// named, and read back as they were.
TEST(WebOptionsTest, SettingsInForceAsAnAddress) {
    EXPECT_EQ(PageOptionsQuery(PageOptions{}), "mute=0&volume=40&mono=0&geenknipperen=0&gamepads=0&dag=0");
    const std::vector<PageOptions> cases = {
        {.mute = true, .volume = 0, .monochrome = true, .steady = true, .gamepads = true},
        {.mute = false, .volume = 100, .monochrome = false, .steady = true, .gamepads = false},
        {.mute = true, .volume = 7, .monochrome = false, .steady = false, .gamepads = true},
    };
    for (const PageOptions& c : cases) {
        const std::string query = PageOptionsQuery(c);
        PageOptions back;
        back.volume = 55;
        EXPECT_TRUE(ParsePageOptions(query, back).empty()) << query;
        EXPECT_EQ(back.mute, c.mute) << query;
        EXPECT_EQ(back.volume, c.volume) << query;
        EXPECT_EQ(back.monochrome, c.monochrome) << query;
        EXPECT_EQ(back.steady, c.steady) << query;
        EXPECT_EQ(back.gamepads, c.gamepads) << query;
    }
}

}  // namespace
}  // namespace lj::web
