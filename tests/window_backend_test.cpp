// The window backend on SDL's offscreen video driver: what it draws (read
// back from the window's pixels), how it blinks, how the picture sits in a
// resized window, and how it waits, reads keys and ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/backends/window.h"
#include "console/backends/window_render.h"
#include "console/console.h"
#include "console/keys.h"

namespace lj {
namespace {

using win::kPalette;

constexpr std::int64_t kMs = 1'000'000;

// Opens a window on the offscreen driver, or skips the test saying why.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        options_.clock = [this] { return now_ += step_; };
        Open();
    }

    void Open() {
        backend_.reset();
        std::string error;
        backend_ = WindowBackend::Open(options_, error);
        if (!backend_) GTEST_SKIP() << "no window can be opened here: " << error;
    }

    // Lets the backend take in the passing of time and the events.
    void Settle() { backend_->WaitUntil(0); }

    void Put(int row, int column, std::uint8_t ch, std::uint8_t attr) { image_.at(row, column) = Cell{ch, attr}; }

    // The colours a cell shows, each once.
    std::set<std::uint32_t> ColoursOf(int row, int column) const {
        const auto box = backend_->CellBox(row, column);
        std::set<std::uint32_t> out;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) out.insert(backend_->ShownPixel(x, y));
        }
        return out;
    }

    std::size_t InkPixels(int row, int column, std::uint32_t ink) const {
        const auto box = backend_->CellBox(row, column);
        std::size_t n = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) n += backend_->ShownPixel(x, y) == ink;
        }
        return n;
    }

    // The runs of ink along one column or row of pixels of a cell, as
    // offsets from the cell's edge.
    std::vector<int> InkAlongColumn(int row, int column, int x, std::uint32_t ink) const {
        const auto box = backend_->CellBox(row, column);
        std::vector<int> out;
        for (int y = 0; y < box.h; ++y) {
            if (backend_->ShownPixel(box.x + x, box.y + y) == ink) out.push_back(y);
        }
        return out;
    }
    std::vector<int> InkAlongRow(int row, int column, int y, std::uint32_t ink) const {
        const auto box = backend_->CellBox(row, column);
        std::vector<int> out;
        for (int x = 0; x < box.w; ++x) {
            if (backend_->ShownPixel(box.x + x, box.y + y) == ink) out.push_back(x);
        }
        return out;
    }

    WindowOptions options_;
    std::int64_t now_ = 5'000 * kMs;
    std::int64_t step_ = 0;  // added at every reading of the clock
    std::unique_ptr<WindowBackend> backend_;
    ScreenImage image_;
};

TEST_F(WindowTest, LettersAreInkOnPaperInThePcColours) {
    Put(1, 1, 'A', 0x1E);  // yellow on blue
    Put(1, 2, ' ', 0x40);  // red paper only
    Put(25, 80, 'W', 0x0F);
    backend_->Present(image_);

    const auto a = ColoursOf(1, 1);
    EXPECT_TRUE(a.count(kPalette[14]));
    EXPECT_TRUE(a.count(kPalette[1]));
    const auto box = backend_->CellBox(1, 1);
    EXPECT_GT(InkPixels(1, 1, kPalette[14]), static_cast<std::size_t>(box.w * box.h / 20));
    // Anything else in the cell lies between ink and paper (the glyph's
    // smoothed edges): no red, no green of its own.
    for (const std::uint32_t c : a) {
        EXPECT_EQ((c >> 16) & 0xFF, (c >> 8) & 0xFF) << std::hex << c;  // yellow-blue mixes keep red == green
    }
    EXPECT_EQ(ColoursOf(1, 2), std::set<std::uint32_t>{kPalette[4]});
    EXPECT_TRUE(ColoursOf(25, 80).count(kPalette[15]));
    EXPECT_FALSE(backend_->Monochrome());
}

