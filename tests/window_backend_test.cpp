// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window backend on SDL's offscreen video driver: that it shows the
// renderer's picture (read back from the window) as the scaling rule says,
// when it draws it again, the full-screen keys, closing, and how it waits, reads
// keys and reports a bad font.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/realtime/realtime_clock.h"
#include "backends/window/window.h"
#include "console/console.h"
#include "console/keys.h"
#include "game/program.h"
#include "picture_check.h"
#include "render/font.h"
#include "render/scaling.h"
#include "render/vga.h"
#include "screens_shown.h"
#include "state/game_state.h"
#include "support.h"

namespace lj {
namespace {

using vga::Aspect;
using vga::Box;

constexpr std::int64_t kMs = 1'000'000;

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// A screen with what tells pictures apart: frames and blocks (the ninth
// column), shades, colours, a blinking cell and the cursor.
ScreenImage Sample() {
    ScreenImage s;
    const char* frame[] = {"\xC9\xCD\xCD\xBB", "\xBA\xDB\xB0\xBA", "\xC8\xCD\xCD\xBC"};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) s.at(2 + r, 3 + c) = Cell{static_cast<std::uint8_t>(frame[r][c]), 0x4F};
    }
    const std::string text = "Letterjagt \x81\x84\x94";
    for (std::size_t i = 0; i < text.size(); ++i)
        s.at(10, 20 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), 0x1E};
    s.at(12, 40) = Cell{'X', 0x8C};  // blinking light red
    s.at(25, 80) = Cell{'W', 0x70};
    s.cursorRow = 12;
    s.cursorColumn = 42;
    s.cursorVisible = true;
    return s;
}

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
        startNs_ = now_;
    }

    // Lets the backend take in the passing of time and the events.
    void Settle() { backend_->WaitUntil(0); }
    void Resize(int w, int h) {
        backend_->SetWindowSize(w, h);
        Settle();
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        backend_->ReadKeys(keys);
        return keys;
    }

    // How the shown window differs from `expected` as the scaling rule
    // shows it in the picture box, black around it; no fault when it does
    // not.
    test::Faithfulness Shows(const vga::Picture& expected) const {
        int w = 0;
        int h = 0;
        const vga::Picture shown = backend_->Shown(w, h);
        return test::ShownFaithfully(expected, shown, w, h, backend_->PictureBox());
    }

    WindowOptions options_;
    std::int64_t now_ = 5'000 * kMs;
    std::int64_t startNs_ = 0;
    std::int64_t step_ = 0;  // added at every reading of the clock
    std::unique_ptr<WindowBackend> backend_;
};

// Whole-number sizes show every pixel as an even block with nothing
// blended; the sizes between them blend where blocks meet.
TEST_F(WindowTest, ShowsTheRenderersPictureAtTheRulesSizeCentred) {
    const ScreenImage screen = Sample();
    backend_->Present(screen);
    const vga::Picture expected = vga::Render(screen, test::DebianFont(), vga::Phase{});
    struct Case {
        int w, h;
        Box box;
        bool whole;
    };
    const Case cases[] = {
        {720, 400, {0, 0, 720, 400}, true},       {1440, 800, {0, 0, 1440, 800}, true},
        {1500, 1000, {30, 100, 1440, 800}, true},  // 2x is 96% of what fits
        {1000, 1000, {0, 222, 1000, 556}, false}, {1366, 768, {0, 4, 1366, 759}, false},
        {600, 300, {0, 0, 720, 400}, true},  // the window goes no smaller than 1x
    };
    for (const Case& c : cases) {
        Resize(c.w, c.h);
        EXPECT_EQ(backend_->PictureBox(), c.box) << c.w << "x" << c.h;
        const test::Faithfulness f = Shows(expected);
        EXPECT_EQ(f.fault, "") << c.w << "x" << c.h;
        EXPECT_EQ(f.blended == 0, c.whole) << c.w << "x" << c.h << ": " << f.blended << " blended";
    }
    EXPECT_FALSE(backend_->Monochrome());
}

// The screens of a round as the game shows them: the search with its
// clock, both hint letters blinking, then the answer box with its cursor
// and a few letters typed, until the time is up and the word is shown.
std::vector<ScreenImage> ScreensOfARound() {
    HeadlessBackend game;
    game.When(test::kMainMenu, "1").When(test::kCountMenu, "1").When(test::kLevelMenu, "1");
    game.When(test::kSearching, "1", SecondsToTicks(60)).When(test::kAnswerBox, "ab", 10).When(test::kAnswerBox, "c", 30);
    class Recorder final : public ForwardingBackend {
    public:
        using ForwardingBackend::ForwardingBackend;
        void Present(const ScreenImage& s) override {
            answered = answered || (!shown.empty() && test::kAnswerBox(shown.back()) && !test::kAnswerBox(s));
            if (!answered && (test::kSearching(s) || test::kAnswerBox(s))) shown.push_back(s);
            ForwardingBackend::Present(s);
        }
        std::vector<ScreenImage> shown;
        bool answered = false;
    } recorder(game);
    Console console(recorder);
    GameState state;
    try {
        RunProgram(console, state);
    } catch (const ScriptExhausted&) {
        // the game waits for more rounds
    }
    return recorder.shown;
}

