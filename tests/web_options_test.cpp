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

TEST(WebOptionsTest, SettingsFromTheAddress) {
    struct Case {
        const char* query;
        bool mute;
        int volume;
        bool mono;
        bool steady = false;
        bool gamepads = false;
        GameChoice game = {};
    };
    const std::vector<Case> cases = {
        {"", false, 40, false},
        {"?", false, 40, false},
        {"?mute", true, 40, false},
        {"?mute=1", true, 40, false},
        {"?mute=0", false, 40, false},
        {"?volume=0", false, 0, false},
        {"?volume=100", false, 100, false},
        {"volume=7&mono", false, 7, true},
        {"?mono=0&volume=%35%30", false, 50, false},
        {"?mute&&volume=3&", true, 3, false},
        {"?volume=10&volume=20", false, 20, false},
        {"?geenknipperen", false, 40, false, true},
        {"?mono&geenknipperen=1", false, 40, true, true},
        {"?geenknipperen=0", false, 40, false, false},
        {"?gamepads", false, 40, false, false, true},
        {"?gamepads=0&mute", true, 40, false, false, false},
        {"?dag", false, 40, false, false, false, {Kind::Day}},
        {"?dag=1&mute", true, 40, false, false, false, {Kind::Day}},
        {"?dag&dag=0", false, 40, false, false, false, {}},
        {"?zaad=0", false, 40, false, false, false, {Kind::Numbered, 0}},
        {"?zaad=20260314", false, 40, false, false, false, {Kind::Numbered, 20260314}},
        {"?zaad=999999999999", false, 40, false, false, false, {Kind::Numbered, 999999999999}},
        {"?zaad=%34%32", false, 40, false, false, false, {Kind::Numbered, 42}},
        // Of the day and a number, the last one given counts.
        {"?dag&zaad=5", false, 40, false, false, false, {Kind::Numbered, 5}},
        {"?zaad=5&dag", false, 40, false, false, false, {Kind::Day}},
        {"?zaad=5&dag=0", false, 40, false, false, false, {Kind::Numbered, 5}},
    };
    for (const Case& c : cases) {
        PageOptions o;
        const std::vector<std::string> notices = ParsePageOptions(c.query, o);
        EXPECT_TRUE(notices.empty()) << c.query << ": " << notices.front();
        EXPECT_EQ(o.mute, c.mute) << c.query;
        EXPECT_EQ(o.volume, c.volume) << c.query;
        EXPECT_EQ(o.monochrome, c.mono) << c.query;
        EXPECT_EQ(o.steady, c.steady) << c.query;
        EXPECT_EQ(o.gamepads, c.gamepads) << c.query;
        EXPECT_EQ(o.game.kind, c.game.kind) << c.query;
        EXPECT_EQ(o.game.number, c.game.number) << c.query;
    }
}

// What apps and mail add to a link they pass on is no setting and needs no
// word: the page plays with the settings beside it.
TEST(WebOptionsTest, TrackingParametersAreLeftOutUnsaid) {
    struct Case {
        const char* query;
        bool mute;
        int volume;
    };
    const std::vector<Case> cases = {
        {"?utm_source=chat", false, 40},
        {"?utm_source=chat&utm_medium=social&utm_campaign=x&utm_term=y&utm_content=z&utm_id=1", false, 40},
        {"?mute&fbclid=IwAR2x_Y-z", true, 40},
        {"?gclid=a&dclid=b&msclkid=c&volume=7&mc_cid=d&mc_eid=e", false, 7},
        {"?igshid=MzRlODBiNWFlZA%3D%3D&_ga=2.1.2.3&yclid=9&mute", true, 40},
        {"?gbraid=a&wbraid=b&twclid=c&ttclid=d&_gl=e&li_fat_id=f&mkt_tok=g&_hsenc=h&_hsmi=i", false, 40},
    };
    for (const Case& c : cases) {
        PageOptions o;
        const std::vector<std::string> notices = ParsePageOptions(c.query, o);
        EXPECT_TRUE(notices.empty()) << c.query << ": " << notices.front();
        EXPECT_EQ(o.mute, c.mute) << c.query;
        EXPECT_EQ(o.volume, c.volume) << c.query;
    }
}

TEST(WebOptionsTest, WhatItCannotTakeIsANoticeAndTheRestIsKept) {
    struct Case {
        const char* query;
        std::vector<const char*> notices;  // each found in the notice of its place
        bool mute = false;
        int volume = 40;
        bool mono = false;
        GameChoice game = {};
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
        {"?mute&foo=1", {"De instelling 'foo' in het adres bestaat niet"}, true},
        {"?volume=loud&mono&zaad=12", {"niet 'loud'"}, false, 40, true, {Kind::Numbered, 12}},
        {"?volume=50&volume=hard", {"niet 'hard'"}, false, 50},
        {"?dag&zaad=x", {"niet 'x'"}, false, 40, false, {Kind::Day}},
        {"?utm_source=chat&ref=mail&mute&volume=9", {"De instelling 'ref' in het adres bestaat niet"}, true, 9},
        {"?mute=2&volume=x&mono", {"mute in het adres kan alleen", "volume in het adres moet"}, false, 40, true},
        // However long the address, a few notices, then how many more.
        {"?a&b&c&d&mute", {"'a'", "'b'", "'c'", "En nog 1 instelling in het adres die de pagina niet gebruikt."}, true},
        {"?a&b&c&d&e=x&volume=-3&fbclid=1",
         {"'a'", "'b'", "'c'", "En nog 3 instellingen in het adres die de pagina niet gebruikt."}},
    };
    for (const Case& c : cases) {
        PageOptions o;
        const std::vector<std::string> notices = ParsePageOptions(c.query, o);
        ASSERT_EQ(notices.size(), c.notices.size()) << c.query;
        for (std::size_t i = 0; i < notices.size(); ++i)
            EXPECT_NE(notices[i].find(c.notices[i]), std::string::npos) << c.query << " gave: " << notices[i];
        EXPECT_EQ(o.mute, c.mute) << c.query;
        EXPECT_EQ(o.volume, c.volume) << c.query;
        EXPECT_EQ(o.monochrome, c.mono) << c.query;
        EXPECT_EQ(o.game.kind, c.game.kind) << c.query;
        EXPECT_EQ(o.game.number, c.game.number) << c.query;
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

}  // namespace
}  // namespace lj::web
