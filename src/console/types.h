// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Basic value types shared by the console and its backends: cells, the
// screen image and its boxes, time in sub-ticks and tones.
#pragma once

#include <array>
#include <cstdint>

namespace lj {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kCells = kRows * kColumns;

// All time is counted in sub-ticks, 1/32 of a PC clock tick (65536 /
// 1193182 s). Tones are timed in sub-ticks; everything else in whole ticks.
using SubTicks = std::int64_t;
constexpr SubTicks kSubTicksPerTick = 32;

// Seconds to ticks as Pause converts them: the PC timer's 18.2 ticks a
// second, in the value its programs used (1193180 / 65536; the timer itself
// runs at 1193182 / 65536, which the real clock keeps).
constexpr double kTicksPerSecond = 18.20648193359375;

// The BIOS tick count since midnight wraps at this value (0x1800B0).
constexpr std::int64_t kTicksPerDay = 1573040;

constexpr std::int64_t TickOf(SubTicks u) {
    return u >= 0 ? u / kSubTicksPerTick : -((-u + kSubTicksPerTick - 1) / kSubTicksPerTick);
}
constexpr SubTicks StartOfTick(std::int64_t tick) { return tick * kSubTicksPerTick; }

// One screen cell: a code page 437 character and its attribute byte
// (bits 0-3 foreground, bits 4-6 background, bit 7 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr int Foreground(std::uint8_t attr) { return attr & 0x0F; }
constexpr int Background(std::uint8_t attr) { return (attr >> 4) & 0x07; }
constexpr bool Blinking(std::uint8_t attr) { return (attr & kBlinkBit) != 0; }

// Everything a backend needs to show: the cells in screen order (row 1
// column 1 first) and the cursor (1-based).
struct ScreenImage {
    std::array<Cell, kCells> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;

    Cell& at(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))]; }
    const Cell& at(int row, int column) const { return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))]; }
    friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

// A framed box of cells: its top and bottom rows, its left column and its
// width, frame included.
struct ScreenBox {
    int top, bottom, column, width;
    // Inside the frame.
    constexpr int firstRow() const { return top + 1; }
    constexpr int lastRow() const { return bottom - 1; }
    constexpr int innerColumn() const { return column + 1; }
    constexpr int innerWidth() const { return width - 2; }
    constexpr int right() const { return column + width - 1; }
};

// A tone as the queue scheduled it: it sounds from `start` for `length`
// sub-ticks. Tones never overlap: each starts at or after the end of the one
// before.
struct ToneEvent {
    SubTicks start = 0;
    SubTicks length = 0;
    int hz = 0;
    friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

}  // namespace lj
