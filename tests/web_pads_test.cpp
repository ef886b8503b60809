// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's pads: the USB numbers and name in a Gamepad.id as browsers
// write it, what the buttons of either layout are in the menus, and that
// the key a press gives comes back as itself through the page's keys.
#include <gtest/gtest.h>

#include <string>

#include "backends/realtime/pad_players.h"
#include "backends/web/web_keys.h"
#include "backends/web/web_pads.h"
#include "console/keys.h"

namespace lj::web {
namespace {

using realtime::PadButton;

TEST(WebPads, TheNumbersAndTheNameInAGamepadId) {
    struct Case {
        std::string id;
        std::uint16_t vendor, product;
        std::string name;
    };
    const Case cases[] = {
        {"Logitech Buzz(tm) Controller V1 (Vendor: 054c Product: 0002)", 0x054c, 0x0002, "Logitech Buzz(tm) Controller V1"},
        {"Microsoft X-Box 360 pad (STANDARD GAMEPAD Vendor: 045e Product: 028e)", 0x045e, 0x028e, "Microsoft X-Box 360 pad"},
        {"54c-1000-Wireless Buzz! Receiver", 0x054c, 0x1000, "Wireless Buzz! Receiver"},
        {"045e-028e-Xbox 360 Controller", 0x045e, 0x028e, "Xbox 360 Controller"},
        {"Xbox 360 Controller (XInput STANDARD GAMEPAD)", 0, 0, "Xbox 360 Controller (XInput STANDARD GAMEPAD)"},
        {"Buzz (Vendor: 54c Product: 2)", 0, 0, "Buzz (Vendor: 54c Product: 2)"},  // not how Chromium writes them
        {"Vendor: 054c Product: 0002", 0x054c, 0x0002, ""},
        {"Pad (Vendor: 054c Product: 00", 0, 0, "Pad (Vendor: 054c Product: 00"},
        {"-1-2-Pad", 0, 0, "-1-2-Pad"},
        {"12345-1-Pad", 0, 0, "12345-1-Pad"},
        {"1-2", 0, 0, "1-2"},
        {"", 0, 0, ""},
        {std::string("\0\x1b[2J\xff", 6), 0, 0, std::string("\0\x1b[2J\xff", 6)},
    };
    for (const Case& c : cases) {
        const PadIdentity who = ParseGamepadId(c.id);
        EXPECT_EQ(who.vendor, c.vendor) << c.id;
        EXPECT_EQ(who.product, c.product) << c.id;
        EXPECT_EQ(who.name, c.name) << c.id;
    }
}

TEST(WebPads, ButtonsInTheMenusAndTheirKeysThroughThePagesKeys) {
    const PadButton standard[] = {PadButton::First, PadButton::Second, PadButton::Third, PadButton::Other,
                                  PadButton::Other, PadButton::Other,  PadButton::Other, PadButton::Other,
                                  PadButton::Back,  PadButton::Start,  PadButton::Other, PadButton::Other};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ButtonMeaning(i, true), standard[i]) << i;
        EXPECT_EQ(ButtonMeaning(i, false), i < 3 ? standard[i] : PadButton::Other) << i;
    }
    // Every key a pad can give reaches the game as itself.
    for (const std::string& k : {std::string("1"), std::string("2"), std::string("3"), std::string("4"), key::Enter, key::Esc}) {
        const std::string name = KeyName(k);
        const KeyResult r = MapKey(KeyEvent{.key = name});
        EXPECT_TRUE(r.taken) << name;
        EXPECT_EQ(r.keys, std::vector<std::string>{k}) << name;
    }
}

}  // namespace
}  // namespace lj::web
