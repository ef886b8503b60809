// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The clock of the real backends: monotonic nanoseconds turned into 1/32
// ticks of 65536/1193182 s with exact integer arithmetic, so that no
// rounding accumulates, and a clock that can be held still (a terminal too
// small to play in, a suspended process) so that nobody loses time.
#pragma once

#include <cstdint>
#include <limits>

#include "console/attributes.h"
#include "console/types.h"

namespace lj::realtime {

// SubTicks elapsed after `ns` nanoseconds (rounded down). Exact for any
// non-negative count up to centuries.
SubTicks SubTicksFromNs(std::int64_t ns);
// The first nanosecond at which SubTicksFromNs reaches `units`.
std::int64_t NsFromSubTicks(SubTicks units);
// The BIOS tick of the day at `nsOfDay` nanoseconds after midnight.
std::int64_t TickOfDay(std::int64_t nsOfDay);

// CLOCK_MONOTONIC in nanoseconds.
std::int64_t MonoNs();
// The BIOS tick of the day now, from the local time of day.
std::int64_t TickOfDayNow();

// The VGA's frames of 70 Hz (console/attributes.h) in real time: whole
// frames shown in `ns` nanoseconds, and the first nanosecond of
// frame `frame`.
constexpr std::int64_t FramesIn(std::int64_t ns) {
    return ns / 1'000'000'000 * kFramesPerSecond + ns % 1'000'000'000 * kFramesPerSecond / 1'000'000'000;
}
constexpr std::int64_t StartOfFrame(std::int64_t frame) {
    return frame / kFramesPerSecond * 1'000'000'000 +
           (frame % kFramesPerSecond * 1'000'000'000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

// The blink phase a display shows `nowNs` after it started at `startNs`,
// when `characters` (a blinking character is on the screen) and `cursor`
// (the cursor is shown) say what can blink there. A cycle that nothing
// shows stands still, so that it never calls for a new picture.
BlinkPhase ShownPhase(std::int64_t startNs, std::int64_t nowNs, bool characters, bool cursor);
// The first nanosecond after `nowNs` at which ShownPhase changes; kNeverNs
// when nothing blinks.
constexpr std::int64_t kNeverNs = std::numeric_limits<std::int64_t>::max();
std::int64_t NextPhaseChange(std::int64_t startNs, std::int64_t nowNs, bool characters, bool cursor);

// Why the clock stands still; the reasons add up.
enum HoldReason : unsigned { kHoldTooSmall = 1, kHoldSuspended = 2 };

class RealtimeClock {
public:
    explicit RealtimeClock(std::int64_t startNs) : start_(startNs), lastAwakeNs_(startNs) {}

    // The clock reading at monotonic time `nowNs`.
    SubTicks At(std::int64_t nowNs) const;
    // The monotonic time at which the clock reaches `units`, as long as it
    // is not held meanwhile.
    std::int64_t WhenReaches(SubTicks units) const;

    void Hold(HoldReason reason, std::int64_t nowNs);
    void Release(HoldReason reason, std::int64_t nowNs);
    bool Held() const { return reasons_ != 0; }
    // The process was stopped for `ns` without knowing it beforehand: the
    // clock skips that time.
    void Skip(std::int64_t ns) { heldTotal_ += ns > 0 ? ns : 0; }

    // Stops of the process. The program's own (Ctrl+Z) holds the clock
    // from Stopping to Resumed. One from outside (SIGSTOP cannot be caught)
    // is found only at its SIGCONT: the time since the process was last seen
    // awake was spent stopped, and the clock skips it.
    void Awake(std::int64_t nowNs) { lastAwakeNs_ = nowNs; }
    void Stopping(std::int64_t nowNs) { Hold(kHoldSuspended, nowNs); }
    void Resumed(std::int64_t nowNs);
    // A SIGCONT arrived: true when it ends a stop from outside, false when
    // it is the continue of the program's own stop (handled at Resumed).
    bool ContinueEndsOutsideStop(std::int64_t nowNs);

private:
    std::int64_t start_;
    std::int64_t lastAwakeNs_ = 0;
    bool ownStop_ = false;        // Resumed has handled the coming SIGCONT
    std::int64_t heldTotal_ = 0;  // time spent held, before the current hold
    std::int64_t heldSince_ = 0;
    unsigned reasons_ = 0;
};

}  // namespace lj::realtime
