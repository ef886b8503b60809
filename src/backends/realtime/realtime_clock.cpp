// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Clock arithmetic of the real backends.
#include "backends/realtime/realtime_clock.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>

namespace lj::realtime {
namespace {

// One sub-tick is 65536 / (1193182 * 32) s, so sub-ticks = ns * 596591 / 1.024e12
// (the fraction in lowest terms). Splitting ns by the denominator keeps the
// products far from overflowing.
constexpr std::int64_t kNum = 596591;
constexpr std::int64_t kDen = 1'024'000'000'000;

}  // namespace

SubTicks SubTicksFromNs(std::int64_t ns) {
    if (ns < 0) return -((-ns * kNum + kDen - 1) / kDen);  // only ever a few ns early
    return (ns / kDen) * kNum + (ns % kDen) * kNum / kDen;
}

std::int64_t NsFromSubTicks(SubTicks units) {
    if (units <= 0) return 0;
    // Decades ahead is "never": further on, nanoseconds would overflow.
    constexpr SubTicks kLimit = (INT64_MAX / 4 / kDen) * kNum;
    if (units > kLimit) return INT64_MAX / 4;
    // Smallest ns with ns * kNum >= units * kDen.
    const std::int64_t q = units / kNum;
    const std::int64_t r = units % kNum;
    return q * kDen + (r * kDen + kNum - 1) / kNum;
}

std::int64_t TickOfDay(std::int64_t nsOfDay) {
    // The BIOS day ends 2.7 ticks before the real one: those stay on its
    // last tick rather than starting the next day early.
    return std::min(TickOf(SubTicksFromNs(nsOfDay)), kTicksPerDay - 1);
}

std::int64_t MonoNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t TickOfDayNow() {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    std::tm local{};
    const std::time_t seconds = wall.tv_sec;
    localtime_r(&seconds, &local);
    // A leap second (tm_sec 60) counts as the last second of its minute.
    const std::int64_t secondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    return TickOfDay(secondsOfDay * 1'000'000'000 + wall.tv_nsec);
}

SubTicks RealtimeClock::At(std::int64_t nowNs) const {
    const std::int64_t until = reasons_ != 0 ? heldSince_ : nowNs;
    return SubTicksFromNs(std::max<std::int64_t>(0, until - start_ - heldTotal_));
}

std::int64_t RealtimeClock::WhenReaches(SubTicks units) const { return start_ + heldTotal_ + NsFromSubTicks(units); }

void RealtimeClock::Hold(HoldReason reason, std::int64_t nowNs) {
    if (reasons_ == 0) heldSince_ = nowNs;
    reasons_ |= reason;
}

void RealtimeClock::Release(HoldReason reason, std::int64_t nowNs) {
    if ((reasons_ & reason) == 0) return;
    reasons_ &= ~static_cast<unsigned>(reason);
    if (reasons_ == 0) heldTotal_ += nowNs - heldSince_;
}

void RealtimeClock::Resumed(std::int64_t nowNs) {
    Release(kHoldSuspended, nowNs);
    lastAwakeNs_ = nowNs;
    ownStop_ = true;
}

bool RealtimeClock::ContinueEndsOutsideStop(std::int64_t nowNs) {
    if (ownStop_) {
        ownStop_ = false;
        return false;
    }
    if (!Held()) Skip(nowNs - lastAwakeNs_);
    lastAwakeNs_ = nowNs;
    return true;
}

BlinkPhase ShownPhase(std::int64_t startNs, std::int64_t nowNs, bool characters, bool cursor) {
    const BlinkPhase phase = PhaseAtFrame(FramesIn(nowNs - startNs));
    return BlinkPhase{!characters || phase.blinkShown, !cursor || phase.cursorShown};
}

std::int64_t NextPhaseChange(std::int64_t startNs, std::int64_t nowNs, bool characters, bool cursor) {
    const std::int64_t frame = FramesIn(nowNs - startNs);
    std::int64_t next = kNeverNs;
    for (const auto& [shows, half] : {std::pair{characters, kBlinkHalfFrames}, std::pair{cursor, kCursorHalfFrames}}) {
        if (shows) next = std::min(next, startNs + StartOfFrame((frame / half + 1) * half));
    }
    return next;
}

}  // namespace lj::realtime
