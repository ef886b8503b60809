// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A flood of keys (a paste, a held key) never leaves the game deaf: the
// key typed after it is taken within 2 seconds, on the virtual clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/program.h"
#include "support.h"

namespace lj {
namespace {

const auto kInstructionsShown = HeadlessBackend::RowContains(5, "ALGEMEEN   : Dit spel");
constexpr std::int64_t kTwoSecondsInTicks = 36;  // 18.2 ticks a second

// Keys the main menu rejects, each answered by a click of 2 ticks.
TEST(FloodTest, TheKeyAfterAFloodOfRejectedKeysIsTakenWithinTwoSeconds) {
    struct Case {
        const char* name;
        int bursts;  // one burst a tick, as a long paste or a held key delivers them
        int keysPerBurst;
    };
    for (const Case& c : {Case{"one paste of 300 keys", 1, 300}, Case{"a paste that goes on for 3 seconds", 55, 300},
                          Case{"a held key, 30 a second", 200, 2}}) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend;
        Console con(backend);
        GameState gs;
        std::string burst;
        for (int i = 0; i < c.keysPerBurst; ++i) burst += (i % 3 == 0) ? key::Esc : (i % 3 == 1) ? "x" : key::Left;
        backend.When(test::kMainMenu, burst, 10);
        for (int b = 1; b < c.bursts; ++b) backend.After(1, burst);
        std::int64_t typed = -1;
        std::int64_t taken = -1;
        // A key typed while all 16 places are taken is lost, as on the PC;
        // a place is free again 2 ticks after the flood.
        backend
            .After(3,
                   [&] {
                       typed = backend.NowTick();
                       return std::string("2");
                   })
            .When(
                [&](const ScreenImage& s) {
                    if (!kInstructionsShown(s)) return false;
                    taken = backend.NowTick();
                    return true;
                },
                key::Esc)
            .When(test::kMainMenu, "9");
        EXPECT_EQ(RunProgram(con, gs), 0);
        ASSERT_GE(typed, 0);
        ASSERT_GE(taken, typed);
        EXPECT_LE(taken - typed, kTwoSecondsInTicks);
    }
}

// After a flood of rejected keys, 9 ends the program without waiting for
// their clicks: at once where nobody hears them, else when the click
// sounding then has ended (2 ticks at most). The game's clicks themselves
// are queued as ever.
TEST(FloodTest, NineAfterAFloodEndsWithoutPlayingOutTheClicks) {
    // Notes when the end's blank screen first shows.
    class EndWatch final : public HeadlessBackend {
    public:
        using HeadlessBackend::HeadlessBackend;
        void Present(const ScreenImage& screen) override {
            HeadlessBackend::Present(screen);
            if (!clearedAt && screen == ScreenImage{}) clearedAt = Now();
        }
        std::optional<SubTicks> clearedAt;
    };
    for (const bool audible : {false, true}) {
        for (const int bursts : {1, 40}) {  // one paste; a held key, until the queue is full
            SCOPED_TRACE(std::string(audible ? "heard" : "unheard") + ", bursts " + std::to_string(bursts));
            EndWatch backend({.audible = audible});
            Console con(backend);
            GameState gs;
            backend.When(test::kMainMenu, std::string(16, 'x'), 10);
            for (int b = 1; b < bursts; ++b) backend.After(1, std::string(2, 'x'));
            backend.After(3, "9");
            EXPECT_EQ(RunProgram(con, gs), 0);
            EXPECT_GE(backend.Tones().size(), 16u);
            ASSERT_TRUE(backend.clearedAt.has_value());
            EXPECT_LE(backend.Now() - *backend.clearedAt, audible ? 2 * kSubTicksPerTick : 0);
        }
    }
}

}  // namespace
}  // namespace lj
