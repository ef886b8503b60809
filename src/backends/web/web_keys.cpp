// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Browser keyboard events to PC keys.
#include "backends/web/web_keys.h"

#include <array>
#include <utility>

#include "backends/realtime/key_decoder.h"

namespace lj::web {
namespace {

struct Named {
    std::string_view name;
    realtime::NamedKey key;
};

// The keys that type no character, by their KeyboardEvent.key name. F11
// and F12 are not here: the game has no use for them and the browser has
// (full screen, developer tools).
constexpr std::array<Named, 24> kNamed{{
    {"ArrowUp", realtime::NamedKey::kUp},
    {"ArrowDown", realtime::NamedKey::kDown},
    {"ArrowRight", realtime::NamedKey::kRight},
    {"ArrowLeft", realtime::NamedKey::kLeft},
    {"Home", realtime::NamedKey::kHome},
    {"End", realtime::NamedKey::kEnd},
    {"Insert", realtime::NamedKey::kIns},
    {"Delete", realtime::NamedKey::kDel},
    {"PageUp", realtime::NamedKey::kPgUp},
    {"PageDown", realtime::NamedKey::kPgDn},
    {"F1", realtime::NamedKey::kF1},
    {"F2", realtime::NamedKey::kF2},
    {"F3", realtime::NamedKey::kF3},
    {"F4", realtime::NamedKey::kF4},
    {"F5", realtime::NamedKey::kF5},
    {"F6", realtime::NamedKey::kF6},
    {"F7", realtime::NamedKey::kF7},
    {"F8", realtime::NamedKey::kF8},
    {"F9", realtime::NamedKey::kF9},
    {"F10", realtime::NamedKey::kF10},
    {"Enter", realtime::NamedKey::kEnter},
    {"Tab", realtime::NamedKey::kTab},
    {"Escape", realtime::NamedKey::kEsc},
    {"Backspace", realtime::NamedKey::kBackspace},
}};

// KeyboardEvent.key is one character (one code point in UTF-8); names of
// keys are longer.
bool IsOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return length == key.size();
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

}  // namespace lj::web
