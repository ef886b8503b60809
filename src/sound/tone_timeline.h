// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The tones the console scheduled, laid out on an audio clock that runs
// apart from the program's (the browser's AudioContext.currentTime).
//
// A tone that follows silence starts a run: it is placed a short lead after
// the audio clock's present, at the distance from the program's present
// that it has in the queue. Each tone that starts exactly where the one
// before ended belongs to the same run and is placed by the same offset
// between the two clocks, so that the tones of a melody neither drift apart
// nor leave gaps, however the two clocks move meanwhile. A run that has
// fallen behind the audio clock (the page was held up) starts afresh.
#pragma once

#include <optional>

#include "console/types.h"

namespace lj {

class ToneTimeline {
public:
    struct Placed {
        double start = 0;  // seconds on the audio clock
        double stop = 0;
    };

    explicit ToneTimeline(double leadSeconds = 0.02) : lead_(leadSeconds) {}

    // Where `tone` sounds on the audio clock, which reads `audioNow` while
    // the program's clock reads `now`; nothing for a tone nobody can hear
    // (the 30000 Hz of a pause between beeps), which still carries its run.
    std::optional<Placed> Place(const ToneEvent& tone, SubTicks now, double audioNow);

    static double Seconds(SubTicks units) { return static_cast<double>(units) * 2048.0 / 1193182.0; }

private:
    double lead_;
    bool anchored_ = false;
    SubTicks anchorSubTicks_ = 0;  // the program's time ...
    double anchorAudio_ = 0;       // ... that is this audio time
    SubTicks lastEnd_ = 0;
};

}  // namespace lj
