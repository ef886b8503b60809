// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's ends at once, built as the page is: its code ignores
// exceptions but for game/program.cpp, which catches them. What is thrown
// from deep inside a round (where the console and the game stand between
// the throw and the catch) still becomes the program's outcome.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>

#include "backends/headless/headless.h"
#include "console/keys.h"
#include "console/program_end.h"
#include "game/program.h"

namespace lj {
namespace {

// Throws once, from the first wait after the search has begun, as a
// signal does on a terminal.
class EndingInTheSearch final : public ForwardingBackend {
public:
    EndingInTheSearch(Backend& inner, std::function<void()> end) : ForwardingBackend(inner), end_(std::move(end)) {}

    void Present(const ScreenImage& screen) override {
        for (int row = 1; row <= kRows && !searching; ++row)
            searching = HeadlessBackend::RowContains(row, "Speler 1: [1] of [SPATIE]")(screen);
        ForwardingBackend::Present(screen);
    }
    void WaitUntil(SubTicks deadline) override {
        if (searching && end_) std::exchange(end_, nullptr)();
        ForwardingBackend::WaitUntil(deadline);
    }
    bool searching = false;

private:
    std::function<void()> end_;
};

TEST(PageEndsTest, WhatIsThrownInTheSearchIsTheOutcome) {
    const struct {
        const char* what;
        std::function<void()> end;
        ProgramOutcome outcome;
    } cases[] = {
        {"an end at once", [] { throw ProgramEnd(3, "fault inside the error trap"); }, {3, "fault inside the error trap"}},
        {"out of memory", [] { throw std::bad_alloc(); }, {1, "out of memory (error 242)"}},
        {"the window closed", [] { throw CloseRequested(); }, {0, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessBackend headless;
        headless.At(20, "1").After(10, "1").After(10, "6");
        EndingInTheSearch backend(headless, c.end);
        const ProgramOutcome outcome = RunProgramOn(backend);
        EXPECT_TRUE(backend.searching);
        EXPECT_EQ(outcome.status, c.outcome.status);
        EXPECT_EQ(outcome.message, c.outcome.message);
    }
}

}  // namespace
}  // namespace lj
