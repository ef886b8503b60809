// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Tones on the audio clock.
#include "sound/tone_timeline.h"

#include <algorithm>

#include "sound/speaker.h"

namespace lj {

std::optional<ToneTimeline::Placed> ToneTimeline::Place(const ToneEvent& tone, SubTicks now, double audioNow) {
    const bool follows = anchored_ && tone.start == lastEnd_;
    if (!follows || anchorAudio_ + Seconds(tone.start - anchorSubTicks_) < audioNow) {
        anchored_ = true;
        anchorSubTicks_ = tone.start;
        // A start already past counts as distance zero, so a late tone still gets the full lead:
        // with audioNow at 5.0 and the default 0.02 it lands at 5.02.
        anchorAudio_ = audioNow + lead_ + Seconds(std::max<SubTicks>(0, tone.start - now));
    }
    // Stored before the return for silent tones, so that a tone starting right where a pause ends
    // still matches and keeps the anchor.
    lastEnd_ = tone.start + tone.length;
    if (tone.hz <= 0 || tone.hz > kHighestAudibleHz || tone.length <= 0) return std::nullopt;
    return Placed{anchorAudio_ + Seconds(tone.start - anchorSubTicks_), anchorAudio_ + Seconds(lastEnd_ - anchorSubTicks_)};
}

}  // namespace lj
