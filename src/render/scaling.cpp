// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The scaling rule, in integers so that every screen and every test gets
// the same pixel counts.
#include "render/scaling.h"

#include <algorithm>
#include <array>

#include "render/vga.h"

namespace lj::vga {
namespace {

// a * b / c, rounded to the nearest (all non-negative).
int MulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c) { return static_cast<int>((2 * a * b + c) / (2 * c)); }

// The shape as a ratio of width to height.
Size Ratio(Aspect aspect) { return aspect == Aspect::PixelExact ? Size{kWidth, kHeight} : Size{4, 3}; }

// The largest size of the shape in the area, the other side rounded to
// the nearest pixel: the widest whose rounded height fits, or the tallest
// whose rounded width fits, whichever is larger.
Size LargestFit(int width, int height, Size ratio) {
    // The longest side up to `limit` whose other side, rounded, fits in
    // `room`: round(side * across / along) <= room while side <= (along
    // (2 room + 1) - 1) / (2 across).
    const auto longest = [](int limit, int room, int along, int across) {
        return static_cast<int>(
            std::min<std::int64_t>(limit, (std::int64_t{along} * (2 * std::int64_t{room} + 1) - 1) / (2 * std::int64_t{across})));
    };
    const int w = longest(width, height, ratio.w, ratio.h);
    const int h = longest(height, width, ratio.h, ratio.w);
    const Size byWidth{w, MulDivRounded(w, ratio.h, ratio.w)};
    const Size byHeight{MulDivRounded(h, ratio.w, ratio.h), h};
    return byWidth.w > byHeight.w || (byWidth.w == byHeight.w && byWidth.h >= byHeight.h) ? byWidth : byHeight;
}

// The largest whole-number size that fits: 720x400 times k, or at 4:3 k
// screen rows per picture row with the width to match.
Size LargestWhole(int width, int height, Aspect aspect) {
    if (aspect == Aspect::PixelExact) {
        const int k = std::min(width / kWidth, height / kHeight);
        return {kWidth * k, kHeight * k};
    }
    // The width of k rows, 1600k/3 rounded, fits while 3200k + 3 < 6 (width + 1).
    const int k = static_cast<int>(std::min<std::int64_t>(height / kHeight, (6 * std::int64_t{width} + 2) / 3200));
    return {MulDivRounded(kHeight * k, 4, 3), kHeight * k};
}

// How much of each source pixel along one axis (`from` long) output pixel
// `i` (of `to`) covers, in units of 1/`to` of a source pixel: over the
// source pixels first..last, the weights add up to `from`.
struct Span {
    int first, last;
};
Span Covered(int i, int from, int to) {
    return {static_cast<int>(std::int64_t{i} * from / to), static_cast<int>((std::int64_t{i + 1} * from - 1) / to)};
}
std::int64_t Weight(int i, int p, int from, int to) {
    const std::int64_t lo = std::max(std::int64_t{p} * to, std::int64_t{i} * from);
    const std::int64_t hi = std::min(std::int64_t{p + 1} * to, std::int64_t{i + 1} * from);
    return hi - lo;
}

}  // namespace

Size PictureSize(int width, int height, Aspect aspect) {
    if (width <= 0 || height <= 0) return {};
    const Size fit = LargestFit(width, height, Ratio(aspect));
    const Size whole = LargestWhole(width, height, aspect);
    if (whole.h > 0 && std::int64_t{whole.h} * 20 >= std::int64_t{fit.h} * 19) return whole;
    return fit;
}

Box PictureBox(int width, int height, Aspect aspect) {
    const Size s = PictureSize(width, height, aspect);
    return {(std::max(width, 0) - s.w) / 2, (std::max(height, 0) - s.h) / 2, s.w, s.h};
}

Extent LargestBox(double width, double height, Aspect aspect) {
    if (!(width > 0 && height > 0)) return {};
    const Size ratio = Ratio(aspect);
    const double w = std::min(width, height * ratio.w / ratio.h);
    return {w, std::min(height, w * ratio.h / ratio.w)};
}

Size SmallestSize(Aspect aspect) { return aspect == Aspect::PixelExact ? Size{kWidth, kHeight} : Size{kWidth, kWidth * 3 / 4}; }

Size FirstWindowSize(int usableW, int usableH, Frame frame, Aspect aspect) {
    const Size smallest = SmallestSize(aspect);
    if (usableW <= 0 || usableH <= 0) return {smallest.w * 2, smallest.h * 2};
    const Size s = PictureSize(usableW - frame.left - frame.right, usableH - frame.top - frame.bottom, aspect);
    return s.w < smallest.w || s.h < smallest.h ? smallest : s;
}

Size DevicePixels(double cssW, double cssH, double ratio) {
    if (!(ratio > 0 && ratio < 64)) ratio = 1;
    const auto pixels = [ratio](double css) {
        const double device = css * ratio + 1.0 / 16;
        return device >= 1 && device < 1e6 ? static_cast<int>(device) : 0;
    };
    return {pixels(cssW), pixels(cssH)};
}

Scaling ScalingTo(Size target) {
    if (target.w < kWidth || target.h < kHeight) return {Filter::Area, {}};
    const Size whole{kWidth * ((target.w + kWidth - 1) / kWidth), kHeight * ((target.h + kHeight - 1) / kHeight)};
    return {whole == target ? Filter::Nearest : Filter::Sharp, whole};
}

std::vector<std::uint32_t> AreaScaled(std::span<const std::uint32_t> from, Size fromSize, Size to) {
    if (fromSize.w <= 0 || fromSize.h <= 0 || to.w <= 0 || to.h <= 0) return {};
    const auto index = [](int x, int y, int w) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    };
    if (from.size() < index(0, fromSize.h, fromSize.w)) return {};
    // Across first, kept unrounded: each channel times fromSize.w.
    std::vector<std::array<std::uint32_t, 4>> across(index(0, fromSize.h, to.w));
    for (int y = 0; y < fromSize.h; ++y) {
        for (int x = 0; x < to.w; ++x) {
            const Span s = Covered(x, fromSize.w, to.w);
            std::array<std::uint32_t, 4>& sum = across[index(x, y, to.w)];
            for (int p = s.first; p <= s.last; ++p) {
                const auto w = static_cast<std::uint32_t>(Weight(x, p, fromSize.w, to.w));
                const std::uint32_t pixel = from[index(p, y, fromSize.w)];
                for (std::size_t k = 0; k < 4; ++k) sum[k] += w * ((pixel >> (8 * k)) & 0xFF);
            }
        }
    }
    std::vector<std::uint32_t> out(index(0, to.h, to.w));
    const std::uint64_t whole = std::uint64_t{static_cast<unsigned>(fromSize.w)} * static_cast<unsigned>(fromSize.h);
    for (int y = 0; y < to.h; ++y) {
        const Span s = Covered(y, fromSize.h, to.h);
        for (int x = 0; x < to.w; ++x) {
            std::array<std::uint64_t, 4> sum{};
            for (int p = s.first; p <= s.last; ++p) {
                const auto w = static_cast<std::uint64_t>(Weight(y, p, fromSize.h, to.h));
                for (std::size_t k = 0; k < 4; ++k) sum[k] += w * across[index(x, p, to.w)][k];
            }
            std::uint32_t pixel = 0;
            for (std::size_t k = 0; k < 4; ++k)
                pixel |= static_cast<std::uint32_t>((2 * sum[k] + whole) / (2 * whole)) << (8 * k);
            out[index(x, y, to.w)] = pixel;
        }
    }
    return out;
}

}  // namespace lj::vga
