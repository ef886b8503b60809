// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What a backend supplies to the console: a clock, a way to show the cell
// store, the keys typed, a way to wait, and a sink for the scheduled tones.
// The console owns every rule; a backend only shows, reads, waits and plays.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/types.h"

namespace lj {

// A deadline that never comes: wait for input (and whatever the backend
// itself must do meanwhile) only.
constexpr SubTicks kNoDeadline = std::numeric_limits<SubTicks>::max();

// What the keys the program reads are for: each player's own key (the
// search), text typed into a field (the answer), or the menus' keys
// (everywhere else).
enum class Awaited { MenuKeys, PlayerKeys, Text };

class Backend {
public:
    virtual ~Backend() = default;

    // Time since the backend started, in 1/32 tick. Never goes back. A
    // backend may hold it still (a terminal too small to play in, a
    // suspended process) so that nobody loses time.
    virtual SubTicks Now() = 0;

    // The tick of the day (0 .. kTicksPerDay - 1) at which Now() was 0.
    virtual std::int64_t TickOfDayAtStart() = 0;

    // True when the display shows no colours; the start-up probe asks.
    virtual bool Monochrome() = 0;

    // Show this screen. Called before every wait when something changed.
    virtual void Present(const ScreenImage& screen) = 0;

    // Append the keys that have arrived, in the order typed, without waiting.
    virtual void ReadKeys(std::vector<std::string>& out) = 0;

    // Block until input may have arrived or Now() >= deadline (never, for
    // kNoDeadline). Returning early is allowed; the console simply asks
    // again. Meanwhile a backend does what it must by itself (a blink, a
    // resize) without returning.
    virtual void WaitUntil(SubTicks deadline) = 0;

    // From now on the program reads keys for `keys`. A hint only: a keyboard
    // gives the same keys either way, but the buttons of a gamepad stand for
    // its player's key while the players' keys are awaited, for the menus'
    // keys in a menu, and for nothing while someone types.
    virtual void Awaiting(Awaited keys) { (void)keys; }

    // A tone has been scheduled. Events arrive in order of start, and each
    // starts at or after the end of the one before.
    virtual void ToneScheduled(const ToneEvent& tone) { (void)tone; }

    // Someone can hear the tones: a sound device plays them (on a page, one
    // that is shown). Only then does the end of the program wait for them.
    virtual bool Audible() { return false; }

    // The program is about to end: the logical tone queue has played out
    // as far as the console chose to wait for it. A sound backend may let
    // its device drain here (briefly), and plays nothing after this moment.
    virtual void Finish() {}
};

// A backend that passes every call on to another: the base of those that
// add something to a backend (sound, a test's recorder), so that each call
// Backend gains is passed on by all of them unless one says otherwise.
class ForwardingBackend : public Backend {
public:
    explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

    SubTicks Now() override { return inner_.Now(); }
    std::int64_t TickOfDayAtStart() override { return inner_.TickOfDayAtStart(); }
    bool Monochrome() override { return inner_.Monochrome(); }
    void Present(const ScreenImage& screen) override { inner_.Present(screen); }
    void ReadKeys(std::vector<std::string>& out) override { inner_.ReadKeys(out); }
    void WaitUntil(SubTicks deadline) override { inner_.WaitUntil(deadline); }
    void Awaiting(Awaited keys) override { inner_.Awaiting(keys); }
    void ToneScheduled(const ToneEvent& tone) override { inner_.ToneScheduled(tone); }
    bool Audible() override { return inner_.Audible(); }
    void Finish() override { inner_.Finish(); }

protected:
    Backend& Inner() { return inner_; }

private:
    Backend& inner_;
};

}  // namespace lj
