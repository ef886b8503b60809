// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Where the window shows the VGA picture: a box of whole-number scale,
// centred on black, in one of two shapes.
#pragma once

namespace lj::win {

enum class Aspect {
    // Square pixels: 720x400 times a whole number, as the picture is.
    PixelExact,
    // 4:3, as a monitor of the time showed the 720x400 text mode: 720x540
    // times a whole number, each picture row 1.35 screen rows high per step.
    FourThirds,
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The picture's box in a drawable area of `width` x `height`: the largest
// whole multiple of the shape's base size that fits, centred. An area too
// small for even one gets the largest box of the same shape that fits.
Box PictureBox(int width, int height, Aspect aspect);

// The window's first size on a desktop whose usable part is `usableW` x
// `usableH` (0 when unknown): the largest of one to three times the base
// size that fits, twice when nothing is known.
Box InitialWindowSize(int usableW, int usableH, Aspect aspect);

}  // namespace lj::win
