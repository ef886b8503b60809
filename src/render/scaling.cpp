// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The scaling rule, in integers so that every screen and every test gets
// the same pixel counts.
#include "render/scaling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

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

std::size_t Index(int x, int y, int w) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

// The pixels of `part` of `from` averaged down (or copied up) to `to`,
// into `out` (as Scaler::Draw): across first, kept
// unrounded (each channel times fromSize.w), then down, rounded once.
void AreaPart(std::span<const std::uint32_t> from, Size fromSize, Size to, Box part, std::uint32_t* out, std::size_t pitch) {
    const Span rows{Covered(part.y, fromSize.h, to.h).first, Covered(part.y + part.h - 1, fromSize.h, to.h).last};
    const auto width = static_cast<std::size_t>(part.w);
    std::vector<std::array<std::uint32_t, 4>> across(width * static_cast<std::size_t>(rows.last - rows.first + 1));
    for (int y = rows.first; y <= rows.last; ++y) {
        for (int x = part.x; x < part.x + part.w; ++x) {
            const Span s = Covered(x, fromSize.w, to.w);
            std::array<std::uint32_t, 4>& sum = across[Index(x - part.x, y - rows.first, part.w)];
            for (int p = s.first; p <= s.last; ++p) {
                const auto w = static_cast<std::uint32_t>(Weight(x, p, fromSize.w, to.w));
                const std::uint32_t pixel = from[Index(p, y, fromSize.w)];
                for (std::size_t k = 0; k < 4; ++k) sum[k] += w * ((pixel >> (8 * k)) & 0xFF);
            }
        }
    }
    const std::uint64_t whole = std::uint64_t{static_cast<unsigned>(fromSize.w)} * static_cast<unsigned>(fromSize.h);
    for (int y = part.y; y < part.y + part.h; ++y) {
        const Span s = Covered(y, fromSize.h, to.h);
        for (int x = part.x; x < part.x + part.w; ++x) {
            std::array<std::uint64_t, 4> sum{};
            for (int p = s.first; p <= s.last; ++p) {
                const auto w = static_cast<std::uint64_t>(Weight(y, p, fromSize.h, to.h));
                for (std::size_t k = 0; k < 4; ++k) sum[k] += w * across[Index(x - part.x, p - rows.first, part.w)][k];
            }
            std::uint32_t pixel = 0;
            for (std::size_t k = 0; k < 4; ++k)
                pixel |= static_cast<std::uint32_t>((2 * sum[k] + whole) / (2 * whole)) << (8 * k);
            out[static_cast<std::size_t>(y - part.y) * pitch + static_cast<std::size_t>(x - part.x)] = pixel;
        }
    }
}

// The sharp filter along one axis, `from` picture pixels to `to` screen
// pixels: the enlargement by the whole number k at or above to/from, then
// the linear reduction, which takes for screen pixel i the two enlarged
// pixels on either side of its centre, ((2i + 1) from k / (2 to) - 1/2).
// Where both come from one picture pixel, it is that pixel alone.
template <typename Tap>
std::vector<Tap> SharpTaps(int from, int to) {
    const std::int64_t k = (std::int64_t{to} + from - 1) / from;
    const std::int64_t whole = k * from;
    const std::int64_t den = 2 * std::int64_t{to};
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    for (std::int64_t i = 0; i < to; ++i) {
        const std::int64_t num = (2 * i + 1) * whole - to;
        const std::int64_t j = num / den;
        const std::int64_t rest = num % den;
        const auto a = static_cast<int>(j / k);
        const auto b = static_cast<int>(std::min(j + 1, whole - 1) / k);
        const auto next = static_cast<int>((512 * rest + den) / (2 * den));  // rest/den in 1/256, rounded
        Tap& t = taps[static_cast<std::size_t>(i)];
        t.at = next == 256 ? b : a;
        t.next = a == b || next == 256 ? 0 : next;
    }
    return taps;
}

// Each byte of `a` and `b` blended, b's by `f`/256 (f up to 256), rounded:
// two bytes at a time, apart in a 32-bit word.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t evens = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t odds = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) & 0xFF00FF00u;
    return evens | odds;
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
    // What the frame leaves, in a wider type: the sides may add up to more
    // than an int holds.
    const auto left = [](int usable, int a, int b) {
        return static_cast<int>(std::max<std::int64_t>(0, std::int64_t{usable} - std::max(a, 0) - std::max(b, 0)));
    };
    const Size s = PictureSize(left(usableW, frame.left, frame.right), left(usableH, frame.top, frame.bottom), aspect);
    return s.w < smallest.w || s.h < smallest.h ? smallest : s;
}