// The window keeps what it showed and draws only the cells that changed
// (and what of the picture around them the filter reaches): after every
// change of a round, and every blink of the hint and the cursor, it shows
// exactly what the whole picture drawn anew shows. At a whole number and
// between whole numbers.
TEST_F(WindowTest, WhatChangedDrawnAloneIsTheWholePictureDrawnAnew) {
    const std::vector<ScreenImage> screens = ScreensOfARound();
    ASSERT_GT(screens.size(), 20u);
    ASSERT_TRUE(std::any_of(screens.begin(), screens.end(), [](const ScreenImage& s) { return AnyBlinks(s, BlinkBit::Blinks); }));
    ASSERT_TRUE(std::any_of(screens.begin(), screens.end(), [](const ScreenImage& s) { return s.cursorVisible; }));
    for (const auto& [w, h] : {std::pair{1440, 800}, std::pair{1366, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        const Box box = backend_->PictureBox();
        const vga::Scaler scaler({box.w, box.h});
        std::int64_t frame = 0;
        int compared = 0;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const ScreenImage& screen = screens[i];
            backend_->Present(screen);
            // Every screen of the answer box, every fourth of the search;
            // each through a blink of the cursor and of the hint.
            if (!test::kAnswerBox(screen) && i % 4 != 0) continue;
            for (int step = 0; step < 3; ++step, frame += 8) {
                now_ = startNs_ + realtime::StartOfFrame(frame);
                Settle();
                const vga::Phase phase =
                    realtime::ShownPhase(startNs_, now_, AnyBlinks(screen, BlinkBit::Blinks), screen.cursorVisible);
                const vga::Picture picture = vga::Render(screen, test::DebianFont(), phase);
                vga::Picture whole(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000);
                scaler.Draw(
                    picture, {0, 0, box.w, box.h},
                    &whole[static_cast<std::size_t>(box.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(box.x)],
                    static_cast<std::size_t>(w));
                int sw = 0;
                int sh = 0;
                vga::Picture shown = backend_->Shown(sw, sh);
                ASSERT_EQ(sw * sh, w * h);
                for (std::uint32_t& p : shown) p |= 0xFF000000;
                ASSERT_TRUE(shown == whole) << "screen " << i << ", frame " << frame;
                ++compared;
            }
        }
        EXPECT_GT(compared, 30);
    }
}

// At 4:3 the rows are 1.35 times as tall as the columns are wide: never a
// whole number both ways, so always blended where blocks meet.
TEST_F(WindowTest, TheFourThirdsShapeAndMonochrome) {
    options_.aspect = Aspect::FourThirds;
    options_.forceMonochrome = true;
    Open();
    ScreenImage screen = Sample();
    screen.cursorVisible = false;
    backend_->Present(screen);
    EXPECT_TRUE(backend_->Monochrome());
    const vga::Picture expected = vga::Render(screen, test::DebianFont(), vga::Phase{}, vga::Display::Monochrome);
    for (const auto& [w, h, box] :
         {std::tuple{1500, 1100, Box{16, 0, 1467, 1100}}, {720, 540, Box{0, 0, 720, 540}}, {1440, 1080, Box{0, 0, 1440, 1080}}}) {
        Resize(w, h);
        EXPECT_EQ(backend_->PictureBox(), box) << w << "x" << h;
        const test::Faithfulness f = Shows(expected);
        EXPECT_EQ(f.fault, "") << w << "x" << h;
        EXPECT_GT(f.blended, 0) << w << "x" << h;
    }
}

// Blinking and the cursor follow the renderer's phases frame by frame, and
// the window draws again exactly when the picture changes.
TEST_F(WindowTest, BlinksOnTheRenderersFramesAndDrawsOnlyChanges) {
    Resize(720, 400);
    const ScreenImage screen = Sample();
    backend_->Present(screen);
    int changes = 0;
    vga::Phase last{};
    for (std::int64_t frame = 0; frame <= 64; ++frame) {
        now_ = startNs_ + realtime::StartOfFrame(frame);
        const int before = backend_->Redraws();
        Settle();
        const vga::Phase phase = vga::PhaseAtFrame(frame);
        const bool changed = phase.blinkShown != last.blinkShown || phase.cursorShown != last.cursorShown;
        changes += changed;
        last = phase;
        EXPECT_EQ(backend_->Redraws() - before, changed ? 1 : 0) << "frame " << frame;
        if (changed || frame % 16 == 5) {
            EXPECT_EQ(Shows(vga::Render(screen, test::DebianFont(), phase)).fault, "") << "frame " << frame;
        }
    }
    EXPECT_EQ(changes, 8);  // the cursor every 8 frames, the blink with it

    // The same screen again, a phase of nothing on it: nothing to draw.
    ScreenImage still = screen;
    still.at(12, 40).attr = 0x0C;
    still.cursorVisible = false;
    backend_->Present(still);
    const int drawn = backend_->Redraws();
    for (int k = 0; k < 50; ++k) {
        now_ += 7 * kMs;
        backend_->Present(still);
        Settle();
    }
    EXPECT_EQ(backend_->Redraws(), drawn);
}

// Steady: the blinking cell stands on its bright background in every
// frame; only the cursor blinks, and only it makes the window draw again.
TEST_F(WindowTest, SteadyOnlyTheCursorBlinks) {
    options_.blinkBit = BlinkBit::BrightBackground;
    Open();
    Resize(720, 400);
    const ScreenImage screen = Sample();
    backend_->Present(screen);
    const int before = backend_->Redraws();
    for (std::int64_t frame = 0; frame <= 64; ++frame) {
        now_ = startNs_ + realtime::StartOfFrame(frame);
        Settle();
        const vga::Phase steady{true, vga::PhaseAtFrame(frame).cursorShown};
        if (frame % 8 == 5) {
            EXPECT_EQ(
                Shows(vga::Render(screen, test::DebianFont(), steady, vga::Display::Colour, BlinkBit::BrightBackground)).fault,
                "")
                << "frame " << frame;
        }
    }
    EXPECT_EQ(backend_->Redraws() - before, 8);  // the cursor every 8 frames
}

// What the window showed may be gone when it is uncovered, shown again or
// continued after a stop from outside (SIGSTOP cannot be caught: only its
// SIGCONT arrives): each time it shows the picture again, once.
TEST_F(WindowTest, UncoveredOrContinuedTheWindowShowsThePictureAgain) {
    Resize(720, 400);
    ScreenImage still = Sample();
    still.at(12, 40).attr = 0x0C;
    still.cursorVisible = false;
    backend_->Present(still);
    Settle();
    const vga::Picture expected = vga::Render(still, test::DebianFont(), vga::Phase{});
    const auto windowEvent = [this](SDL_WindowEventID id) {
        return [this, id] {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = static_cast<Uint8>(id);
            Push(e);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> happen;
        int redraws;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"uncovered", windowEvent(SDL_WINDOWEVENT_EXPOSED), 1},
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), 1},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), 1},
        {"continued", [] { std::raise(SIGCONT); }, 1},
    };
    for (const Case& c : cases) {
        const int before = backend_->Redraws();
        c.happen();
        Settle();
        EXPECT_EQ(backend_->Redraws() - before, c.redraws) << c.name;
        EXPECT_EQ(Shows(expected).fault, "") << c.name;
    }
}

