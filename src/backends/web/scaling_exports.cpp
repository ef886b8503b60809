// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The scaling rule for the page's script (web/picture.js): the same sizes
// and filters as the window's, from the same code.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "render/scaling.h"
#include "render/vga.h"

// The picture's size in device pixels in an area of `cssW` x `cssH` CSS
// pixels at `ratio` device pixels each, as out[0], out[1]; at 4:3 unless
// `fourThirds` is 0.
extern "C" EMSCRIPTEN_KEEPALIVE void lj_web_picture_size(double cssW, double cssH, double ratio, int fourThirds, int* out) {
    const lj::vga::Size area = lj::vga::DevicePixels(cssW, cssH, ratio);
    const lj::vga::Size size =
        lj::vga::PictureSize(area.w, area.h, fourThirds != 0 ? lj::vga::Aspect::FourThirds : lj::vga::Aspect::PixelExact);
    out[0] = size.w;
    out[1] = size.h;
}

// The room the picture's shape takes in an area of `cssW` x `cssH` CSS
// pixels, in fractions, as out[0], out[1]: what the page's layout plans
// with; at 4:3 unless `fourThirds` is 0.
extern "C" EMSCRIPTEN_KEEPALIVE void lj_web_picture_room(double cssW, double cssH, int fourThirds, double* out) {
    const lj::vga::Extent room =
        lj::vga::LargestBox(cssW, cssH, fourThirds != 0 ? lj::vga::Aspect::FourThirds : lj::vga::Aspect::PixelExact);
    out[0] = room.w;
    out[1] = room.h;
}

// How the picture reaches `width` x `height`: out[0] the filter (0 nearest,
// 1 sharp, 2 area, 3 none: no picture at that size), out[1] and out[2] the
// whole-number enlargement.
extern "C" EMSCRIPTEN_KEEPALIVE void lj_web_scaling(int width, int height, int* out) {
    const lj::vga::Scaling s = lj::vga::ScalingTo({width, height});
    out[0] = static_cast<int>(s.filter);
    out[1] = s.whole.w;
    out[2] = s.whole.h;
}

// The 720x400 RGBA picture at `from` averaged down to `width` x `height`
// at `to` (which holds that many pixels); false when the size is not one
// the area filter takes.
extern "C" EMSCRIPTEN_KEEPALIVE int lj_web_area_scaled(const std::uint32_t* from, int width, int height, std::uint32_t* to) {
    const auto scaled =
        lj::vga::AreaScaled(std::span(from, lj::vga::kPixels), {lj::vga::kWidth, lj::vga::kHeight}, {width, height});
    if (scaled.empty()) return 0;
    std::copy(scaled.begin(), scaled.end(), to);
    return 1;
}