Box FirstWindowPlace(Box usable, Frame frame, Aspect aspect) {
    const Size s = FirstWindowSize(usable.w, usable.h, frame, aspect);
    // The frame's sides and the rest of the desktop in a wider type, as above.
    const auto from = [](int start, int length, int a, int b, int side) {
        a = std::max(a, 0);
        b = std::max(b, 0);
        const std::int64_t at = std::int64_t{start} + a + (std::int64_t{length} - a - b - side) / 2;
        return static_cast<int>(std::clamp<std::int64_t>(at, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {from(usable.x, usable.w, frame.left, frame.right, s.w), from(usable.y, usable.h, frame.top, frame.bottom, s.h), s.w,
            s.h};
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
    if (target.w <= 0 || target.h <= 0 || target.w > kLargestSide || target.h > kLargestSide) return {Filter::None, {}};
    if (target.w < kWidth || target.h < kHeight) return {Filter::Area, {}};
    const Size whole{kWidth * ((target.w + kWidth - 1) / kWidth), kHeight * ((target.h + kHeight - 1) / kHeight)};
    return {whole == target ? Filter::Nearest : Filter::Sharp, whole};
}

std::vector<std::uint32_t> AreaScaled(std::span<const std::uint32_t> from, Size fromSize, Size to) {
    const auto drawn = [](Size s) { return s.w > 0 && s.h > 0 && s.w <= kLargestSide && s.h <= kLargestSide; };
    if (!drawn(fromSize) || !drawn(to)) return {};
    if (from.size() < Index(0, fromSize.h, fromSize.w)) return {};
    std::vector<std::uint32_t> out(Index(0, to.h, to.w));
    AreaPart(from, fromSize, to, {0, 0, to.w, to.h}, out.data(), static_cast<std::size_t>(to.w));
    return out;
}

Scaler::Scaler(Size to) {
    filter_ = ScalingTo(to).filter;
    if (filter_ == Filter::None) return;
    to_ = to;
    if (filter_ == Filter::Area) return;
    columns_ = SharpTaps<Tap>(kWidth, to.w);
    rows_ = SharpTaps<Tap>(kHeight, to.h);
}

Box Scaler::Reached(Box changed) const {
    const int x0 = std::max(changed.x, 0);
    const int y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + std::max(changed.w, 0), kWidth) - 1;
    const int y1 = std::min(changed.y + std::max(changed.h, 0), kHeight) - 1;
    if (to_.w <= 0 || x0 > x1 || y0 > y1) return {};
    // The screen pixels of one axis whose picture pixels (first..last,
    // both rising with the screen pixel) meet lo..hi.
    const auto reached = [](int count, int lo, int hi, auto first, auto last) {
        int begin = 0;
        for (int n = count; n > 0;) {  // the first whose last reaches lo
            const int half = n / 2;
            if (last(begin + half) < lo) {
                begin += half + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
        int end = begin;
        for (int n = count - begin; n > 0;) {  // past the last whose first is within hi
            const int half = n / 2;
            if (first(end + half) <= hi) {
                end += half + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
        return std::pair{begin, end};
    };
    std::pair<int, int> across;
    std::pair<int, int> down;
    if (filter_ == Filter::Area) {
        const auto axis = [&reached](int from, int to, int lo, int hi) {
            return reached(
                to, lo, hi, [from, to](int i) { return Covered(i, from, to).first; },
                [from, to](int i) { return Covered(i, from, to).last; });
        };
        across = axis(kWidth, to_.w, x0, x1);
        down = axis(kHeight, to_.h, y0, y1);
    } else {
        const auto axis = [&reached](const std::vector<Tap>& taps, int lo, int hi) {
            return reached(
                static_cast<int>(taps.size()), lo, hi, [&taps](int i) { return taps[static_cast<std::size_t>(i)].at; },
                [&taps](int i) {
                    const Tap& t = taps[static_cast<std::size_t>(i)];
                    return t.at + (t.next > 0 ? 1 : 0);
                });
        };
        across = axis(columns_, x0, x1);
        down = axis(rows_, y0, y1);
    }
    if (across.first >= across.second || down.first >= down.second) return {};
    return {across.first, down.first, across.second - across.first, down.second - down.first};
}

void Scaler::Draw(std::span<const std::uint32_t> picture, Box part, std::uint32_t* out, std::size_t pitch) const {
    if (part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 || part.w > to_.w - part.x || part.h > to_.h - part.y ||
        picture.size() < kPixels || out == nullptr)
        return;
    if (filter_ == Filter::Area) {
        AreaPart(picture, {kWidth, kHeight}, to_, part, out, pitch);
        return;
    }
    const int x0 = part.x;
    // A picture row across the part, kept while the rows below use it:
    // the two last made (a blended row takes two).
    const auto width = static_cast<std::size_t>(part.w);
    std::array<std::vector<std::uint32_t>, 2> lines{std::vector<std::uint32_t>(width), std::vector<std::uint32_t>(width)};
    std::array<int, 2> lineRow{-1, -1};
    int older = 0;
    const auto line = [&](int row) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k) {
            if (lineRow[static_cast<std::size_t>(k)] == row) {
                older = 1 - k;
                return lines[static_cast<std::size_t>(k)].data();
            }
        }
        std::uint32_t* made = lines[static_cast<std::size_t>(older)].data();
        lineRow[static_cast<std::size_t>(older)] = row;
        older = 1 - older;
        const std::uint32_t* source = picture.data() + Index(0, row, kWidth);
        for (std::size_t i = 0; i < width; ++i) {
            const Tap& t = columns_[static_cast<std::size_t>(x0) + i];
            const std::uint32_t a = source[t.at];
            made[i] = t.next == 0 ? a : Blend(a, source[t.at + 1], static_cast<std::uint32_t>(t.next));
        }
        return made;
    };
    for (int y = part.y; y < part.y + part.h; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* to = out + static_cast<std::size_t>(y - part.y) * pitch;
        const std::uint32_t* upper = line(t.at);
        if (t.next == 0) {
            std::copy(upper, upper + width, to);
            continue;
        }
        const std::uint32_t* lower = line(t.at + 1);
        for (std::size_t i = 0; i < width; ++i) to[i] = Blend(upper[i], lower[i], static_cast<std::uint32_t>(t.next));
    }
}

}  // namespace lj::vga
