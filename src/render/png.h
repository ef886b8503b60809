// Pictures as PNG files (8-bit RGBA), for screenshots, icons and the
// renderer's golden pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lj::vga {

// The PNG file of a `width` x `height` picture of pixels in memory order
// R, G, B, A (as vga::Picture holds them); empty when `pixels` is shorter
// than the size says or the size is not positive.
std::vector<std::uint8_t> EncodePng(std::span<const std::uint32_t> pixels, int width, int height);

}  // namespace lj::vga
