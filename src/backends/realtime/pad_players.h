// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads and quiz buzzers as players' keys, for the window and the page
// alike. The first pad whose button is pressed is player 1, the next new
// one player 2, then player 3; a pad keeps its player until it is unplugged,
// and a pad pressed when all three are taken only clicks. A buzzer set with
// several handsets on one device counts each handset as a pad of its own.
//
// A pad is a buzzer, not a typewriter. While the players' keys are
// awaited, any button of a player's pad is that player's key (1, 2, 3) and
// a pad without a player gives 4, which the search answers with a click.
// While someone types, no pad gives anything. Otherwise player 1's pad is
// the menus' keys: its first three buttons 1-3, Start Enter and Back Esc.
// When a pad becomes a player, the window's title and the page say so for
// a moment ("Gamepad 2 is Speler 2"): the pads are counted in the order
// they were connected, each handset of a buzzer set as a pad.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace lj::realtime {

// A button as the menus read it; each platform names its buttons its own
// way, and its backend says which of these a button is.
enum class PadButton { Other, First, Second, Third, Start, Back };

// How a device's buttons fall into handsets: `handsets` runs of
// `buttonsEach` buttons, the first run from button 0. One handset of all
// the buttons for every device that is not a split buzzer set.
struct PadSplit {
    int handsets = 1;
    int buttonsEach = 0;  // 0: every button, as one handset
    friend bool operator==(const PadSplit&, const PadSplit&) = default;
};

// The split of a device by its USB vendor:product, or (where the platform
// gives no numbers: 0:0) by its name. `name` is the device's own and may be
// anything: it is only searched, never shown.
PadSplit SplitOf(std::uint16_t vendor, std::uint16_t product, std::string_view name);

class PadPlayers {
public:
    static constexpr int kPlayers = 3;

    // `device` is the backend's number for a connected device; the number
    // of an unplugged one may come again for the next device.
    void Connect(int device, PadSplit split);
    // Its players are free again; the other pads keep theirs.
    void Disconnect(int device);
    bool AnyConnected() const { return !devices_.empty(); }

    // The key (in PollKey form) a press of `button`, counted from 0, of a
    // connected `device` gives; empty for none. `meaning` is the button's
    // place in the menus; on a split set, the handset's own first three
    // buttons are its first three.
    std::string Press(int device, int button, PadButton meaning, Awaited awaited);

    // The player (1-3) of a device's handset; 0 for none yet.
    int PlayerOf(int device, int handset = 0) const;

    // What to say of the last pad that became a player since the last
    // call ("Gamepad 2 is Speler 2"), once; empty when none did.
    std::string TakeNews();
    // How long the news is shown.
    static constexpr std::int64_t kNewsNs = 3'000'000'000;

private:
    struct Handset {
        int device = -1;
        int handset = 0;
        friend bool operator==(const Handset&, const Handset&) = default;
    };
    struct Device {
        int id;
        PadSplit split;
    };

    std::vector<Device> devices_;
    std::string news_;
    // The handset of each player; device -1 while the player has none.
    std::array<Handset, kPlayers> players_{};
};

}  // namespace lj::realtime
