// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The machine's audio device (SDL2), playing the speaker's stream. The
// program hands it tones without ever waiting; SDL's audio thread takes
// them from a lock-free queue and renders them in its callback. While
// nothing is left to play the callback sleeps until the next tone, so that
// a silent device wakes nobody. SDL is loaded when the device is opened,
// not with the program: a terminal needs none of the rest of it.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "console/types.h"
#include "sound/speaker.h"

namespace lj {

struct AudioConfig {
    int amplitude = 6554;     // of 32767
    int sampleRate = 48000;   // asked for; the device may choose another
    int bufferSamples = 256;  // per callback; about 5 ms at 48 kHz
    // Called on the audio thread as each buffer is rendered, with the
    // stream position it starts at (for measurements).
    std::function<void(std::int64_t position)> onBuffer;
    // Off: the device renders silence all the time (to compare).
    bool sleepWhenSilent = true;
};

class AudioOut {
    struct Key {};

public:
    // The default device (or what SDL_AUDIODRIVER names); nullptr when there
    // is none. Says nothing anywhere: SDL's log is switched off.
    static std::unique_ptr<AudioOut> Open(const AudioConfig& config);
    // Not opened yet: tones may be scheduled at once and are played from
    // the moment Start() has opened the device (on any one thread).
    static std::unique_ptr<AudioOut> Create(const AudioConfig& config);
    // Opens the device; false when there is none. Once only.
    bool Start();
    // The thread that called Start() is about to end: SDL's data for it
    // (its last error message) goes with it.
    void EndOfThread();
    // Start() has succeeded (to be asked once it has returned).
    bool Opened() const { return opened_; }

    AudioOut(Key, const AudioConfig& config);
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;
    ~AudioOut();

    // Queues a tone for the callback. Never blocks; when the device has
    // stopped taking tones (it failed), the tone is dropped.
    void Schedule(const ToneEvent& tone);

    // Nothing at or after logical time `at` is played; then waits until
    // the rest has gone to the device. Bounded: gives up when the device
    // stops making progress, and after a few seconds in any case.
    void Drain(SubTicks at);

    int SampleRate() const { return sampleRate_; }
    // Samples handed to the device so far.
    std::int64_t Position() const { return position_.load(std::memory_order_relaxed); }
    int BufferSamples() const { return bufferSamples_; }
    // Tones dropped because the device did not take them.
    std::uint64_t Dropped() const { return dropped_; }

    // Keeps the callback from running while it lives, so that a burst of
    // tones reaches the device all at once whatever the threads do
    // meanwhile (for captures that must not depend on scheduling).
    class [[nodiscard]] Hold {
    public:
        explicit Hold(AudioOut& out);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        AudioOut& out_;
    };

private:
    static void Callback(void* self, std::uint8_t* stream, int length);
    void Render(std::uint8_t* stream, int length);
    // Everything queued has been played out, tail included.
    bool PlayedOut() const;
    // Wakes the callback if it sleeps.
    void Wake();

    static constexpr std::uint32_t kQueueSize = 1024;  // a power of two

    AudioConfig config_;
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    int bufferSamples_ = 0;
    bool subsystem_ = false;
    bool opened_ = false;
    struct Unload {
        void operator()(void* library) const;
    };
    std::unique_ptr<void, Unload> alsa_;
    struct Api;
    std::unique_ptr<Api> sdl_;

    // Single producer (the program), single consumer (the callback).
    std::array<ToneEvent, kQueueSize> queue_{};
    std::atomic<std::uint32_t> queueHead_{0};  // written by the program
    std::atomic<std::uint32_t> queueTail_{0};  // written by the callback
    std::atomic<SubTicks> cut_{INT64_MAX};
    std::uint64_t dropped_ = 0;

    // Owned by the callback once the device runs.
    std::optional<SpeakerStream> stream_;
    SubTicks cutSeen_ = INT64_MAX;
    bool faultsUnblocked_ = false;

    // What the callback reports back, stored before queueTail_.
    std::atomic<std::int64_t> position_{0};
    std::atomic<std::int64_t> end_{0};
    std::mutex progressMutex_;
    std::condition_variable progress_;

    // The callback's sleep while nothing is left to play.
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::atomic<int> holds_{0};
    std::atomic<bool> closing_{false};
};

}  // namespace lj
