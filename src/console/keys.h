// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Keys as PollKey returns them: one character, or code 0 followed by the
// key's BIOS scan code.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lj::key {

inline std::string Extended(unsigned char scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The keys of a PC keyboard that are not characters, or (Enter, Tab, Esc,
// Backspace) that type a control character.
enum class Named : unsigned char {
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Enter,
    Tab,
    Esc,
    Backspace,
};
constexpr std::size_t kNamedKeys = static_cast<std::size_t>(Named::Backspace) + 1;

// The scan codes the BIOS gives a named key alone, with Shift, with Ctrl
// and with Alt; 0 where the key types its control character instead.
// Shift does not change the grey editing keys.
struct ScanCodes {
    unsigned char plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, kNamedKeys> kScanCodes = [] {
    std::array<ScanCodes, kNamedKeys> s{};
    const auto at = [&s](Named k) -> ScanCodes& { return s[static_cast<std::size_t>(k)]; };
    at(Named::Up) = {72, 72, 141, 152};
    at(Named::Down) = {80, 80, 145, 160};
    at(Named::Right) = {77, 77, 116, 157};
    at(Named::Left) = {75, 75, 115, 155};
    at(Named::Home) = {71, 71, 119, 151};
    at(Named::End) = {79, 79, 117, 159};
    at(Named::PgUp) = {73, 73, 132, 153};
    at(Named::PgDn) = {81, 81, 118, 161};
    at(Named::Ins) = {82, 82, 146, 162};
    at(Named::Del) = {83, 83, 147, 163};
    for (int i = 0; i < 10; ++i) {
        at(static_cast<Named>(static_cast<int>(Named::F1) + i)) = {
            static_cast<unsigned char>(59 + i), static_cast<unsigned char>(84 + i), static_cast<unsigned char>(94 + i),
            static_cast<unsigned char>(104 + i)};
    }
    at(Named::F11) = {133, 135, 137, 139};
    at(Named::F12) = {134, 136, 138, 140};
    at(Named::Enter) = {0, 0, 0, 28};
    at(Named::Tab) = {0, 15, 148, 165};  // Shift+Tab is the back tab
    at(Named::Esc) = {0, 0, 0, 1};
    at(Named::Backspace) = {0, 0, 0, 14};
    return s;
}();

constexpr const ScanCodes& ScanCodesOf(Named k) { return kScanCodes[static_cast<std::size_t>(k)]; }

// Ctrl+@ (Ctrl+2, Ctrl+Space): the NUL character, which a key cannot be.
constexpr unsigned char kCtrlAtScan = 3;

inline const std::string Backspace = "\x08";
inline const std::string Tab = "\x09";
inline const std::string Enter = "\x0d";
inline const std::string Esc = "\x1b";
inline const std::string Space = " ";

inline const std::string F1 = Extended(ScanCodesOf(Named::F1).plain);
inline const std::string F10 = Extended(ScanCodesOf(Named::F10).plain);
inline const std::string Home = Extended(ScanCodesOf(Named::Home).plain);
inline const std::string Up = Extended(ScanCodesOf(Named::Up).plain);
inline const std::string PgUp = Extended(ScanCodesOf(Named::PgUp).plain);
inline const std::string Left = Extended(ScanCodesOf(Named::Left).plain);
inline const std::string Right = Extended(ScanCodesOf(Named::Right).plain);
inline const std::string End = Extended(ScanCodesOf(Named::End).plain);
inline const std::string Down = Extended(ScanCodesOf(Named::Down).plain);
inline const std::string PgDn = Extended(ScanCodesOf(Named::PgDn).plain);
inline const std::string Ins = Extended(ScanCodesOf(Named::Ins).plain);
inline const std::string Del = Extended(ScanCodesOf(Named::Del).plain);
inline const std::string CtrlLeft = Extended(ScanCodesOf(Named::Left).ctrl);

inline bool IsExtended(std::string_view k) { return k.size() == 2 && k[0] == '\0'; }

// A key turned to capitals byte by byte: a-z become A-Z, every other byte
// stays. The scan-code byte of an extended key is turned too, as the game
// has always done (so Ctrl+Left, scan code 115, reads as Del, 83).
inline std::string Capitals(std::string k) {
    for (char& c : k) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return k;
}

// Splits a run of keys written back to back ("WOORD", or Enter + Left ...)
// into single keys: a 0 byte takes the byte after it along.
inline std::vector<std::string> Split(std::string_view run) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (run[i] == '\0' && i + 1 < run.size()) {
            out.emplace_back(run.substr(i, 2));
            ++i;
        } else {
            out.emplace_back(1, run[i]);
        }
    }
    return out;
}

}  // namespace lj::key
