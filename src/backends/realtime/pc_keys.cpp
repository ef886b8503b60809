// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The PC keyboard's keys.
#include "backends/realtime/pc_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/utf8.h"

namespace lj::realtime {
namespace {

// The control character a named key types alone; 0 for the others.
constexpr char CharacterOf(key::Named k) {
    switch (k) {
        case key::Named::Enter: return '\r';
        case key::Named::Tab: return '\t';
        case key::Named::Esc: return '\x1b';
        case key::Named::Backspace: return '\x08';
        default: return 0;
    }
}

// Scan code of Alt with a character key of the US layout, 0 if none.
constexpr unsigned char AltScan(char c) {
    constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Keys next to each other in a row have consecutive scan codes, so the position in the row is
    // added to the row's first code: 's' is at 1 in the second row and gives 30 + 1 = 31.
    constexpr unsigned char kRowStart[] = {16, 30, 44};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (int r = 0; r < 3; ++r) {
        if (const auto at = kRows[r].find(c); at != std::string_view::npos) return static_cast<unsigned char>(kRowStart[r] + at);
    }
    // '1' to '9' give 120 to 128, and '0' follows them at 129, as on the keyboard.
    if (c >= '1' && c <= '9') return static_cast<unsigned char>(120 + (c - '1'));
    switch (c) {
        case '0': return 129;
        case '-': return 130;
        case '=': return 131;
        case '[': return 26;
        case ']': return 27;
        case ';': return 39;
        case '\'': return 40;
        case '`': return 41;
        case '\\': return 43;
        case ',': return 51;
        case '.': return 52;
        case '/': return 53;
        default: return 0;
    }
}

// The scan codes a PC keyboard gives, for IsValidKey.
constexpr std::array<bool, 256> kValidScan = [] {
    std::array<bool, 256> v{};
    // A 0 in the tables, or from AltScan below, marks entry 0 as well, so that entry can be
    // cleared only after both loops.
    for (const key::ScanCodes& s : key::kScanCodes) v[s.plain] = v[s.shift] = v[s.ctrl] = v[s.alt] = true;
    for (int c = 0x20; c < 0x7F; ++c) v[AltScan(static_cast<char>(c))] = true;
    v[key::kCtrlAtScan] = true;
    v[0] = false;  // "none" in the tables above
    return v;
}();

}  // namespace

std::string PcKey(key::Named k, KeyModifiers mods) {
    const key::ScanCodes& s = key::ScanCodesOf(k);
    const unsigned char scan = mods.alt ? s.alt : mods.ctrl ? s.ctrl : mods.shift ? s.shift : s.plain;
    // A 0 in the chosen column means that the key types its control character there instead of
    // giving an extended key.
    if (scan == 0) return std::string(1, CharacterOf(k));
    return key::Extended(scan);
}

std::optional<std::string> CharacterKey(char32_t code, KeyModifiers mods) {
    // These codes are keys of their own and go through PcKey with their modifiers, which is how
    // code 9 with Shift becomes Shift+Tab. Other codes below 0x20 match nothing further down and
    // give no key.
    switch (code) {
        case 9: return PcKey(key::Named::Tab, mods);
        case 10:
        case 13: return PcKey(key::Named::Enter, mods);
        case 27: return PcKey(key::Named::Esc, mods);
        case 8:
        case 127: return PcKey(key::Named::Backspace, mods);
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        const char c = static_cast<char>(code);
        // Alt is tested before Ctrl, so a character held with both gives its Alt key, the same
        // precedence as in PcKey.
        if (mods.alt) {
            if (c == ' ') return std::string(" ");
            if (const unsigned char scan = AltScan(c)) return key::Extended(scan);
            return std::nullopt;
        }
        if (mods.ctrl) {
            // The control code here would be 0, which is the mark of an extended key, so a scan
            // code stands for it.
            if (c == ' ' || c == '@' || c == '2') return key::Extended(key::kCtrlAtScan);
            const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            // 'A' to '_' are 0x41 to 0x5F, and the low five bits give 1 to 31: Ctrl+c becomes 'C'
            // (0x43), then 3. Characters outside that range, such as '1', are typed as if Ctrl
            // were not held.
            if (upper >= 'A' && upper <= '_') return std::string(1, static_cast<char>(upper & 0x1F));
        }
        return std::string(1, c);
    }
    if (code >= 0x80 && code <= 0x10FFFF && !mods.alt && !mods.ctrl) {
        if (const auto c = TypedCharacter(code)) return std::string(1, *c);
    }
    return std::nullopt;
}

std::optional<char> TypedCharacter(char32_t cp) {
    if (const auto code = cp437::FromUnicode(cp); code && *code >= 0x20 && *code != 0x7F) return static_cast<char>(*code);
    return std::nullopt;
}

std::vector<std::string> TextKeys(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::DecodeAt(text, i);
        // Stepping on before the validity check carries the loop past broken bytes.
        i += d.length;
        if (!d.valid) continue;
        if (const auto c = TypedCharacter(d.cp)) out.emplace_back(1, *c);
    }
    return out;
}

std::string WithAlt(const std::string& k) {
    if (!key::IsExtended(k)) return k;
    // Unsigned, because scan codes of 128 and above would be negative in a signed char and match
    // no table entry.
    const auto scan = static_cast<unsigned char>(k[1]);
    for (const key::ScanCodes& s : key::kScanCodes) {
        if (s.alt != 0 && (scan == s.plain || scan == s.shift || scan == s.ctrl)) return key::Extended(s.alt);
    }
    return k;
}

bool IsValidKey(std::string_view k) {
    // 0x7F is refused too: CharacterKey turns code 127 into Backspace, and TypedCharacter never
    // gives it.
    if (k.size() == 1) return k[0] != '\0' && k[0] != '\x7f';
    return k.size() == 2 && k[0] == '\0' && kValidScan[static_cast<unsigned char>(k[1])];
}

}  // namespace lj::realtime