TEST_F(WindowTest, DoubleLinesJoinTheirNeighboursWithoutASeam) {
    // A corner with a horizontal line to its right and a vertical one below.
    Put(3, 3, 0xC9, 0x0F);  // double down and right
    Put(3, 4, 0xCD, 0x0F);  // double horizontal
    Put(4, 3, 0xBA, 0x0F);  // double vertical
    Put(3, 5, 0xBB, 0x0F);  // double down and left
    backend_->Present(image_);
    const std::uint32_t ink = kPalette[15];
    const auto box = backend_->CellBox(3, 3);

    // Two lines leave the corner to the right, and the horizontal line
    // carries on with exactly those rows; the same going down.
    const auto rightEdge = InkAlongColumn(3, 3, box.w - 1, ink);
    EXPECT_EQ(rightEdge, InkAlongColumn(3, 4, 0, ink));
    EXPECT_EQ(rightEdge, InkAlongColumn(3, 5, 0, ink));
    const auto bottomEdge = InkAlongRow(3, 3, box.h - 1, ink);
    EXPECT_EQ(bottomEdge, InkAlongRow(4, 3, 0, ink));
    // Double: two runs, with paper between them.
    ASSERT_GE(rightEdge.size(), 2u);
    EXPECT_GT(rightEdge.back() - rightEdge.front() + 1, static_cast<int>(rightEdge.size()));
    ASSERT_GE(bottomEdge.size(), 2u);
    EXPECT_GT(bottomEdge.back() - bottomEdge.front() + 1, static_cast<int>(bottomEdge.size()));
    // Nothing leaves the corner upwards or to the left.
    EXPECT_TRUE(InkAlongRow(3, 3, 0, ink).empty());
    EXPECT_TRUE(InkAlongColumn(3, 3, 0, ink).empty());
    // The outer lines meet: the top line's row, followed to the left,
    // reaches the outer vertical line's column.
    const int outerRow = rightEdge.front();
    const int outerColumn = bottomEdge.front();
    EXPECT_EQ(backend_->ShownPixel(box.x + outerColumn, box.y + outerRow), ink);
    EXPECT_NE(backend_->ShownPixel(box.x + outerColumn - 1, box.y + outerRow), ink);
}

TEST_F(WindowTest, BlinkingCellsAndTheCursorBlink) {
    Put(5, 5, 'X', 0x8F);  // blinking white on black
    Put(5, 6, 'X', 0x0F);  // the same, steady
    Put(7, 7, ' ', 0x07);
    image_.cursorRow = 7;
    image_.cursorColumn = 7;
    image_.cursorVisible = true;
    backend_->Present(image_);
    const std::uint32_t white = kPalette[15];
    const std::uint32_t grey = kPalette[7];
    const std::size_t steady = InkPixels(5, 6, white);
    ASSERT_GT(steady, 0u);
    EXPECT_EQ(InkPixels(5, 5, white), steady);
    const std::size_t cursor = InkPixels(7, 7, grey);
    ASSERT_GT(cursor, 0u);
    // The cursor is the PC's underline: the bottom rows of the cell only.
    const auto box = backend_->CellBox(7, 7);
    EXPECT_TRUE(InkAlongRow(7, 7, box.h / 2, grey).empty());
    EXPECT_EQ(InkAlongRow(7, 7, box.h * 13 / 16, grey).size(), static_cast<std::size_t>(box.w));

    now_ += 120 * kMs;  // the cursor's half period has passed, the blink's not
    Settle();
    EXPECT_EQ(InkPixels(7, 7, grey), 0u);
    EXPECT_EQ(InkPixels(5, 5, white), steady);

    now_ += 120 * kMs;  // 240 ms: the blinking cell shows only its paper
    Settle();
    EXPECT_EQ(InkPixels(5, 5, white), 0u);
    EXPECT_EQ(InkPixels(5, 6, white), steady);
    EXPECT_EQ(InkPixels(7, 7, grey), cursor);

    now_ += 230 * kMs;  // and back again
    Settle();
    EXPECT_EQ(InkPixels(5, 5, white), steady);

    image_.cursorVisible = false;
    backend_->Present(image_);
    for (int k = 0; k < 4; ++k) {
        now_ += 60 * kMs;
        Settle();
        EXPECT_EQ(InkPixels(7, 7, grey), 0u) << "a hidden cursor never shows";
    }
}

TEST_F(WindowTest, AResizedWindowShowsThePictureScaledAndCentred) {
    Put(1, 1, ' ', 0x20);
    Put(25, 80, ' ', 0x40);
    backend_->Present(image_);
    backend_->SetWindowSize(1000, 1000);
    Settle();
    // Cells of 12x24 (1000 / 80 = 12 wide, twice that high), so the
    // picture is 960x600 and lies 20 from the sides, 200 from the top.
    const auto first = backend_->CellBox(1, 1);
    EXPECT_EQ(first.w, 12);
    EXPECT_EQ(first.h, 24);
    EXPECT_EQ(first.x, 20);
    EXPECT_EQ(first.y, 200);
    const auto last = backend_->CellBox(25, 80);
    EXPECT_EQ(last.x + last.w, 980);
    EXPECT_EQ(last.y + last.h, 800);
    EXPECT_EQ(ColoursOf(1, 1), std::set<std::uint32_t>{kPalette[2]});
    EXPECT_EQ(ColoursOf(25, 80), std::set<std::uint32_t>{kPalette[4]});
    // Black all round.
    for (const auto& [x, y] : {std::pair{10, 500}, {990, 500}, {500, 100}, {500, 900}, {19, 200}, {980, 799}, {979, 800}}) {
        EXPECT_EQ(backend_->ShownPixel(x, y), 0u) << x << "," << y;
    }
}

