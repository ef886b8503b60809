// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Pictures as PNG files (8-bit RGBA), for screenshots, icons and the
// renderer's golden pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/scaling.h"

namespace lj::vga {

// The PNG file of a `width` x `height` picture of pixels in memory order
// R, G, B, A (as vga::Picture holds them); empty when `pixels` is shorter
// than the size says or the size is not positive. A picture meant to be
// seen at 4:3 says so to viewers that read it (a pHYs chunk with the
// pixels' shape); pixels are square otherwise.
std::vector<std::uint8_t> EncodePng(std::span<const std::uint32_t> pixels, int width, int height,
                                    Aspect shownAs = Aspect::PixelExact);

// An animated PNG of `frames`, each `width` x `height` and shown
// `delayNum`/`delayDen` seconds, looping for ever. Viewers without APNG show
// the first frame. Empty when there is no frame or one does not fit the size.
std::vector<std::uint8_t> EncodeApng(std::span<const std::vector<std::uint32_t>> frames, int width, int height, int delayNum,
                                     int delayDen, Aspect shownAs = Aspect::PixelExact);

}  // namespace lj::vga
