// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window's picture box.
#include "backends/window/window_layout.h"

#include <algorithm>

#include "render/vga.h"

namespace lj::win {
namespace {

// The shape's size at scale 1.
Box Base(Aspect aspect) {
    return aspect == Aspect::PixelExact ? Box{0, 0, vga::kWidth, vga::kHeight} : Box{0, 0, vga::kWidth, vga::kWidth * 3 / 4};
}

}  // namespace

Box PictureBox(int width, int height, Aspect aspect) {
    const Box base = Base(aspect);
    // A negative size counts as zero and ends in an empty box.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Division rounds down: 1500x1000 over 720x400 gives min(2, 2) = 2. A scale of 0 means not
    // even one base size fits.
    const int scale = std::min(width / base.w, height / base.h);
    Box box;
    if (scale >= 1) {
        box.w = base.w * scale;
        box.h = base.h * scale;
    } else if (width * base.h <= height * base.w) {  // the width decides
        box.w = width;
        // With base 720x400, an area of 360x400 gives 360x200, leaving 100 black rows above and
        // below.
        box.h = width * base.h / base.w;
    } else {
        box.h = height;
        box.w = height * base.w / base.h;
    }
    box.x = (width - box.w) / 2;
    box.y = (height - box.h) / 2;
    return box;
}

Box InitialWindowSize(int usableW, int usableH, Aspect aspect) {
    const Box base = Base(aspect);
    int scale = 2;
    // The lower bound of 1 holds even where the base size does not fit, so the window can then be
    // larger than the usable part.
    if (usableW > 0 && usableH > 0) scale = std::clamp(std::min(usableW / base.w, usableH / base.h), 1, 3);
    return Box{0, 0, base.w * scale, base.h * scale};
}

}  // namespace lj::win