TEST_F(WindowTest, MonochromeShowsGreysAndSaysSo) {
    options_.forceMonochrome = true;
    Open();
    Put(1, 1, ' ', 0x1E);  // colours become grey and black
    Put(1, 2, ' ', 0x70);  // reverse video
    backend_->Present(image_);
    EXPECT_TRUE(backend_->Monochrome());
    EXPECT_EQ(ColoursOf(1, 1), std::set<std::uint32_t>{0x000000});
    EXPECT_EQ(ColoursOf(1, 2), std::set<std::uint32_t>{0xAAAAAA});
}

TEST_F(WindowTest, KeysWakeTheWaitAndArriveInOrder) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&press);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "j");
    SDL_PushEvent(&text);
    // The clock runs a second a reading: the keys end this wait long
    // before the clock could (and a wait that missed them would end
    // within a minute of readings).
    step_ = 1000 * kMs;
    const Units deadline = backend_->Now() + 1000 * kUnitsPerTick;
    backend_->WaitUntil(deadline);
    EXPECT_LT(backend_->Now(), deadline - 900 * kUnitsPerTick);
    std::vector<std::string> keys;
    backend_->ReadKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{key::F1, "j"}));
}

TEST_F(WindowTest, ClosingTheWindowOrCtrlCEndsTheProgramAs130) {
    step_ = 1000 * kMs;  // a wait that missed the event still ends
    const auto ends = [this](SDL_Event e, bool inWait) -> std::optional<int> {
        SDL_PushEvent(&e);
        try {
            if (inWait) {
                backend_->WaitUntil(backend_->Now() + 1000 * kUnitsPerTick);
            } else {
                // An event pushed after SDL's last look is seen at the next.
                std::vector<std::string> keys;
                backend_->ReadKeys(keys);
                backend_->ReadKeys(keys);
            }
        } catch (const ProgramEnd& end) {
            return end.status();
        }
        return std::nullopt;
    };
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event ctrlC{};
    ctrlC.type = SDL_KEYDOWN;
    ctrlC.key.keysym.sym = SDLK_c;
    ctrlC.key.keysym.mod = KMOD_LCTRL;
    for (const bool inWait : {false, true}) {
        EXPECT_EQ(ends(close, inWait), 130);
        EXPECT_EQ(ends(quit, inWait), 130);
        EXPECT_EQ(ends(ctrlC, inWait), 130);
    }
}

// On the real clock: a wait lasts until its deadline, not less, and not
// much more (one tick is some 55 ms).
TEST_F(WindowTest, WaitUntilReturnsAtTheDeadline) {
    options_.clock = nullptr;
    Open();
    const Units deadline = backend_->Now() + kUnitsPerTick;
    backend_->WaitUntil(deadline);
    const Units after = backend_->Now();
    EXPECT_GE(after, deadline);
    EXPECT_LT(after, deadline + 18 * kUnitsPerTick) << "a second late or more";
}

TEST(WindowLayout, TheLargestCellThatFitsCentred) {
    struct Case {
        int w, h;
        win::Layout layout;
    };
    const Case cases[] = {
        {640, 400, {8, 16, 0, 0}},
        {1280, 800, {16, 32, 0, 0}},
        {1300, 820, {16, 32, 10, 10}},
        {1920, 1080, {21, 43, 120, 2}},   // height decides: 1080 / 25
        {1920, 400, {8, 16, 640, 0}},     // a wide window: bars left and right
        {641, 1200, {8, 16, 0, 400}},     // a tall one: bars above and below
        {320, 200, {4, 8, 0, 0}},
        {100, 50, {1, 2, 10, 0}},         // smaller than any picture: the smallest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::LayoutFor(c.w, c.h), c.layout) << c.w << "x" << c.h;
    }
}

TEST(WindowLook, ColoursBlinkAndMonochrome) {
    struct Case {
        std::uint8_t attr;
        bool mono;
        bool blinkShown;
        win::Look look;
    };
    const Case cases[] = {
        {0x1E, false, true, {kPalette[14], kPalette[1], true, false}},
        {0x9E, false, true, {kPalette[14], kPalette[1], true, false}},
        {0x9E, false, false, {kPalette[14], kPalette[1], false, false}},  // blink off: paper only
        {0x1E, false, false, {kPalette[14], kPalette[1], true, false}},   // not blinking
        {0xF0, false, true, {kPalette[0], kPalette[7], true, false}},     // background 7 with blink
        {0x07, true, true, {0xAAAAAA, 0x000000, true, false}},
        {0x0F, true, true, {0xFFFFFF, 0x000000, true, false}},            // intensity: bright
        {0x70, true, true, {0x000000, 0xAAAAAA, true, false}},            // reverse video
        {0x01, true, true, {0xAAAAAA, 0x000000, true, true}},             // underlined
        {0x00, true, true, {0xAAAAAA, 0x000000, false, false}},           // invisible
        {0x87, true, false, {0xAAAAAA, 0x000000, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::LookOf(c.attr, c.mono, c.blinkShown), c.look) << std::hex << int{c.attr} << " mono " << c.mono;
    }
}

}  // namespace
}  // namespace lj
