// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The Gamepad API's pads.
#include "backends/web/web_pads.h"

#include <algorithm>
#include <charconv>

#include "console/keys.h"

namespace lj::web {
namespace {

// The hex number of one to four digits at `text`'s start; the digits read
// (0 for none).
std::size_t Hex(std::string_view text, std::uint16_t& out) {
    text = text.substr(0, 4);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{}) return 0;
    out = static_cast<std::uint16_t>(value);
    return static_cast<std::size_t>(end - text.data());
}

}  // namespace

PadIdentity ParseGamepadId(std::string_view id) {
    // Chromium: the name, then in brackets "Vendor: vvvv Product: pppp".
    constexpr std::string_view kVendor = "Vendor: ";
    constexpr std::string_view kProduct = " Product: ";
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    if (const auto at = id.rfind(kVendor); at != std::string_view::npos) {
        const std::string_view numbers = id.substr(at + kVendor.size());
        if (Hex(numbers, vendor) == 4 && numbers.substr(4, kProduct.size()) == kProduct &&
            Hex(numbers.substr(4 + kProduct.size()), product) == 4) {
            const std::string_view before = id.substr(0, at);
            return {vendor, product, before.substr(0, std::min(before.rfind(" ("), before.size()))};
        }
    }
    // Firefox: "vvvv-pppp-" before the name, without leading zeros.
    const std::size_t v = Hex(id, vendor);
    if (v > 0 && id.substr(v, 1) == "-") {
        const std::size_t p = Hex(id.substr(v + 1), product);
        if (p > 0 && id.substr(v + 1 + p, 1) == "-") return {vendor, product, id.substr(v + 2 + p)};
    }
    return {0, 0, id};
}

realtime::PadButton ButtonMeaning(int index, bool standardLayout) {
    using realtime::PadButton;
    switch (index) {
        case 0: return PadButton::First;
        case 1: return PadButton::Second;
        case 2: return PadButton::Third;
        case 8: return standardLayout ? PadButton::Back : PadButton::Other;
        case 9: return standardLayout ? PadButton::Start : PadButton::Other;
        default: return PadButton::Other;
    }
}

std::string KeyName(std::string_view pcKey) {
    if (pcKey == key::Enter) return "Enter";
    if (pcKey == key::Esc) return "Escape";
    return std::string(pcKey);
}

}  // namespace lj::web
