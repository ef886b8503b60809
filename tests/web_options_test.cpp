// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's settings from its address: what it takes, and a clear message
// (never anything else) for what it does not understand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/web_options.h"

namespace lj::web {
namespace {

TEST(WebOptionsTest, SettingsFromTheAddress) {
    struct Case {
        const char* query;
        bool mute;
        int volume;
        bool mono;
        bool steady = false;
        bool gamepads = false;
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
    };
    for (const Case& c : cases) {
        PageOptions o;
        std::string error;
        ASSERT_TRUE(ParsePageOptions(c.query, o, error)) << c.query << ": " << error;
        EXPECT_EQ(o.mute, c.mute) << c.query;
        EXPECT_EQ(o.volume, c.volume) << c.query;
        EXPECT_EQ(o.monochrome, c.mono) << c.query;
        EXPECT_EQ(o.steady, c.steady) << c.query;
        EXPECT_EQ(o.gamepads, c.gamepads) << c.query;
    }
}

TEST(WebOptionsTest, ValuesItDoesNotUnderstandAreAClearMessage) {
    struct Case {
        const char* query;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"?volume=", "volume in het adres moet een getal van 0 tot 100 zijn, niet ''"},
        {"?volume=101", "niet '101'"},
        {"?volume=-1", "niet '-1'"},
        {"?volume=4x", "niet '4x'"},
        {"?volume=+5", "niet ' 5'"},
        {"?volume=999999999999999999999", "niet '99999999999999999999...'"},
        {"?mute=ja", "De instelling mute in het adres kan alleen leeg, 1 of 0 zijn, niet 'ja'"},
        {"?geenknipperen=nee", "De instelling geenknipperen in het adres kan alleen leeg, 1 of 0 zijn, niet 'nee'"},
        // Nothing of the address reaches the page but printable characters.
        {"?mono=%3Cb%3E%0A%1B", "niet '<b>\\x0A\\x1B'"},
        // A setting it does not know, as plainly as a value it does not know.
        {"?mute&utm_source=mail",
         "De instelling 'utm_source' in het adres bestaat niet: er zijn alleen mute, mono, volume, geenknipperen en gamepads."},
        {"?Mute", "De instelling 'Mute' in het adres"},
        {"?=1", "De instelling '' in het adres"},
        {"?%3Cscript%3E%1B=1", "De instelling '<script>\\x1B' in het adres"},
    };
    for (const Case& c : cases) {
        PageOptions o;
        std::string error;
        EXPECT_FALSE(ParsePageOptions(c.query, o, error)) << c.query;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.query << " gave: " << error;
    }
}

// The settings in force as the settings panel is told them: every setting
// named, and read back as they were.
TEST(WebOptionsTest, SettingsInForceAsAnAddress) {
    EXPECT_EQ(PageOptionsQuery(PageOptions{}), "mute=0&volume=40&mono=0&geenknipperen=0&gamepads=0");
    const std::vector<PageOptions> cases = {
        {.mute = true, .volume = 0, .monochrome = true, .steady = true, .gamepads = true},
        {.mute = false, .volume = 100, .monochrome = false, .steady = true, .gamepads = false},
        {.mute = true, .volume = 7, .monochrome = false, .steady = false, .gamepads = true},
    };
    for (const PageOptions& c : cases) {
        const std::string query = PageOptionsQuery(c);
        PageOptions back;
        back.volume = 55;
        std::string error;
        ASSERT_TRUE(ParsePageOptions(query, back, error)) << query << ": " << error;
        EXPECT_EQ(back.mute, c.mute) << query;
        EXPECT_EQ(back.volume, c.volume) << query;
        EXPECT_EQ(back.monochrome, c.monochrome) << query;
        EXPECT_EQ(back.steady, c.steady) << query;
        EXPECT_EQ(back.gamepads, c.gamepads) << query;
    }
}

}  // namespace
}  // namespace lj::web
