// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// libFuzzer target for the scaling rule: any sizes, frames and pixel
// ratios at all, negative and near the ends of an int included. What must
// hold whatever they are:
// - no crash and no undefined behaviour, overflow above all (the
//   sanitizers watch);
// - the picture's size lies inside the area, keeps its shape, and is its
//   own answer; its box lies inside the area too; an empty area gives 0x0;
// - the window's first size is never below 1x, and fits what the frame
//   leaves wherever 1x does;
// - device pixels are never negative nor absurd;
// - how a size is reached agrees with the size: none outside the sides
//   drawn, the area filter below 1x, whole-number enlargements just above
//   the size, nearest neighbour exactly at one;
// - a part of a (small) picture drawn at any place reaches only the
//   screen, and the part a change reaches lies inside it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "render/scaling.h"
#include "render/vga.h"

namespace {

using lj::vga::Aspect;
using lj::vga::Box;
using lj::vga::Size;

void Check(bool ok) {
    if (!ok) std::abort();
}

// The input read as numbers, zeros once it runs out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Next() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = at_ < size_ ? data_[at_++] : 0;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool Inside(Box b, int width, int height) {
    return b.x >= 0 && b.y >= 0 && b.w >= 0 && b.h >= 0 && b.w <= std::max(width, 0) - b.x && b.h <= std::max(height, 0) - b.y;
}

void PictureSizes(int width, int height, Aspect aspect) {
    const Size s = lj::vga::PictureSize(width, height, aspect);
    if (width <= 0 || height <= 0) {
        Check(s == Size{});
        return;
    }
    Check(s.w >= 0 && s.h >= 0 && s.w <= width && s.h <= height);
    if (s.w == 0 || s.h == 0) return;
    // The shape to the pixel: one side is the other's, rounded.
    const std::int64_t rw = aspect == Aspect::PixelExact ? lj::vga::kWidth : 4;
    const std::int64_t rh = aspect == Aspect::PixelExact ? lj::vga::kHeight : 3;
    const bool byWidth = std::llabs(2 * rw * s.h - 2 * rh * s.w) <= rw;
    const bool byHeight = std::llabs(2 * rh * s.w - 2 * rw * s.h) <= rh;
    Check(byWidth || byHeight);
    Check(lj::vga::PictureSize(s.w, s.h, aspect) == s);
    Check(Inside(lj::vga::PictureBox(width, height, aspect), width, height));
}

void FirstSizes(Reader& in, Aspect aspect) {
    const int w = in.Next<int>();
    const int h = in.Next<int>();
    const lj::vga::Frame frame{in.Next<int>(), in.Next<int>(), in.Next<int>(), in.Next<int>()};
    const Size first = lj::vga::FirstWindowSize(w, h, frame, aspect);
    const Box placed = lj::vga::FirstWindowPlace({in.Next<int>(), in.Next<int>(), w, h}, frame, aspect);
    Check(placed.w == first.w && placed.h == first.h);
    const Size smallest = lj::vga::SmallestSize(aspect);
    Check(first.w >= smallest.w && first.h >= smallest.h);
    if (w <= 0 || h <= 0) return;
    const auto left = [](int usable, int a, int b) {
        return std::max<std::int64_t>(0, std::int64_t{usable} - std::max(a, 0) - std::max(b, 0));
    };
    if (left(w, frame.left, frame.right) >= smallest.w && left(h, frame.top, frame.bottom) >= smallest.h)
        Check(first.w <= left(w, frame.left, frame.right) && first.h <= left(h, frame.top, frame.bottom));
}

void Reached(Reader& in) {
    // Small, so that drawing stays quick: either side of 1x.
    const Size to{in.Next<std::uint16_t>() % 1600, in.Next<std::uint16_t>() % 900};
    const lj::vga::Scaling scaling = lj::vga::ScalingTo(to);
    const lj::vga::Scaler scaler(to);
    if (scaling.filter == lj::vga::Filter::None) {
        Check(scaler.To() == Size{});
        return;
    }
    Check(scaler.To() == to);
    const Box changed{in.Next<std::int16_t>(), in.Next<std::int16_t>(), in.Next<std::int16_t>(), in.Next<std::int16_t>()};
    const Box reached = scaler.Reached(changed);
    Check(Inside(reached, to.w, to.h));
    const Box part{in.Next<std::int16_t>(), in.Next<std::int16_t>(), in.Next<std::uint8_t>(), in.Next<std::uint8_t>()};
    static const std::vector<std::uint32_t> picture(lj::vga::kPixels, 0xFF00AA55);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(part.w, 0)) * static_cast<std::size_t>(std::max(part.h, 0)));
    scaler.Draw(picture, part, out.data(), static_cast<std::size_t>(std::max(part.w, 0)));
    if (Inside(part, to.w, to.h) && part.w > 0 && part.h > 0)
        Check(std::all_of(out.begin(), out.end(), [](std::uint32_t p) { return p == 0xFF00AA55; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Read in the order of the fields of the seeds (tests/fuzz/scaling_seeds).
    Reader in(data, size);
    const Aspect aspect = in.Next<std::uint8_t>() % 2 == 0 ? Aspect::PixelExact : Aspect::FourThirds;
    const int width = in.Next<int>();
    const int height = in.Next<int>();
    PictureSizes(width, height, aspect);
    FirstSizes(in, aspect);

    const double cssW = in.Next<double>();
    const double cssH = in.Next<double>();
    const double ratio = in.Next<double>();
    const Size device = lj::vga::DevicePixels(cssW, cssH, ratio);
    Check(device.w >= 0 && device.h >= 0 && device.w < 1'000'000 && device.h < 1'000'000);

    const Size target{in.Next<int>(), in.Next<int>()};
    const lj::vga::Scaling s = lj::vga::ScalingTo(target);
    const bool drawn = target.w > 0 && target.h > 0 && target.w <= lj::vga::kLargestSide && target.h <= lj::vga::kLargestSide;
    Check((s.filter == lj::vga::Filter::None) == !drawn);
    if (drawn && (target.w < lj::vga::kWidth || target.h < lj::vga::kHeight)) Check(s.filter == lj::vga::Filter::Area);
    if (s.filter == lj::vga::Filter::Nearest || s.filter == lj::vga::Filter::Sharp) {
        Check(s.whole.w % lj::vga::kWidth == 0 && s.whole.h % lj::vga::kHeight == 0);
        Check(s.whole.w >= target.w && s.whole.w < target.w + lj::vga::kWidth);
        Check(s.whole.h >= target.h && s.whole.h < target.h + lj::vga::kHeight);
        Check((s.filter == lj::vga::Filter::Nearest) == (s.whole == target));
    }
    Reached(in);
    return 0;
}
