// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// ForwardingBackend passes every call of Backend on, with its arguments,
// and gives back what the inner backend answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/backend.h"

namespace lj {
namespace {

// Writes down each call it gets, and answers with values no default has.
class Recording final : public Backend {
public:
    std::vector<std::string> calls;

    SubTicks Now() override { return Note("Now", 4242); }
    std::int64_t TickOfDayAtStart() override { return Note("TickOfDayAtStart", 777); }
    bool Monochrome() override { return Note("Monochrome", true); }
    void Present(const ScreenImage& screen) override { Note("Present " + std::to_string(screen.cursorRow)); }
    void ReadKeys(std::vector<std::string>& out) override {
        Note("ReadKeys " + std::to_string(out.size()));
        out.emplace_back("k");
    }
    void WaitUntil(SubTicks deadline) override { Note("WaitUntil " + std::to_string(deadline)); }
    void Awaiting(Awaited keys) override { Note(keys == Awaited::PlayerKeys ? "Awaiting players" : "Awaiting menus"); }
    void ToneScheduled(const ToneEvent& tone) override {
        Note("ToneScheduled " + std::to_string(tone.start) + " " + std::to_string(tone.length) + " " + std::to_string(tone.hz));
    }
    bool Audible() override { return Note("Audible", true); }
    void Finish() override { Note("Finish"); }

private:
    template <typename T = int>
    T Note(const std::string& call, T answer = {}) {
        calls.push_back(call);
        return answer;
    }
};

// Adds nothing: what reaches the inner backend is what the base passes on.
class Forwarding final : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
};

TEST(ForwardingBackend, EveryCallReachesTheInnerBackendWithItsArgumentsAndAnswer) {
    const struct {
        const char* call;
        std::function<std::string(Backend&)> make;  // the call, and what it gave back
        std::string expected;
    } cases[] = {
        {"Now", [](Backend& b) { return std::to_string(b.Now()); }, "4242"},
        {"TickOfDayAtStart", [](Backend& b) { return std::to_string(b.TickOfDayAtStart()); }, "777"},
        {"Monochrome", [](Backend& b) { return std::to_string(b.Monochrome()); }, "1"},
        {"Present 7",
         [](Backend& b) {
             ScreenImage screen;
             screen.cursorRow = 7;
             b.Present(screen);
             return std::string();
         },
         ""},
        {"ReadKeys 1",
         [](Backend& b) {
             std::vector<std::string> keys{"x"};
             b.ReadKeys(keys);
             return keys.back() + std::to_string(keys.size());
         },
         "k2"},
        {"WaitUntil 99",
         [](Backend& b) {
             b.WaitUntil(99);
             return std::string();
         },
         ""},
        {"Awaiting players",
         [](Backend& b) {
             b.Awaiting(Awaited::PlayerKeys);
             return std::string();
         },
         ""},
        {"ToneScheduled 5 6 440",
         [](Backend& b) {
             b.ToneScheduled(ToneEvent{5, 6, 440});
             return std::string();
         },
         ""},
        {"Audible", [](Backend& b) { return std::to_string(b.Audible()); }, "1"},
        {"Finish",
         [](Backend& b) {
             b.Finish();
             return std::string();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Recording inner;
        Forwarding forwarding(inner);
        EXPECT_EQ(c.make(forwarding), c.expected);
        EXPECT_EQ(inner.calls, std::vector<std::string>{c.call});
    }
}

}  // namespace
}  // namespace lj
