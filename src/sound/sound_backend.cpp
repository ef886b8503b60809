// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The sound decorator.
#include "sound/sound_backend.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <utility>

namespace lj {

int AmplitudeOf(int volume) { return static_cast<int>(LoudnessOf(volume) * 32768); }

SoundBackend::SoundBackend(std::unique_ptr<Backend> inner, const SoundOptions& options)
    : ForwardingBackend(*inner), owned_(std::move(inner)), inBackground_(options.openInBackground) {
    if (options.mute || AmplitudeOf(options.volume) == 0) {
        started_ = true;
        return;
    }
    // Tones go to its queue from now on; they sound once the device is open.
    audio_ = AudioOut::Create(AudioConfig{
        .amplitude = AmplitudeOf(options.volume),
        .sampleRate = options.sampleRate,
        .bufferSamples = options.bufferSamples,
        .onBuffer = nullptr,
        .sleepWhenSilent = true,
    });
}

void SoundBackend::Present(const ScreenImage& screen) {
    Inner().Present(screen);
    // The first picture is out: the device may take its time now.
    if (!inBackground_) Opened();
}

void SoundBackend::StartOpening() {
    if (started_ || opener_.joinable()) return;
    // The opener starts with the signals from outside blocked, as the
    // threads it makes must have them: they are the program thread's.
    sigset_t outside;
    sigset_t old;
    sigfillset(&outside);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&outside, fault);
    pthread_sigmask(SIG_BLOCK, &outside, &old);
    opener_ = std::thread([audio = audio_.get()] {
        audio->Start();
        audio->EndOfThread();
    });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void SoundBackend::Opened() {
    if (started_) return;
    started_ = true;
    if (opener_.joinable()) {
        opener_.join();
        if (!audio_->Opened()) audio_.reset();
    } else if (!audio_->Start()) {
        audio_.reset();
    }
}

AudioOut* SoundBackend::Audio() {
    Opened();
    return audio_.get();
}

// The device goes first: when the program ends by a failure, the sound
// stops at once rather than after the terminal has been given back.
SoundBackend::~SoundBackend() {
    if (opener_.joinable()) Opened();
    audio_.reset();
}

void SoundBackend::ToneScheduled(const ToneEvent& tone) {
    Inner().ToneScheduled(tone);
    if (!audio_) return;
    audio_->Schedule(tone);
    // The device is looked for with the first tone, on a thread of its own:
    // until then a game in the terminal has no SDL in it at all. Tones
    // before the window's first picture wait in the queue.
    if (inBackground_) StartOpening();
}

bool SoundBackend::Audible() { return Audio() != nullptr; }

void SoundBackend::Finish() {
    // The console has waited for the queue by the clock; what the device
    // still holds is its own lead, a few milliseconds. Anything the console
    // chose not to wait for is not played either.
    if (opener_.joinable()) Opened();
    if (started_ && audio_) audio_->Drain(Inner().Now());
    Inner().Finish();
}

std::unique_ptr<Backend> WithSound(std::unique_ptr<Backend> inner, const SoundOptions& options) {
    if (options.mute || AmplitudeOf(options.volume) == 0) return inner;
    return std::make_unique<SoundBackend>(std::move(inner), options);
}

}  // namespace lj
