// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The scaling rule every screen shows the 720x400 picture by: its size in
// the space there is, in one of two shapes, and how its pixels become even
// blocks at that size. The window and the page both ask it; they only do
// the drawing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lj::vga {

enum class Aspect {
    // Square pixels: the picture exactly as the renderer draws it.
    PixelExact,
    // 4:3, as a monitor of the time showed the 720x400 text mode: every
    // pixel 1.35 times as tall as it is wide.
    FourThirds,
};

struct Size {
    int w = 0, h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The picture's size in an area of `width` x `height` screen pixels: the
// largest of its shape that fits, or the largest whole-number size (720x400
// times a whole number; at 4:3 a whole number of screen rows per picture
// row) when that is at least 95% as tall, so that a screen that nearly fits
// a whole number shows every pixel the same. Applied to its own answer it
// gives that answer again. 0x0 for an empty area.
Size PictureSize(int width, int height, Aspect aspect);

// The picture's place in such an area: its size, centred.
Box PictureBox(int width, int height, Aspect aspect);

// The largest box of the shape in an area of `width` x `height`, in
// fractions of a pixel (0x0 for an empty area): the room a layout that
// works in fractions (the page's, in CSS pixels) gives the picture, which
// then takes its own size in it (PictureSize).
struct Extent {
    double w = 0, h = 0;
};
Extent LargestBox(double width, double height, Aspect aspect);

// The smallest size at which no pixel row or column has to go: 1x (720x400,
// or 720x540 at 4:3).
Size SmallestSize(Aspect aspect);

// What the window's frame and title bar add to each side.
struct Frame {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The window's first size on a desktop whose usable part is `usableW` x
// `usableH` (0 when unknown) with `frame` around the window (a side below
// 0 counts as 0): the picture's size in what is left, never below the
// smallest (a desktop too small for 1x gets a window larger than it);
// twice the smallest when the desktop is unknown.
Size FirstWindowSize(int usableW, int usableH, Frame frame, Aspect aspect);
// Where the window goes at that size on a desktop whose usable part is
// `usable`: with its frame in the middle of it (x, y are the window's own,
// inside the frame).
Box FirstWindowPlace(Box usable, Frame frame, Aspect aspect);

// The device pixels of an area of `cssW` x `cssH` CSS pixels at `ratio`
// device pixels each (a browser's devicePixelRatio, zoom included). A
// hair under a whole pixel counts as whole: layout works in fractions.
Size DevicePixels(double cssW, double cssH, double ratio);

// The longest side of a picture that is drawn: X's own limit, far above
// any display, so that no sum over a side can leave an int.
constexpr int kLargestSide = 32767;

// How the picture reaches a given size:
// - None: it does not, at a size with a side not positive or above
//   kLargestSide;
// - Nearest: a whole number of pixels per pixel both ways, nearest neighbour;
// - Sharp: enlarged by the whole numbers just above the size (nearest
//   neighbour, to `whole`), then reduced to it with linear filtering, so
//   that only one row or column of blended pixels lies between two blocks;
// - Area: smaller than 720x400 either way; every pixel the average of what
//   it covers (AreaScaled), so that no row or column of the picture is lost.
enum class Filter { Nearest, Sharp, Area, None };
struct Scaling {
    Filter filter = Filter::Nearest;
    Size whole;  // the nearest-neighbour enlargement (Nearest, Sharp)
    friend bool operator==(const Scaling&, const Scaling&) = default;
};
Scaling ScalingTo(Size target);

// `from` (`fromSize`, pixels as vga::Picture) at `to`: each pixel the
// average of the area it covers, every channel alike, exactly rounded.
// Empty when a side is not positive or above kLargestSide, or `from` is
// shorter than its size.
std::vector<std::uint32_t> AreaScaled(std::span<const std::uint32_t> from, Size fromSize, Size to);

// The 720x400 picture at one size as the rule draws it (ScalingTo), a part
// at a time, so that a screen that keeps what it showed redraws only what
// changed. Each screen pixel depends on the picture pixels near it only
// and is computed the same way whichever part it is drawn in, so parts
// drawn one after another give exactly the picture drawn whole.
//
// The sharp filter is the whole-number enlargement followed by a linear
// reduction, folded into one pass: each screen column (and row) is one
// picture column, or a blend of two neighbours with a weight in 1/256, as
// the enlarged picture's two pixels on either side of its centre give it.
// Each of the four bytes of a pixel is a channel of its own, so the
// picture may come in any order of channels (a screen's own).
class Scaler {
public:
    // For a picture of `to` screen pixels; nothing (an empty size) at a
    // size the picture does not reach (Filter::None).
    explicit Scaler(Size to);

    Size To() const { return to_; }
    // The screen pixels whose colours the picture pixels in `changed`
    // (a box in 720x400) take part in; empty when none.
    Box Reached(Box changed) const;
    // Draws the screen pixels in `part` from `picture` (kPixels, as
    // vga::Picture) into `out`, where part's top left pixel goes, its rows
    // `pitch` pixels apart. Nothing for a part that is not inside the size.
    void Draw(std::span<const std::uint32_t> picture, Box part, std::uint32_t* out, std::size_t pitch) const;

private:
    // One screen column or row of the sharp filter: picture pixel `at`,
    // blended with the next one by `next`/256.
    struct Tap {
        int at = 0;
        int next = 0;
    };
    Size to_;
    Filter filter_ = Filter::Nearest;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

}  // namespace lj::vga
