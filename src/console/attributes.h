// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// How a display shows an attribute byte: the blink periods of the VGA's
// text, bit 7 as blinking or as a bright background, and what a monochrome
// display makes of the colours. The terminal, the window, the page, the VGA
// picture and the headless backend's report all take them from here, so a
// screen looks and blinks (or stands still) the same in every backend.
#pragma once

#include <cstdint>

#include "console/types.h"

namespace lj {

// The text screen's blinking runs on the VGA's frames of 70 Hz: blinking
// characters show for 16 frames and hide for 16, the cursor for 8 and 8.
constexpr std::int64_t kFramesPerSecond = 70;
constexpr std::int64_t kBlinkHalfFrames = 16;
constexpr std::int64_t kCursorHalfFrames = 8;

// The moment of the blink cycles: a blinking character is shown in the
// first half of its cycle, the cursor in the first half of its own.
struct BlinkPhase {
    bool blinkShown = true;
    bool cursorShown = true;
    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The phase at `frame` frames of 70 Hz since the display started (frames
// before the start keep the rhythm).
constexpr BlinkPhase PhaseAtFrame(std::int64_t frame) {
    const auto firstHalf = [frame](std::int64_t half) {
        const std::int64_t q = frame >= 0 ? frame / half : -((-frame + half - 1) / half);
        return q % 2 == 0;
    };
    return BlinkPhase{firstHalf(kBlinkHalfFrames), firstHalf(kCursorHalfFrames)};
}

// What bit 7 of the attribute byte does. The PC's text mode takes it either
// way: as blinking (its default), or, with blinking turned off for a steady
// screen, as the intensity of the background, so that a blinking cell shows
// for good, in its visible phase, on the bright version of its background.
enum class BlinkBit : std::uint8_t { Blinks, BrightBackground };

// The cell blinks on a display that takes bit 7 as `bit`.
constexpr bool Blinks(std::uint8_t attr, BlinkBit bit) { return bit == BlinkBit::Blinks && Blinking(attr); }

// Something on `screen` blinks on such a display: it must be shown anew at
// each change of the blink phase.
constexpr bool AnyBlinks(const ScreenImage& screen, BlinkBit bit) {
    for (const Cell& c : screen.cells) {
        if (Blinks(c.attr, bit)) return true;
    }
    return false;
}

// The colours a colour display shows for `attr` (0-15 each) and whether the
// glyph shows at this moment of the blink cycle (`blinkShown`, see
// BlinkPhase); when it does not, only the background shows.
struct ColourLook {
    int fg = 7;
    int bg = 0;
    bool glyph = true;
    friend bool operator==(const ColourLook&, const ColourLook&) = default;
};
constexpr ColourLook ColourLookOf(std::uint8_t attr, BlinkBit bit, bool blinkShown) {
    const bool brightBackground = bit == BlinkBit::BrightBackground && Blinking(attr);
    return ColourLook{Foreground(attr), Background(attr) | (brightBackground ? 8 : 0), blinkShown || !Blinks(attr, bit)};
}

// A monochrome cell's look; whether its glyph shows in this phase of the
// blink is ColourLookOf's `glyph`, as on any display.
struct MonoLook {
    bool invisible = false;  // dark on dark: only the background shows
    bool reverse = false;    // a dark glyph on a lit cell
    bool underline = false;  // colour 1 on black
    bool bright = false;     // the intensity bit: of the glyph, or of the lit cell when reversed
    friend bool operator==(const MonoLook&, const MonoLook&) = default;
};

// A monochrome adapter looks at the low three bits of the foreground only,
// and at the background only to tell reverse video from invisible text. A
// bright background lights the whole cell at full intensity, with the glyph
// dark on it: bright reverse video, whatever the colours.
constexpr MonoLook MonochromeLook(std::uint8_t attr, BlinkBit bit) {
    MonoLook look;
    if (ColourLookOf(attr, bit, true).bg >= 8) {
        look.reverse = true;
        look.bright = true;
        return look;
    }
    const int fg = Foreground(attr) & 7;
    const int bg = Background(attr);
    look.invisible = fg == 0 && bg == 0;
    look.reverse = fg == 0 && bg != 0;
    look.underline = fg == 1 && bg == 0;
    look.bright = (Foreground(attr) & 8) != 0;
    return look;
}

}  // namespace lj
