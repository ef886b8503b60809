// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Whether a screen shows the renderer's picture as the scaling rule
// promises, read from what the screen holds: every picture pixel an even
// block, blended only where two blocks meet.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render/scaling.h"
#include "render/vga.h"

namespace lj::test {

struct Faithfulness {
    std::string fault;  // empty when there is none
    long blended = 0;   // screen pixels between two colours
};

// `shown` is a screen of `width` x `height` pixels (as vga::Picture) with
// `picture` in `box`, black around it. A screen pixel that lies wholly
// inside one picture pixel's block shows exactly that pixel; any other one
// (it covers the edge of two or more blocks) lies between their colours.
// So no block has more than one blended row or column on a side, and at
// scales of 2 and more the middle of each block gives the picture back.
inline Faithfulness ShownFaithfully(const vga::Picture& picture, const std::vector<std::uint32_t>& shown, int width, int height,
                                    vga::Box box) {
    Faithfulness result;
    const auto fail = [&](int x, int y, std::uint32_t got, const char* what) {
        char text[160];
        std::snprintf(text, sizeof text, "screen %dx%d, picture at %d,%d %dx%d: pixel %d,%d is %08X, %s", width, height, box.x,
                      box.y, box.w, box.h, x, y, got, what);
        result.fault = text;
        return result;
    };
    if (shown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) || box.w <= 0 || box.h <= 0) {
        result.fault = "nothing shown";
        return result;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got =
                shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] | 0xFF000000;
            const int bx = x - box.x;
            const int by = y - box.y;
            if (bx < 0 || by < 0 || bx >= box.w || by >= box.h) {
                if (got != 0xFF000000) return fail(x, y, got, "not black outside the picture");
                continue;
            }
            // The picture pixels this screen pixel covers.
            const int x0 = bx * vga::kWidth / box.w;
            const int x1 = ((bx + 1) * vga::kWidth - 1) / box.w;
            const int y0 = by * vga::kHeight / box.h;
            const int y1 = ((by + 1) * vga::kHeight - 1) / box.h;
            const auto at = [&picture](int px, int py) { return picture[static_cast<std::size_t>(py * vga::kWidth + px)]; };
            if (x0 == x1 && y0 == y1) {
                if (got != at(x0, y0)) return fail(x, y, got, "not the picture's pixel inside its block");
                continue;
            }
            bool isOne = false;
            for (int k = 0; k < 24; k += 8) {
                int lo = 255;
                int hi = 0;
                for (int py = y0; py <= y1; ++py) {
                    for (int px = x0; px <= x1; ++px) {
                        const int v = static_cast<int>((at(px, py) >> k) & 0xFF);
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                        if (k == 0) isOne = isOne || got == at(px, py);
                    }
                }
                const int v = static_cast<int>((got >> k) & 0xFF);
                // A level of rounding either way.
                if (v < lo - 1 || v > hi + 1) return fail(x, y, got, "not between the colours it covers");
            }
            if (!isOne) ++result.blended;
        }
    }
    return result;
}

}  // namespace lj::test
