// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The scaling rule: the sizes it chooses on the screens players have, in
// both shapes and at the browsers' pixel ratios, the window's first size,
// how each size is reached, and the area filter below 1x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "render/scaling.h"
#include "render/vga.h"

namespace lj {
namespace {

using vga::Aspect;
using vga::Filter;
using vga::Size;

std::string Shown(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// A display of `display` device pixels whose page is as many CSS pixels as
// fit at `ratio` (browsers give whole CSS pixels): the picture's size in
// device pixels, in both shapes.
TEST(ScalingRule, TheSizesOnDisplaysFromVgaTo4kAtEveryPixelRatio) {
    struct Case {
        Size display;
        double ratio;
        Size exact, fourThirds;
    };
    const Case cases[] = {
        // Below 1x: the largest that fits, averaged down.
        {{640, 480}, 1, {640, 356}, {640, 480}},
        {{640, 480}, 1.25, {640, 356}, {640, 480}},
        {{640, 480}, 3, {639, 355}, {639, 479}},  // 213x160 CSS pixels
        {{800, 600}, 1, {800, 444}, {800, 600}},
        {{800, 600}, 2, {800, 444}, {800, 600}},
        // Fractional scales fill the display.
        {{1024, 768}, 1, {1024, 569}, {1024, 768}},
        {{1024, 768}, 1.25, {1023, 568}, {1023, 767}},  // 819x614 CSS pixels
        {{1280, 720}, 1, {1280, 711}, {960, 720}},
        {{1366, 768}, 1, {1366, 759}, {1024, 768}},
        {{1366, 768}, 1.25, {1365, 758}, {1023, 767}},  // 1092x614 CSS pixels
        {{1366, 768}, 2, {1366, 759}, {1024, 768}},
        {{1366, 768}, 3, {1365, 758}, {1024, 768}},
        {{1600, 900}, 1, {1600, 889}, {1200, 900}},  // 2x would be 90% as tall
        {{1920, 1080}, 1, {1920, 1067}, {1440, 1080}},
        {{1920, 1080}, 1.25, {1920, 1067}, {1440, 1080}},
        {{1920, 1080}, 2, {1920, 1067}, {1440, 1080}},
        {{1920, 1080}, 3, {1920, 1067}, {1440, 1080}},
        {{2560, 1440}, 1, {2560, 1422}, {1920, 1440}},
        {{2560, 1440}, 3, {2559, 1422}, {1920, 1440}},  // 853x480 CSS pixels
        {{3840, 2160}, 1, {3840, 2133}, {2880, 2160}},  // 5x would be 94% as tall
        {{3840, 2160}, 1.25, {3840, 2133}, {2880, 2160}},
        {{3840, 2160}, 2, {3840, 2133}, {2880, 2160}},
        {{3840, 2160}, 3, {3840, 2133}, {2880, 2160}},
        // Whole numbers where they fill 95% of the height or more.
        {{1440, 900}, 1, {1440, 800}, {1200, 900}},
        {{1440, 900}, 2, {1440, 800}, {1200, 900}},
        {{1280, 800}, 1, {1280, 711}, {1067, 800}},  // 4:3: two rows per row
        {{1920, 1200}, 1, {1920, 1067}, {1600, 1200}},
        {{1920, 1200}, 3, {1920, 1067}, {1600, 1200}},
        {{1500, 840}, 1, {1440, 800}, {1067, 800}},
        // A phone upright, 390x844 CSS pixels.
        {{1170, 2532}, 3, {1170, 650}, {1170, 878}},
        {{390, 844}, 1, {390, 217}, {390, 293}},
    };
    for (const Case& c : cases) {
        const double css[2] = {std::floor(c.display.w / c.ratio), std::floor(c.display.h / c.ratio)};
        const Size area = vga::DevicePixels(css[0], css[1], c.ratio);
        SCOPED_TRACE(Shown(c.display) + " at " + std::to_string(c.ratio) + ": " + Shown(area) + " device pixels");
        EXPECT_EQ(Shown(vga::PictureSize(area.w, area.h, Aspect::PixelExact)), Shown(c.exact));
        EXPECT_EQ(Shown(vga::PictureSize(area.w, area.h, Aspect::FourThirds)), Shown(c.fourThirds));
    }
}

// Over every size of area up to 2000x1200 (a sample of them): the picture
// fits, keeps its shape to the pixel, fills the area one way (or is the
// whole-number size), and is the same again in an area of its own size.
TEST(ScalingRule, FitsKeepsItsShapeAndIsItsOwnAnswer) {
    for (const Aspect aspect : {Aspect::PixelExact, Aspect::FourThirds}) {
        const double shape = aspect == Aspect::PixelExact ? 1.8 : 4.0 / 3;
        for (int w = 1; w <= 2000; w += 7) {
            for (int h = 1; h <= 1200; h += 5) {
                const Size s = vga::PictureSize(w, h, aspect);
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " -> " + Shown(s));
                ASSERT_TRUE(s.w <= w && s.h <= h);
                ASSERT_TRUE(std::abs(s.w - s.h * shape) <= shape / 2 + 1e-9 || std::abs(s.h - s.w / shape) <= 0.5 + 1e-9);
                const bool whole = s.h % vga::kHeight == 0 && (aspect == Aspect::FourThirds || s.w % vga::kWidth == 0);
                ASSERT_TRUE(whole || s.w == w || s.h == h);
                ASSERT_EQ(Shown(vga::PictureSize(s.w, s.h, aspect)), Shown(s));
            }
        }
    }
    EXPECT_EQ(Shown(vga::PictureSize(0, 400, Aspect::PixelExact)), "0x0");
    EXPECT_EQ(Shown(vga::PictureSize(-5, -5, Aspect::FourThirds)), "0x0");
    EXPECT_EQ(vga::PictureBox(2560, 400, Aspect::PixelExact), (vga::Box{920, 0, 720, 400}));
    EXPECT_EQ(vga::PictureBox(1366, 768, Aspect::FourThirds), (vga::Box{171, 0, 1024, 768}));
}

// The room a layout in fractions gives the picture: the shape's largest
// box, not rounded, and never larger than the area.
TEST(ScalingRule, TheLargestBoxInFractions) {
    struct Case {
        double w, h;
        Aspect aspect;
        double boxW, boxH;
    };
    const Case cases[] = {
        {1592, 896.4, Aspect::FourThirds, 896.4 * 4 / 3, 896.4},  // a whiteboard beside its keys
        {390, 844, Aspect::FourThirds, 390, 292.5},
        {1440, 800, Aspect::PixelExact, 1440, 800},
        {0, 600, Aspect::FourThirds, 0, 0},
        {-1, 600, Aspect::PixelExact, 0, 0},
    };
    for (const Case& c : cases) {
        const vga::Extent box = vga::LargestBox(c.w, c.h, c.aspect);
        EXPECT_DOUBLE_EQ(box.w, c.boxW) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(box.h, c.boxH) << c.w << "x" << c.h;
    }
}

TEST(ScalingRule, DevicePixelsOfCssPixels) {
    struct Case {
        double w, h, ratio;
        Size device;
    };
    const Case cases[] = {
        {1366, 768, 1, {1366, 768}},
        {1092.8, 614.4, 1.25, {1366, 768}},
        {1092.796875, 614.390625, 1.25, {1366, 768}},  // layout's 1/64 pixels, a hair short
        {1092.5, 614, 1.25, {1365, 767}},
        {390, 844, 3, {1170, 2532}},
        {960, 540, 2, {1920, 1080}},
        {1000, 700, std::nan(""), {1000, 700}},  // no ratio known: 1
        {-3, 0.5, 1, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(vga::DevicePixels(c.w, c.h, c.ratio)), Shown(c.device)) << c.w << "x" << c.h;
}

// The first window fits the usable desktop with its frame and title bar,
// and is never below 1x.
TEST(ScalingRule, TheWindowsFirstSize) {
    struct Case {
        Size usable;
        vga::Frame frame;
        Size exact, fourThirds;
    };
    const Case cases[] = {
        {{1920, 1080}, {1, 1, 20, 5}, {1899, 1055}, {1407, 1055}},
        {{1920, 1053}, {0, 0, 37, 0}, {1829, 1016}, {1355, 1016}},  // a top bar and a title bar
        {{1366, 741}, {0, 0, 37, 0}, {1268, 704}, {939, 704}},
        {{3840, 2160}, {2, 2, 30, 2}, {3831, 2128}, {2837, 2128}},
        {{1440, 900}, {}, {1440, 800}, {1200, 900}},
        {{800, 560}, {4, 4, 30, 4}, {792, 440}, {720, 540}},  // no room for 1x at 4:3: 1x
        {{640, 480}, {}, {720, 400}, {720, 540}},
        {{0, 0}, {}, {1440, 800}, {1440, 1080}},  // nothing known
        // Frames no window system gives: no side below nothing, and none
        // so large that the sums overflow.
        {{2147483647, 2147483647}, {-2147483647, -1, -5, -2147483647}, {2147483520, 1193046400}, {2147483200, 1610612400}},
        {{1920, 1080}, {2147483647, 2147483647, 2147483647, 2147483647}, {720, 400}, {720, 540}},
        {{1920, 1080}, {-100, -100, -100, -100}, {1920, 1067}, {1440, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.usable));
        EXPECT_EQ(Shown(vga::FirstWindowSize(c.usable.w, c.usable.h, c.frame, Aspect::PixelExact)), Shown(c.exact));
        EXPECT_EQ(Shown(vga::FirstWindowSize(c.usable.w, c.usable.h, c.frame, Aspect::FourThirds)), Shown(c.fourThirds));
    }
    // In the middle of the usable part with its frame; on a desktop too
    // small, standing out on both sides; never beyond an int.
    EXPECT_EQ(vga::FirstWindowPlace({0, 27, 1920, 1053}, {1, 1, 20, 5}, Aspect::PixelExact), (vga::Box{34, 47, 1851, 1028}));
    EXPECT_EQ(vga::FirstWindowPlace({100, 0, 640, 480}, {}, Aspect::PixelExact), (vga::Box{60, 40, 720, 400}));
    EXPECT_EQ(vga::FirstWindowPlace({2147483647, 2147483647, 2147483647, 2147483647}, {2147483647, 0, 0, 2147483647},
                                    Aspect::PixelExact),
              (vga::Box{2147483647, 2147483447, 720, 400}));
    EXPECT_EQ(Shown(vga::SmallestSize(Aspect::PixelExact)), "720x400");
    EXPECT_EQ(Shown(vga::SmallestSize(Aspect::FourThirds)), "720x540");
}

TEST(ScalingRule, NearestAtWholeNumbersSharpAboveAreaBelow) {
    struct Case {
        Size target;
        Filter filter;
        Size whole;
    };
    const Case cases[] = {
        {{720, 400}, Filter::Nearest, {720, 400}},
        {{1440, 800}, Filter::Nearest, {1440, 800}},
        {{2160, 800}, Filter::Nearest, {2160, 800}},  // a whole number each way
        {{1366, 759}, Filter::Sharp, {1440, 800}},
        {{1024, 768}, Filter::Sharp, {1440, 800}},
        {{720, 540}, Filter::Sharp, {720, 800}},
        {{1440, 1080}, Filter::Sharp, {1440, 1200}},
        {{3840, 2133}, Filter::Sharp, {4320, 2400}},
        {{721, 400}, Filter::Sharp, {1440, 400}},
        {{719, 400}, Filter::Area, {}},
        {{640, 480}, Filter::Area, {}},
        {{720, 399}, Filter::Area, {}},
        {{0, 0}, Filter::None, {}},
        {{-720, 400}, Filter::None, {}},
        {{32767, 400}, Filter::Sharp, {33120, 400}},
        {{32768, 400}, Filter::None, {}},  // beyond any display
        {{2147483647, 2147483647}, Filter::None, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(vga::ScalingTo(c.target), (vga::Scaling{c.filter, c.whole})) << Shown(c.target);
}

// Below 1x every pixel row and column still counts: a line one pixel thin
// anywhere in the picture shows, as bright in sum as it was. (Each way
// alone, across and down, as the filter works.)
TEST(AreaScaled, KeepsEveryLineAndItsBrightness) {
    for (const int from : {vga::kWidth, vga::kHeight}) {
        for (const int to : {from - 1, from * 8 / 9, from * 6 / 11, from / 3}) {
            for (int line = 0; line < from; ++line) {
                std::vector<std::uint32_t> picture(static_cast<std::size_t>(from), 0xFF000000);
                picture[static_cast<std::size_t>(line)] = 0xFFFFFFFF;
                const auto scaled = vga::AreaScaled(picture, {1, from}, {1, to});
                ASSERT_EQ(scaled.size(), static_cast<std::size_t>(to));
                int sum = 0;
                for (const std::uint32_t v : scaled) sum += static_cast<int>(v & 0xFF);
                // Rounding moves each pixel half a level at most.
                ASSERT_NEAR(sum, 255.0 * to / from, 1.0) << from << " to " << to << ", line " << line;
            }
        }
    }
}

TEST(AreaScaled, WholeFactorsAverageExactlyAndBadSizesGiveNothing) {
    // 4x2 to 2x1: each pixel the mean of a 2x2 square, per channel.
    const std::vector<std::uint32_t> from = {0xFF000000, 0xFF0000FF, 0x00FFFFFF, 0x80404040,
                                             0xFF00FF00, 0xFFFF0000, 0x00FFFFFF, 0x80404040};
    const std::vector<std::uint32_t> expected = {0xFF404040, 0x40A0A0A0};
    EXPECT_EQ(vga::AreaScaled(from, {4, 2}, {2, 1}), expected);
    EXPECT_EQ(vga::AreaScaled(from, {4, 2}, {4, 2}), from);
    // 3x: every pixel copied into a 3x3 block.
    const auto big = vga::AreaScaled(from, {4, 2}, {12, 6});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(big[static_cast<std::size_t>(y * 12 + x)], from[static_cast<std::size_t>(y / 3 * 4 + x / 3)]);
    }
    EXPECT_TRUE(vga::AreaScaled(from, {4, 3}, {2, 1}).empty());
    EXPECT_TRUE(vga::AreaScaled(from, {4, 2}, {0, 1}).empty());
}

// A picture with what a filter can get wrong: single pixels, edges both
// ways and every channel at its own level.
std::vector<std::uint32_t> Speckled(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> picture(vga::kPixels);
    for (std::uint32_t& p : picture) p = random() % 3 == 0 ? static_cast<std::uint32_t>(random()) : 0xFF000000u;
    return picture;
}

std::vector<std::uint32_t> DrawnWhole(const vga::Scaler& scaler, const std::vector<std::uint32_t>& picture) {
    const Size to = scaler.To();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(to.w) * static_cast<std::size_t>(to.h));
    scaler.Draw(picture, {0, 0, to.w, to.h}, out.data(), static_cast<std::size_t>(to.w));
    return out;
}

// A screen that redraws only what changed shows what a whole redraw would:
// after changes anywhere, each part the change reaches drawn again (in
// bands, out of order) gives the whole picture pixel for pixel, and no
// pixel outside those parts changed. At a whole number, between them,
// below 1x and at 4K.
TEST(Scaler, PartsDrawnAfterChangesAreTheWholePicture) {
    for (const Size to :
         {Size{1440, 800}, Size{1366, 759}, Size{1899, 1055}, Size{1024, 768}, Size{640, 356}, Size{3840, 2133}}) {
        SCOPED_TRACE(Shown(to));
        const vga::Scaler scaler(to);
        ASSERT_EQ(Shown(scaler.To()), Shown(to));
        std::vector<std::uint32_t> picture = Speckled(1);
        std::vector<std::uint32_t> screen = DrawnWhole(scaler, picture);
        std::mt19937 random(2);
        for (int change = 0; change < 6; ++change) {
            // A run of cells, or a single pixel at a cell's edge.
            const vga::Box changed =
                change % 2 == 0 ? vga::Box{static_cast<int>(random() % 70) * 9, static_cast<int>(random() % 25) * 16,
                                           9 * (1 + static_cast<int>(random() % 10)), 16}
                                : vga::Box{static_cast<int>(random() % 80) * 9 + 8, static_cast<int>(random() % 400), 1, 1};
            for (int y = changed.y; y < changed.y + changed.h; ++y) {
                for (int x = changed.x; x < std::min(changed.x + changed.w, vga::kWidth); ++x)
                    picture[static_cast<std::size_t>(y * vga::kWidth + x)] = static_cast<std::uint32_t>(random());
            }
            const std::vector<std::uint32_t> before = screen;
            const vga::Box reached = scaler.Reached(changed);
            ASSERT_GT(reached.w * reached.h, 0);
            for (int band = reached.h; band > 0; band -= 7) {
                const vga::Box part{reached.x, reached.y + std::max(band - 7, 0), reached.w, std::min(band, 7)};
                scaler.Draw(picture, part,
                            screen.data() + static_cast<std::size_t>(part.y) * static_cast<std::size_t>(to.w) +
                                static_cast<std::size_t>(part.x),
                            static_cast<std::size_t>(to.w));
            }
            const std::vector<std::uint32_t> whole = DrawnWhole(scaler, picture);
            ASSERT_TRUE(screen == whole) << "change " << change;
            for (int y = 0; y < to.h; ++y) {
                for (int x = 0; x < to.w; ++x) {
                    const bool inside =
                        x >= reached.x && x < reached.x + reached.w && y >= reached.y && y < reached.y + reached.h;
                    const std::size_t i =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(to.w) + static_cast<std::size_t>(x);
                    if (!inside) {
                        ASSERT_EQ(before[i], whole[i]) << x << "," << y << " changed outside " << reached.x << "," << reached.y
                                                       << " " << reached.w << "x" << reached.h;
                    }
                }
            }
        }
        EXPECT_EQ(scaler.Reached({0, 0, vga::kWidth, vga::kHeight}), (vga::Box{0, 0, to.w, to.h}));
        EXPECT_EQ(scaler.Reached({-5, 0, 3, 400}), vga::Box{});
    }
}

// The sharp filter in one pass draws what the whole-number enlargement
// reduced linearly draws, computed here in floating point: within two
// levels (blends are taken to 1/256 and rounded across, then down), and
// every pixel inside a block exactly. Whole numbers copy, and below 1x it is the area filter.
TEST(Scaler, DrawsTheRulesFilterAtEachSize) {
    const std::vector<std::uint32_t> picture = Speckled(3);
    const auto channel = [](std::uint32_t p, int k) { return static_cast<double>((p >> (8 * k)) & 0xFF); };
    for (const Size to : {Size{1366, 759}, Size{721, 401}, Size{1407, 1055}, Size{3840, 2133}}) {
        SCOPED_TRACE(Shown(to));
        const vga::Scaling scaling = vga::ScalingTo(to);
        ASSERT_EQ(scaling.filter, Filter::Sharp);
        const std::vector<std::uint32_t> shown = DrawnWhole(vga::Scaler(to), picture);
        // Along one axis: the two enlarged pixels either side of screen
        // pixel i's centre, as picture pixels, and the second's weight.
        struct Pair {
            int a, b;
            double f;
        };
        const auto pair = [](int i, int from, int to_, int whole) {
            const double u = (i + 0.5) * whole / to_ - 0.5;
            const int j = static_cast<int>(std::floor(u));
            const int k = whole / from;
            return Pair{j / k, std::min(j + 1, whole - 1) / k, u - j};
        };
        for (int y = 0; y < to.h; y += 3) {
            const Pair py = pair(y, vga::kHeight, to.h, scaling.whole.h);
            for (int x = 0; x < to.w; x += 2) {
                const Pair px = pair(x, vga::kWidth, to.w, scaling.whole.w);
                const auto at = [&picture](int cx, int cy) { return picture[static_cast<std::size_t>(cy * vga::kWidth + cx)]; };
                const std::uint32_t got =
                    shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.w) + static_cast<std::size_t>(x)];
                if (px.a == px.b && py.a == py.b) {
                    ASSERT_EQ(got, at(px.a, py.a)) << x << "," << y;
                    continue;
                }
                for (int k = 0; k < 4; ++k) {
                    const double upper = channel(at(px.a, py.a), k) * (1 - px.f) + channel(at(px.b, py.a), k) * px.f;
                    const double lower = channel(at(px.a, py.b), k) * (1 - px.f) + channel(at(px.b, py.b), k) * px.f;
                    ASSERT_NEAR(channel(got, k), upper * (1 - py.f) + lower * py.f, 2.0) << x << "," << y << " channel " << k;
                }
            }
        }
    }
    const std::vector<std::uint32_t> doubled = DrawnWhole(vga::Scaler({1440, 800}), picture);
    for (int y = 0; y < 800; y += 5) {
        for (int x = 0; x < 1440; x += 3)
            ASSERT_EQ(doubled[static_cast<std::size_t>(y * 1440 + x)],
                      picture[static_cast<std::size_t>(y / 2 * vga::kWidth + x / 2)]);
    }
    EXPECT_EQ(DrawnWhole(vga::Scaler({640, 356}), picture), vga::AreaScaled(picture, {vga::kWidth, vga::kHeight}, {640, 356}));
    EXPECT_EQ(Shown(vga::Scaler({0, 400}).To()), "0x0");
}

}  // namespace
}  // namespace lj
