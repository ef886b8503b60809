// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Virtual clock, scripted keys and a tone log, for the tests.
#include "backends/headless/headless.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "console/keys.h"
#include "console/screen_dump.h"

namespace lj {

// Plays a key script against a virtual clock. Calls such as At, After and When queue entries, and
// only the entry at the head is ever examined, so a later one cannot overtake it. ReadKeys and
// WaitUntil both ask DueOfHead when that entry falls due: the first hands out its keys once the
// clock has reached that moment, the second moves the clock towards it.
HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}
HeadlessBackend::HeadlessBackend(Options options) : options_(options) {}

HeadlessBackend& HeadlessBackend::At(std::int64_t tick, std::string keys) {
    script_.push_back({Trigger::AtTick, tick, {}, [k = std::move(keys)] { return k; }, std::nullopt});
    return *this;
}

HeadlessBackend& HeadlessBackend::After(std::int64_t ticks, std::string keys) {
    return After(ticks, KeySource([k = std::move(keys)] { return k; }));
}

HeadlessBackend& HeadlessBackend::After(std::int64_t ticks, KeySource keys) {
    script_.push_back({Trigger::AfterPrevious, ticks, {}, std::move(keys), std::nullopt});
    return *this;
}

HeadlessBackend& HeadlessBackend::When(ScreenTest test, std::string keys, std::int64_t delayTicks) {
    return When(std::move(test), KeySource([k = std::move(keys)] { return k; }), delayTicks);
}

HeadlessBackend& HeadlessBackend::When(ScreenTest test, KeySource keys, std::int64_t delayTicks) {
    script_.push_back({Trigger::WhenScreen, delayTicks, std::move(test), std::move(keys), std::nullopt});
    return *this;
}

// Joins the cells of one row, columns counted from 1, into a string and searches that, so text
// running over into the next row is not found.
HeadlessBackend::ScreenTest HeadlessBackend::RowContains(int row, std::string text) {
    return [row, text = std::move(text)](const ScreenImage& s) {
        std::string line;
        for (int c = 1; c <= kColumns; ++c) line += static_cast<char>(s.at(row, c).ch);
        return line.find(text) != std::string::npos;
    };
}

void HeadlessBackend::Present(const ScreenImage& screen) { presented_ = screen; }

ColourLook HeadlessBackend::Shown(int row, int column) const {
    // A sub-tick is 2048 / 1193182 s.
    const std::int64_t frame = now_ * 2048 * kFramesPerSecond / 1193182;
    return ColourLookOf(presented_.at(row, column).attr, options_.blinkBit, PhaseAtFrame(frame).blinkShown);
}

// The due time is kept once known. A screen test therefore runs at each call until it first holds,
// and sees only the screen presented at that moment.
std::optional<SubTicks> HeadlessBackend::DueOfHead() {
    if (script_.empty()) return std::nullopt;
    Entry& e = script_.front();
    if (!e.due) {
        switch (e.trigger) {
            case Trigger::AtTick: e.due = std::max<SubTicks>(StartOfTick(e.ticks), 0); break;
            // Counts from the actual delivery, which may be later than that entry's own due time.
            case Trigger::AfterPrevious: e.due = lastDelivery_ + StartOfTick(e.ticks); break;
            case Trigger::WhenScreen:
                if (e.test(presented_)) e.due = now_ + StartOfTick(e.ticks);
                break;
        }
    }
    return e.due;
}

void HeadlessBackend::ReadKeys(std::vector<std::string>& out) {
    while (true) {
        const auto due = DueOfHead();
        if (!due || *due > now_) return;
        const std::string run = script_.front().keys();
        script_.pop_front();
        // Set before the loop looks at the next entry, so one with a delay of 0 is delivered in
        // the same call.
        lastDelivery_ = now_;
        for (auto& k : key::Split(run)) out.push_back(std::move(k));
    }
}

void HeadlessBackend::WaitUntil(SubTicks deadline) {
    // At most to the start of the next tick: the virtual clock moves as it
    // always has, however far off the deadline (kNoDeadline when only a key
    // can end the wait), and the console simply asks again.
    SubTicks next = std::min(deadline, StartOfTick(TickOf(now_) + 1));
    if (const auto due = DueOfHead()) next = std::min(next, *due);
    if (next > now_) now_ = next;
    // Also applies while entries are pending: a gap between deliveries longer than idleLimitTicks
    // ends the run.
    if (now_ - lastDelivery_ > StartOfTick(options_.idleLimitTicks)) {
        throw ScriptExhausted(
            "the key script " + std::string(script_.empty() ? "ran out" : "waits for a screen that never came") +
            " while the program still waits (tick " + std::to_string(TickOf(now_)) + ")\n" + DumpScreen(presented_));
    }
}

}  // namespace lj
