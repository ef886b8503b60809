// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads as players' keys: which pad is which player, what a press gives
// in the search, in the menus and while someone types, unplugging, the
// buzzer sets whose handsets share one device, and the news of a new player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/realtime/pad_players.h"
#include "console/keys.h"
#include "support.h"

namespace lj {
namespace {

using realtime::PadButton;
using realtime::PadPlayers;
using realtime::PadSplit;
using realtime::SplitOf;

TEST(PadSplit, TheBuzzerSetsOfTheTableByNumbersOrByName) {
    struct Case {
        std::uint16_t vendor, product;
        std::string name;
        PadSplit split;
    };
    const PadSplit whole{};
    const PadSplit buzz{4, 5};
    const Case cases[] = {
        {0x054c, 0x0002, "Logitech Buzz(tm) Controller V1", buzz},
        {0x054c, 0x1000, "Wireless Buzz! Receiver", buzz},
        {0x054c, 0x0002, "", buzz},                                  // the numbers suffice
        {0, 0, "Logitech Buzz(tm) Controller V1", buzz},             // no numbers: the name
        {0, 0, "BUZZ", buzz},                                        // in any case
        {0, 0, "\x1b[2J\xff\xfe buzz \x07", buzz},                   // whatever else the name holds
        {0x054c, 0x0268, "Sony PLAYSTATION(R)3 Controller", whole},  // Sony, not a Buzz!
        {0x045e, 0x028e, "Xbox 360 Controller", whole},
        {0x1234, 0x5678, "Quiz Buzzer", whole},  // known numbers: the name is not asked
        {0, 0, "Gamepad", whole},
        {0, 0, "", whole},
        {0, 0, "Buz", whole},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitOf(c.vendor, c.product, c.name), c.split) << c.name;
}

// A run of plugging, unplugging and pressing, each press with the key it
// must give.
struct Step {
    enum Kind { Plug, Unplug, Press } kind;
    int device;
    PadSplit split = {};
    int button = 0;
    PadButton meaning = PadButton::Other;
    Awaited awaited = Awaited::PlayerKeys;
    std::string key = "";
};
Step Plug(int device, PadSplit split = {}) { return {Step::Plug, device, split}; }
Step Unplug(int device) { return {Step::Unplug, device}; }
// A press while the players' keys are awaited, and one in the menus.
Step Buzz(int device, std::string key, int button = 0) {
    return {Step::Press, device, {}, button, PadButton::Other, Awaited::PlayerKeys, std::move(key)};
}
Step Menu(int device, PadButton meaning, std::string key, int button = 0) {
    return {Step::Press, device, {}, button, meaning, Awaited::MenuKeys, std::move(key)};
}

// A press while someone types.
Step Typing(int device, PadButton meaning, int button = 0) {
    return {Step::Press, device, {}, button, meaning, Awaited::Text, ""};
}

void Play(const std::vector<Step>& steps) {
    PadPlayers pads;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        switch (s.kind) {
            case Step::Plug: pads.Connect(s.device, s.split); break;
            case Step::Unplug: pads.Disconnect(s.device); break;
            case Step::Press:
                EXPECT_EQ(test::Printable({pads.Press(s.device, s.button, s.meaning, s.awaited)}), test::Printable({s.key}))
                    << "step " << i << ": device " << s.device << ", button " << s.button;
                break;
        }
    }
}

TEST(PadPlayers, PlayersInTheOrderTheirPadsWereFirstPressed) {
    using enum PadButton;
    Play({
        Plug(10),
        Plug(11),
        Plug(12),
        Plug(13),
        Buzz(12, "1"),
        Buzz(10, "2"),
        Buzz(12, "1", 7),
        Buzz(13, "3", 3),
        Buzz(11, "4"),
        Buzz(11, "4", 2),   // a fourth pad: the search clicks at 4
        Buzz(10, "2", 15),  // any button
        Buzz(99, ""),       // no such pad
        Buzz(10, "", -1),
    });
}

TEST(PadPlayers, OutsideTheSearchPlayerOnesPadIsTheMenusKeys) {
    using enum PadButton;
    Play({
        Plug(5),
        Plug(6),
        Menu(6, First, "1"),  // the first press makes player 1, and counts
        Menu(6, Second, "2"),
        Menu(6, Third, "3"),
        Menu(6, Start, key::Enter),
        Menu(6, Back, key::Esc),
        Menu(6, Other, ""),
        Menu(5, First, ""),  // player 2 now: nothing in the menus
        Buzz(5, "2"),
        Buzz(6, "1"),
        Menu(5, Start, ""),
    });
}

// A pad is a buzzer, not a typewriter: while someone types, no button of
// any pad gives a key, Start and Back included; the menus' keys come back
// with the menus.
TEST(PadPlayers, WhileSomeoneTypesNoPadGivesAnything) {
    using enum PadButton;
    Play({
        Plug(5),
        Plug(6),
        Buzz(5, "1"),
        Buzz(6, "2"),
        Typing(5, First),
        Typing(5, Second),
        Typing(5, Third),
        Typing(5, Start),
        Typing(5, Back),
        Typing(5, Other, 7),
        Typing(6, First),
        Menu(5, Start, key::Enter),
        Buzz(6, "2"),
    });
}

// When a pad becomes a player, the news says which pad is which player,
// once: the pads counted in the order they were connected, each handset of
// a buzzer set as one.
TEST(PadPlayers, TheNewsOfAPadBecomingAPlayer) {
    PadPlayers pads;
    pads.Connect(7, {4, 5});
    pads.Connect(8, {});
    pads.Connect(9, {});
    EXPECT_EQ(pads.TakeNews(), "");
    struct Case {
        int device, button;
        Awaited awaited;
        std::string news;
    };
    const Case cases[] = {
        {8, 0, Awaited::MenuKeys, "Gamepad 5 is Speler 1"},
        {8, 3, Awaited::PlayerKeys, ""},  // a player already
        {7, 6, Awaited::PlayerKeys, "Gamepad 2 is Speler 2"},
        {9, 1, Awaited::Text, "Gamepad 6 is Speler 3"},  // it gives no key, but takes the player
        {7, 17, Awaited::PlayerKeys, ""},                // no player left
    };
    for (const Case& c : cases) {
        pads.Press(c.device, c.button, PadButton::Other, c.awaited);
        EXPECT_EQ(pads.TakeNews(), c.news) << c.device << ", button " << c.button;
        EXPECT_EQ(pads.TakeNews(), "") << "once";
    }
}

TEST(PadPlayers, AnUnpluggedPadsPlayerGoesToTheNextNewPadTheOthersKeepTheirs) {
    Play({
        Plug(1),      Plug(2),      Plug(3),      Plug(4),      Buzz(1, "1"), Buzz(2, "2"),
        Buzz(3, "3"), Buzz(4, "4"), Unplug(2),    Buzz(3, "3"), Buzz(1, "1"), Buzz(2, ""),  // gone
        Plug(2),                                   // plugged in again (a browser gives it its number again)
        Buzz(2, "2"),                              // player 2 was free
        Buzz(4, "4"), Unplug(1),    Buzz(4, "1"),  // the pad that had none takes the free player 1
        Plug(1),      Buzz(1, "4"),
        Plug(3),  // the same number connected again is a new pad
        Buzz(1, "3"), Buzz(3, "4"),
    });
}

TEST(PadPlayers, EachHandsetOfASplitBuzzerSetIsAPadOfItsOwn) {
    using enum PadButton;
    const PadSplit buzz{4, 5};
    Play({
        Plug(7, buzz),
        Plug(8),
        Buzz(7, "1", 5),   // handset 2's red buzzer
        Buzz(7, "1", 9),   // and its blue button
        Buzz(7, "2", 0),   // handset 1
        Buzz(8, "3"),      // a plain pad between them
        Buzz(7, "4", 14),  // handset 3: no player left
        Buzz(7, "4", 19),
        Buzz(7, "", 20),  // a button of no handset
        // Player 1's handset in the menus: its own first three buttons,
        // whatever the backend took the set's button for.
        Menu(7, Other, "1", 5),
        Menu(7, Start, "2", 6),
        Menu(7, Other, "3", 7),
        Menu(7, First, "", 8),
        Menu(7, First, "", 0),
        Unplug(7),
        Buzz(8, "3"),
        Plug(9),
        Buzz(9, "1"),
    });
    PadPlayers pads;
    pads.Connect(7, buzz);
    EXPECT_EQ(pads.Press(7, 12, PadButton::Other, Awaited::PlayerKeys), "1");
    EXPECT_EQ(pads.PlayerOf(7, 2), 1);
    EXPECT_EQ(pads.PlayerOf(7, 0), 0);
}

}  // namespace
}  // namespace lj
