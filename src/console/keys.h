// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Keys as PollKey returns them: one character, or code 0 followed by the
// key's BIOS scan code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lj::key {

inline std::string Extended(unsigned char scan) { return std::string{'\0', static_cast<char>(scan)}; }

inline const std::string Backspace = "\x08";
inline const std::string Tab = "\x09";
inline const std::string Enter = "\x0d";
inline const std::string Esc = "\x1b";
inline const std::string Space = " ";

inline const std::string F1 = Extended(59);
inline const std::string F10 = Extended(68);
inline const std::string Home = Extended(71);
inline const std::string Up = Extended(72);
inline const std::string PgUp = Extended(73);
inline const std::string Left = Extended(75);
inline const std::string Right = Extended(77);
inline const std::string End = Extended(79);
inline const std::string Down = Extended(80);
inline const std::string PgDn = Extended(81);
inline const std::string Ins = Extended(82);
inline const std::string Del = Extended(83);
inline const std::string CtrlLeft = Extended(115);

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
