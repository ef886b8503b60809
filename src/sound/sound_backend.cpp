// The sound decorator.
#include "sound/sound_backend.h"

#include <algorithm>
#include <utility>

namespace lj {

int AmplitudeOf(int volume) { return std::clamp(volume, 0, 100) * 16384 / 100; }

SoundBackend::SoundBackend(std::unique_ptr<Backend> inner, const SoundOptions& options) : inner_(std::move(inner)) {
    if (options.mute || AmplitudeOf(options.volume) == 0) return;
    audio_ = AudioOut::Open(AudioConfig{
        .amplitude = AmplitudeOf(options.volume),
        .sampleRate = options.sampleRate,
        .bufferSamples = options.bufferSamples,
    });
}

// The device goes first: when the program ends by a failure, the sound
// stops at once rather than after the terminal has been given back.
SoundBackend::~SoundBackend() { audio_.reset(); }

void SoundBackend::ToneScheduled(const ToneEvent& tone) {
    inner_->ToneScheduled(tone);
    if (audio_) audio_->Schedule(tone);
}

void SoundBackend::Finish() {
    // The console has waited for the queue by the clock; what the device
    // still holds is its own lead, a few milliseconds. Anything the console
    // chose not to wait for is not played either.
    if (audio_) audio_->Drain(inner_->Now());
    inner_->Finish();
}

std::unique_ptr<Backend> WithSound(std::unique_ptr<Backend> inner, const SoundOptions& options) {
    if (options.mute || AmplitudeOf(options.volume) == 0) return inner;
    return std::make_unique<SoundBackend>(std::move(inner), options);
}

}  // namespace lj
