// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The headless backend: a virtual clock that moves only when the program
// waits (a tick at most per wait, less when a deadline or a key comes
// first), keys delivered from a script, a log of every tone, and the last
// screen presented, with what a colour display shows of it at the moment of
// the virtual clock (blinking included). Whole games run on it in
// milliseconds.
//
// A script is a list of entries taken in order; each delivers a run of keys
// (in PollKey form, back to back: "WOORD", key::Enter + key::Left ...):
//   At(tick, keys)         at that clock tick
//   After(ticks, keys)     that many ticks after the previous entry was delivered
//   When(pred, keys, d)    d ticks after the presented screen first satisfies pred
// Keys may also come from a function, called when they are delivered (to type
// the hidden word of the round, say).
//
// When the script has run out and the program goes on waiting for longer
// than the idle limit, the backend throws ScriptExhausted with a dump of the
// screen, so that a test fails instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/attributes.h"
#include "console/backend.h"

namespace lj {

class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
public:
    struct Options {
        std::int64_t tickOfDayAtStart = 0;
        bool monochrome = false;
        BlinkBit blinkBit = BlinkBit::Blinks;
        std::int64_t idleLimitTicks = 20000;  // about 18 minutes of virtual time
        // As if a sound device played the tones: the end waits for them.
        bool audible = false;
    };
    using KeySource = std::function<std::string()>;
    using ScreenTest = std::function<bool(const ScreenImage&)>;

    HeadlessBackend();
    explicit HeadlessBackend(Options options);

    HeadlessBackend& At(std::int64_t tick, std::string keys);
    HeadlessBackend& After(std::int64_t ticks, std::string keys);
    HeadlessBackend& After(std::int64_t ticks, KeySource keys);
    HeadlessBackend& When(ScreenTest test, std::string keys, std::int64_t delayTicks = 0);
    HeadlessBackend& When(ScreenTest test, KeySource keys, std::int64_t delayTicks = 0);
    // Shorthand: when `text` (code page 437 bytes) stands anywhere on `row`.
    static ScreenTest RowContains(int row, std::string text);

    // Entries not yet delivered.
    std::size_t Pending() const { return script_.size(); }

    const std::vector<ToneEvent>& Tones() const { return tones_; }
    void ClearTones() { tones_.clear(); }
    const ScreenImage& Presented() const { return presented_; }
    // What a colour display shows of the presented cell at (row, column)
    // now, in the blink phase of the VGA's frames since the clock's start.
    ColourLook Shown(int row, int column) const;
    bool Finished() const { return finished_; }
    // What the program said its key reads were for, from which tick on.
    struct AwaitedAt {
        std::int64_t tick;
        Awaited keys;
        friend bool operator==(const AwaitedAt&, const AwaitedAt&) = default;
    };
    const std::vector<AwaitedAt>& AwaitedLog() const { return awaited_; }
    std::int64_t NowTick() const { return TickOf(now_); }

    // Backend
    SubTicks Now() override { return now_; }
    std::int64_t TickOfDayAtStart() override { return options_.tickOfDayAtStart; }
    bool Monochrome() override { return options_.monochrome; }
    void Present(const ScreenImage& screen) override;
    void ReadKeys(std::vector<std::string>& out) override;
    void WaitUntil(SubTicks deadline) override;
    void Awaiting(Awaited keys) override { awaited_.push_back({NowTick(), keys}); }
    void ToneScheduled(const ToneEvent& tone) override { tones_.push_back(tone); }
    bool Audible() override { return options_.audible; }
    void Finish() override { finished_ = true; }

private:
    enum class Trigger { AtTick, AfterPrevious, WhenScreen };
    struct Entry {
        Trigger trigger;
        std::int64_t ticks = 0;  // the tick, or the delay
        ScreenTest test;
        KeySource keys;
        std::optional<SubTicks> due;  // once known
    };
    std::optional<SubTicks> DueOfHead();

    Options options_;
    SubTicks now_ = 0;
    SubTicks lastDelivery_ = 0;
    std::deque<Entry> script_;
    std::vector<ToneEvent> tones_;
    std::vector<AwaitedAt> awaited_;
    ScreenImage presented_;
    bool finished_ = false;
};

}  // namespace lj
