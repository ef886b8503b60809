// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Browser keyboard events to PC keys.
#include "backends/web/web_keys.h"

#include <array>
#include <utility>

#include "backends/realtime/pc_keys.h"
#include "backends/web/web_reader.h"
#include "console/utf8.h"

namespace lj::web {
namespace {

struct Named {
    std::string_view name;
    key::Named key;
};

// The keys that type no character, by their KeyboardEvent.key name. F11
// and F12 are not here: the game has no use for them and the browser has
// (full screen, developer tools).
constexpr std::array<Named, 24> kNamed{{
    {"ArrowUp", key::Named::Up},     {"ArrowDown", key::Named::Down}, {"ArrowRight", key::Named::Right},
    {"ArrowLeft", key::Named::Left}, {"Home", key::Named::Home},      {"End", key::Named::End},
    {"Insert", key::Named::Ins},     {"Delete", key::Named::Del},     {"PageUp", key::Named::PgUp},
    {"PageDown", key::Named::PgDn},  {"F1", key::Named::F1},          {"F2", key::Named::F2},
    {"F3", key::Named::F3},          {"F4", key::Named::F4},          {"F5", key::Named::F5},
    {"F6", key::Named::F6},          {"F7", key::Named::F7},          {"F8", key::Named::F8},
    {"F9", key::Named::F9},          {"F10", key::Named::F10},        {"Enter", key::Named::Enter},
    {"Tab", key::Named::Tab},        {"Escape", key::Named::Esc},     {"Backspace", key::Named::Backspace},
}};

// KeyboardEvent.key is one character (one code point in UTF-8); names of
// keys are longer.
bool IsOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const utf8::Decoded d = utf8::DecodeAt(key, 0);
    return d.valid && d.length == key.size();
}

}  // namespace

KeyResult MapKey(const KeyEvent& e) {
    // Cmd belongs to the system and the browser; an input method's
    // composition types its text when it is done.
    if (e.meta || e.composing) return {};
    for (const Named& n : kNamed) {
        if (e.key == n.name) return {true, {realtime::PcKey(n.key, {e.shift, e.alt, e.ctrl})}};
    }
    if (!IsOneCharacter(e.key)) return {};  // Shift, Dead, Unidentified, media keys ...
    const auto c = static_cast<unsigned char>(e.key[0]);
    if (c < 0x20 || c == 0x7F) return {};  // no character at all
    // AltGr (reported as Ctrl+Alt on some systems) types the character.
    if (e.altGraph) return {true, realtime::TextKeys(e.key)};
    if (e.ctrl) return {};  // the browser's: copy, paste, close the tab ...
    if (e.alt) {
        // Alt with a letter or digit is a key of its own, as on the PC; the
        // key is taken so that Alt+F does not open the browser's menu.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
        if (c < 0x80) {
            KeyResult r{true, {}};
            if (auto k = realtime::CharacterKey(static_cast<unsigned char>(lower), {e.shift, true, false}))
                r.keys.push_back(std::move(*k));
            return r;
        }
    }
    return {true, realtime::TextKeys(e.key)};
}

std::string PlayerButtonKey(int player, Awaited awaited) {
    if (player < 1 || player > 3 || awaited == Awaited::Text) return {};
    return std::string(1, static_cast<char>('0' + player));
}

std::string TapKey(const ScreenImage& screen, Awaited awaited, int row, int column) {
    if (awaited != Awaited::MenuKeys) return {};
    const char digit = MenuChoiceAt(screen, row, column);
    return digit == '\0' ? std::string() : std::string(1, digit);
}

}  // namespace lj::web
