// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Text pictures of the screen.
#include "console/screen_dump.h"

#include "console/cp437.h"

namespace lj {
namespace {

// The mask keeps only the low four bits, so an attribute byte yields its foreground digit
// unshifted and its background digit once shifted right by 4: 0x9E gives E, then 9.
char Hex(int v) { return "0123456789ABCDEF"[v & 15]; }

}  // namespace

std::string DumpText(const ScreenImage& screen) {
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) out += cp437::ToUtf8(screen.at(r, c).ch);
        out += '\n';
    }
    return out;
}

std::string DumpScreen(const ScreenImage& screen) {
    std::string out = DumpText(screen);
    out += "-- foreground\n";
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) out += Hex(screen.at(r, c).attr);
        out += '\n';
    }
    out += "-- background (8-F: blinking)\n";
    for (int r = 1; r <= kRows; ++r) {
        // Background() would drop the blink bit; the plain shift keeps it as the digit's top bit,
        // so 0x9E shows as 9 here, not 1.
        for (int c = 1; c <= kColumns; ++c) out += Hex(screen.at(r, c).attr >> 4);
        out += '\n';
    }
    out += "-- cursor " + std::to_string(screen.cursorRow) + " " + std::to_string(screen.cursorColumn) +
           (screen.cursorVisible ? " visible\n" : " hidden\n");
    return out;
}

}  // namespace lj