TEST_F(WindowTest, AltEnterAndF11SwitchFullScreenAndAreNoKeys) {
    ASSERT_FALSE(backend_->Fullscreen());
    struct Case {
        SDL_Event press;
        bool fullscreen;
    };
    const Case cases[] = {
        {KeyDown(SDLK_RETURN, KMOD_LALT), true},
        {KeyDown(SDLK_RETURN, KMOD_LALT, 1), true},  // held: switches once
        {KeyDown(SDLK_F11), false},
        {KeyDown(SDLK_KP_ENTER, KMOD_RALT), true},
        {KeyDown(SDLK_F11, KMOD_LSHIFT), false},
    };
    for (const Case& c : cases) {
        Push(c.press);
        EXPECT_TRUE(Keys().empty());
        EXPECT_EQ(backend_->Fullscreen(), c.fullscreen);
    }
    // Enter alone is the game's.
    Push(KeyDown(SDLK_RETURN));
    EXPECT_EQ(Keys(), std::vector<std::string>{"\r"});
}

TEST_F(WindowTest, KeysWakeTheWaitAndArriveInOrder) {
    Push(KeyDown(SDLK_F1));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "j");
    Push(text);
    // The clock runs a second a reading: the keys end this wait long
    // before the clock could (and a wait that missed them would end
    // within a minute of readings).
    step_ = 1000 * kMs;
    const SubTicks deadline = backend_->Now() + 1000 * kSubTicksPerTick;
    backend_->WaitUntil(deadline);
    EXPECT_LT(backend_->Now(), deadline - 900 * kSubTicksPerTick);
    EXPECT_EQ(Keys(), (std::vector<std::string>{key::F1, "j"}));
}

