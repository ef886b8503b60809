// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Sound for any backend: a decorator that passes every call through to the
// backend it wraps and plays the tones the console schedules on the audio
// device. The console keeps the tone queue by the clock, so the program's
// timing is the same with a device, without one, and when one fails.
#pragma once

#include <memory>
#include <thread>

#include "console/backend.h"
#include "sound/audio_device.h"
#include "sound/volume.h"

namespace lj {

struct SoundOptions {
    bool mute = false;
    int volume = kDefaultVolume;  // 0 (silent) .. 100
    int sampleRate = 48000;
    int bufferSamples = 256;
    // Opens the device with the first tone, on a thread of its own, so that
    // the program never waits for it (SDL's ALSA driver can take 100 ms
    // when there is no sound card), nor loads SDL before it needs it. Off:
    // on this thread (next to another SDL user, the window), right after
    // the first picture, which so never waits for the sound either.
    bool openInBackground = true;
};

// The square wave's amplitude (of 32767) at volume 0..100 (LoudnessOf).
int AmplitudeOf(int volume);

class SoundBackend final : public ForwardingBackend {
public:
    // Opens the audio device unless muted; without one it stays silent.
    SoundBackend(std::unique_ptr<Backend> inner, const SoundOptions& options);
    ~SoundBackend() override;

    // The device, or nullptr when there is none (once it has been looked for).
    AudioOut* Audio();

    void Present(const ScreenImage& screen) override;
    void ToneScheduled(const ToneEvent& tone) override;
    // A device plays the tones (once it has been looked for).
    bool Audible() override;
    void Finish() override;

private:
    // Waits until the device has been looked for (looks now if need be).
    void Opened();
    void StartOpening();

    std::unique_ptr<Backend> owned_;  // what ForwardingBackend passes the calls on to
    std::unique_ptr<AudioOut> audio_;
    std::thread opener_;
    bool inBackground_ = true;
    bool started_ = false;
};

// `inner` with sound (silent when there is no device); `inner` itself when
// muted.
std::unique_ptr<Backend> WithSound(std::unique_ptr<Backend> inner, const SoundOptions& options);

}  // namespace lj
