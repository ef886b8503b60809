// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads as players' keys.
#include "backends/realtime/pad_players.h"

#include <algorithm>
#include <utility>

#include "console/keys.h"

namespace lj::realtime {
namespace {

// The buzzer sets that put several handsets on one device. A rule by
// name (vendor and product 0) serves where the platform gives no numbers,
// as some browsers do.
struct SplitRule {
    std::uint16_t vendor;
    std::uint16_t product;
    std::string_view name;  // a part of the device's name, in any case
    PadSplit split;
};
constexpr SplitRule kSplitSets[] = {
    // Buzz!: four handsets of five buttons (the red buzzer, then yellow,
    // green, orange and blue), wired and wireless.
    {0x054c, 0x0002, {}, {4, 5}},
    {0x054c, 0x1000, {}, {4, 5}},
    {0, 0, "buzz", {4, 5}},
};

bool ContainsFolded(std::string_view text, std::string_view part) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&fold](char a, char b) { return fold(a) == fold(b); }) != text.end();
}

}  // namespace

PadSplit SplitOf(std::uint16_t vendor, std::uint16_t product, std::string_view name) {
    for (const SplitRule& r : kSplitSets) {
        const bool byNumbers = r.name.empty() && vendor == r.vendor && product == r.product;
        const bool byName = !r.name.empty() && vendor == 0 && product == 0 && ContainsFolded(name, r.name);
        if (byNumbers || byName) return r.split;
    }
    return {};
}

void PadPlayers::Connect(int device, PadSplit split) {
    if (device < 0) return;  // no backend's number
    Disconnect(device);
    devices_.push_back(Device{device, split});
}

void PadPlayers::Disconnect(int device) {
    std::erase_if(devices_, [device](const Device& d) { return d.id == device; });
    for (Handset& h : players_) {
        if (h.device == device) h = Handset{};
    }
}

int PadPlayers::PlayerOf(int device, int handset) const {
    if (device < 0) return 0;  // a free player's mark
    const auto at = std::find(players_.begin(), players_.end(), Handset{device, handset});
    return at == players_.end() ? 0 : static_cast<int>(at - players_.begin()) + 1;
}

std::string PadPlayers::Press(int device, int button, PadButton meaning, Awaited awaited) {
    const auto d = std::find_if(devices_.begin(), devices_.end(), [device](const Device& x) { return x.id == device; });
    if (d == devices_.end() || button < 0) return {};
    int handset = 0;
    if (d->split.buttonsEach > 0) {
        handset = button / d->split.buttonsEach;
        if (handset >= d->split.handsets) return {};  // a button of no handset
        constexpr PadButton kOwn[] = {PadButton::First, PadButton::Second, PadButton::Third};
        const int own = button % d->split.buttonsEach;
        meaning = own < 3 ? kOwn[own] : PadButton::Other;
    }

    int player = PlayerOf(device, handset);
    if (player == 0) {
        // A new pad takes the first player nobody holds.
        const auto free = std::find(players_.begin(), players_.end(), Handset{});
        if (free != players_.end()) {
            *free = Handset{device, handset};
            player = static_cast<int>(free - players_.begin()) + 1;
            int pad = handset + 1;
            for (auto other = devices_.begin(); other != d; ++other) pad += other->split.handsets;
            news_ = "Gamepad " + std::to_string(pad) + " is Speler " + std::to_string(player);
        }
    }

    if (awaited == Awaited::PlayerKeys) return std::string(1, static_cast<char>('0' + (player == 0 ? kPlayers + 1 : player)));
    if (awaited == Awaited::Text || player != 1) return {};
    switch (meaning) {
        case PadButton::First: return "1";
        case PadButton::Second: return "2";
        case PadButton::Third: return "3";
        case PadButton::Start: return key::Enter;
        case PadButton::Back: return key::Esc;
        case PadButton::Other: break;
    }
    return {};
}

std::string PadPlayers::TakeNews() { return std::exchange(news_, {}); }

}  // namespace lj::realtime