// Closing asks the program to end as after its last choice; Ctrl+C ends it
// as in the terminal.
TEST_F(WindowTest, ClosingAsksForTheEndCtrlCInterrupts) {
    step_ = 1000 * kMs;  // a wait that missed the event still ends
    const auto ends = [this](SDL_Event e, bool inWait) -> std::optional<int> {
        Push(e);
        try {
            if (inWait) {
                backend_->WaitUntil(backend_->Now() + 2 * kSubTicksPerTick);
            } else {
                Keys();
            }
        } catch (const CloseRequested& end) {
            return end.status() + 1000;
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
    for (const bool inWait : {false, true}) {
        EXPECT_EQ(ends(KeyDown(SDLK_c, KMOD_LCTRL), inWait), 130);
        EXPECT_EQ(ends(quit, inWait), 1000) << inWait;
        // Once closed, the window asks no more and takes no keys: the
        // program plays its last tones undisturbed.
        EXPECT_EQ(ends(close, inWait), std::nullopt);
        EXPECT_EQ(ends(KeyDown(SDLK_a), inWait), std::nullopt);
        Open();
        step_ = 1000 * kMs;
        EXPECT_EQ(ends(close, inWait), 1000);
        Open();
        step_ = 1000 * kMs;
    }
}

// The whole program in the window: closing it in the menu ends it with
// status 0 after the tone of the key typed just before has played out
// (with sound: the recorder stands for a device).
TEST_F(WindowTest, ClosingEndsTheProgramAsChoiceNine) {
    class Recorder final : public ForwardingBackend {
    public:
        using ForwardingBackend::ForwardingBackend;
        void Present(const ScreenImage& s) override {
            last = s;
            ForwardingBackend::Present(s);
        }
        void WaitUntil(SubTicks deadline) override {
            ++waits;
            // The menu waits (for a key: nothing else can end its wait):
            // the player types a wrong key, and closes the window at the
            // next wait.
            SDL_Event e{};
            if (waits == 1) {
                e.type = SDL_TEXTINPUT;
                std::strcpy(e.text.text, "x");
                SDL_PushEvent(&e);
            } else if (waits == 2) {
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
            }
            try {
                ForwardingBackend::WaitUntil(deadline);
            } catch (const CloseRequested&) {
                closedAt = Now();
                throw;
            }
        }
        void ToneScheduled(const ToneEvent& t) override { tones.push_back(t); }
        bool Audible() override { return true; }
        void Finish() override { finishedAt = Now(); }

        ScreenImage last;
        int waits = 0;
        std::vector<ToneEvent> tones;
        std::optional<SubTicks> closedAt;
        std::optional<SubTicks> finishedAt;
    };
    step_ = 20 * kMs;
    Recorder recorder(*backend_);
    Console console(recorder);
    GameState state;
    EXPECT_EQ(RunProgram(console, state), 0);
    ASSERT_EQ(recorder.tones.size(), 1u);  // the click of the wrong key
    ASSERT_TRUE(recorder.closedAt.has_value());
    ASSERT_TRUE(recorder.finishedAt.has_value());
    const SubTicks toneEnd = recorder.tones[0].start + recorder.tones[0].length;
    ASSERT_LT(*recorder.closedAt, toneEnd) << "closed while the tone sounds";
    EXPECT_GE(*recorder.finishedAt, toneEnd);
    EXPECT_EQ(recorder.last, ScreenImage{}) << "the screen is cleared, as after choice 9";
}

// A font that cannot be read ends the start before any window opens.
TEST(WindowFont, AMissingOrDamagedFontIsAClearError) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const test::TempDir dir("window_font");
    const std::string truncated = (dir.path / "truncated.psf").string();
    {
        std::ofstream out(truncated, std::ios::binary);
        out.write(
            "\x36\x04\x00\x10"
            "\xFF\xFF",
            6);
    }
    for (const std::string& path : {(dir.path / "missing.psf.gz").string(), truncated}) {
        WindowOptions options;
        options.fontPath = path;
        std::string error;
        EXPECT_EQ(WindowBackend::Open(options, error), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "no window for " << path;
    }
}

// On the real clock: a wait lasts until its deadline, not less, and not
// much more (one tick is some 55 ms).
TEST_F(WindowTest, WaitUntilReturnsAtTheDeadline) {
    options_.clock = nullptr;
    Open();
    const SubTicks deadline = backend_->Now() + kSubTicksPerTick;
    backend_->WaitUntil(deadline);
    const SubTicks after = backend_->Now();
    EXPECT_GE(after, deadline);
    EXPECT_LT(after, deadline + 18 * kSubTicksPerTick) << "a second late or more";
}

}  // namespace
}  // namespace lj
