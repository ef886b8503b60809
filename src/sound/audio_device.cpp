// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// SDL2 audio for the speaker's stream.
#include "sound/audio_device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <span>

namespace lj {
namespace {

// A device that stops taking samples for this long has failed.
constexpr auto kStalled = std::chrono::milliseconds(250);
// Ending never takes longer than this, whatever the device does.
constexpr auto kLongestDrain = std::chrono::seconds(5);
// After the last tone this many buffers more go to the device, so that the
// tone has left the device's own buffers before it is closed.
constexpr int kTailBuffers = 4;

void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

void DiscardAlsaError(const char*, int, const char*, int, const char*, ...) {}

// libasound writes its complaints (no sound card, an unknown device)
// straight to stderr. SDL loads it on demand; loading it first lets its
// error handler be set, and the handle keeps it loaded, handler and all,
// for as long as the device is open.
void* QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return nullptr;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&DiscardAlsaError);
    return alsa;
}

}  // namespace

// The few SDL functions the device needs, from libSDL2 loaded at run time.
struct AudioOut::Api {
    void* library = nullptr;
    decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
    decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
    decltype(&SDL_TLSCleanup) TLSCleanup = nullptr;

    // Stays loaded to the end: SDL leaves thread-local data and hooks
    // behind that must not outlive its code.
    bool Load() {
        library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr) return false;
        return Get(LogSetOutputFunction, "SDL_LogSetOutputFunction") && Get(SetHint, "SDL_SetHint") &&
               Get(InitSubSystem, "SDL_InitSubSystem") && Get(QuitSubSystem, "SDL_QuitSubSystem") &&
               Get(OpenAudioDevice, "SDL_OpenAudioDevice") && Get(CloseAudioDevice, "SDL_CloseAudioDevice") &&
               Get(PauseAudioDevice, "SDL_PauseAudioDevice") && Get(GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus") &&
               Get(LockAudioDevice, "SDL_LockAudioDevice") && Get(UnlockAudioDevice, "SDL_UnlockAudioDevice") &&
               Get(TLSCleanup, "SDL_TLSCleanup");
    }
    template <typename F>
    bool Get(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(library, name));
        return f != nullptr;
    }
};

namespace {

// Signals a thread raises itself when it goes wrong; they must reach the
// handler that gives the terminal back, whichever thread faults.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Blocks the signals that come from outside (Ctrl+C, a resize, Ctrl+Z ...)
// in this thread while it lives: the threads that the sound server's client
// library starts inherit the mask, so those signals always reach the
// program's own thread.

class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t outside;
        sigfillset(&outside);
        for (const int fault : kFaultSignals) sigdelset(&outside, fault);
        pthread_sigmask(SIG_BLOCK, &outside, &old_);
    }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

}  // namespace

std::unique_ptr<AudioOut> AudioOut::Open(const AudioConfig& config) {
    auto out = Create(config);
    if (!out->Start()) return nullptr;
    return out;
}

std::unique_ptr<AudioOut> AudioOut::Create(const AudioConfig& config) {
    // Whoever else uses SDL in this process (the window) is silenced from
    // now on, not only once the device is open.
    if (void* loaded = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        if (auto set = reinterpret_cast<decltype(&SDL_LogSetOutputFunction)>(dlsym(loaded, "SDL_LogSetOutputFunction")))
            set(DiscardLog, nullptr);
        dlclose(loaded);
    }
    return std::make_unique<AudioOut>(Key{}, config);
}

AudioOut::AudioOut(Key, const AudioConfig& config) : config_(config) {}

bool AudioOut::Start() {
    sdl_ = std::make_unique<Api>();
    if (!sdl_->Load()) return false;
    // Whatever SDL or its drivers would say goes nowhere: the screen is the
    // game's.
    sdl_->LogSetOutputFunction(DiscardLog, nullptr);
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl_->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "LETTERJAGT");
    alsa_.reset(QuietAlsa());
    SignalsBlocked blocked;
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    // Without a device nothing of SDL's may stay behind: its ALSA driver's
    // hot-plug thread, say, wakes ten times a second.
    const auto fail = [this] {
        if (device_ != 0) sdl_->CloseAudioDevice(device_);
        device_ = 0;
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    };

    SDL_AudioSpec want{};
    want.freq = config_.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(std::clamp(config_.bufferSamples, 64, 8192));
    want.callback = &AudioOut::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) return fail();
    if (have.freq < 8000 || have.freq > 384000 || have.samples == 0) return fail();
    sampleRate_ = have.freq;
    bufferSamples_ = have.samples;
    // The device opens paused: the stream is in place before the first
    // callback, and from then on only the callback touches it.
    stream_.emplace(SpeakerStream::Config{
        .sampleRate = sampleRate_,
        .amplitude = std::clamp(config_.amplitude, 0, 32767),
        .leadSamples = bufferSamples_ + bufferSamples_ / 2,
        .toleranceSamples = bufferSamples_,
    });
    sdl_->PauseAudioDevice(device_, 0);
    opened_ = true;
    return true;
}

void AudioOut::EndOfThread() {
    if (sdl_ && sdl_->TLSCleanup) sdl_->TLSCleanup();
}

AudioOut::~AudioOut() {
    closing_.store(true);
    Wake();
    if (device_ != 0) sdl_->CloseAudioDevice(device_);
    if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::Wake() {
    { std::lock_guard lock(wakeMutex_); }
    wake_.notify_all();
}

void AudioOut::Schedule(const ToneEvent& tone) {
    const std::uint32_t head = queueHead_.load(std::memory_order_relaxed);
    if (head - queueTail_.load(std::memory_order_acquire) >= kQueueSize) {
        ++dropped_;
        return;
    }
    queue_[head % kQueueSize] = tone;
    queueHead_.store(head + 1, std::memory_order_release);
    Wake();
}

bool AudioOut::PlayedOut() const {
    return queueTail_.load(std::memory_order_acquire) == queueHead_.load(std::memory_order_acquire) &&
           position_.load(std::memory_order_relaxed) >= end_.load(std::memory_order_relaxed) + kTailBuffers * bufferSamples_;
}

void AudioOut::Callback(void* self, std::uint8_t* stream, int length) { static_cast<AudioOut*>(self)->Render(stream, length); }

void AudioOut::Render(std::uint8_t* bytes, int length) {
    if (!faultsUnblocked_) {
        // SDL starts its audio thread with every signal blocked, faults
        // included; a fault here would then kill the process without the
        // handler that gives the terminal back.
        sigset_t faults;
        sigemptyset(&faults);
        for (const int fault : kFaultSignals) sigaddset(&faults, fault);
        pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
        faultsUnblocked_ = true;
    }
    {
        // Nothing left to play: sleep until a tone comes, rather than render
        // silence every few milliseconds. The device underruns meanwhile,
        // which SDL's drivers take in their stride.
        std::unique_lock lock(wakeMutex_);
        wake_.wait(lock, [this] { return !config_.sleepWhenSilent || !PlayedOut() || holds_.load() > 0 || closing_.load(); });
    }
    if (config_.onBuffer) config_.onBuffer(stream_->Position());
    SpeakerStream& stream = *stream_;
    if (const SubTicks cut = cut_.load(std::memory_order_acquire); cut != cutSeen_) {
        stream.CutAt(cut);
        cutSeen_ = cut;
    }
    std::uint32_t tail = queueTail_.load(std::memory_order_relaxed);
    const std::uint32_t head = queueHead_.load(std::memory_order_acquire);
    while (tail != head && stream.Add(queue_[tail % kQueueSize])) ++tail;

    std::array<std::int16_t, 512> chunk;
    auto left = static_cast<std::size_t>(std::max(length, 0)) / sizeof(std::int16_t);
    while (left > 0) {
        const std::size_t n = std::min(left, chunk.size());
        stream.Render(std::span(chunk.data(), n));
        std::memcpy(bytes, chunk.data(), n * sizeof(std::int16_t));
        bytes += n * sizeof(std::int16_t);
        left -= n;
    }

    position_.store(stream.Position(), std::memory_order_relaxed);
    end_.store(stream.End(), std::memory_order_relaxed);
    queueTail_.store(tail, std::memory_order_release);
    progress_.notify_all();
}

void AudioOut::Drain(SubTicks at) {
    cut_.store(at, std::memory_order_release);
    if (device_ == 0) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto lastMove = start;
    std::int64_t lastPosition = position_.load(std::memory_order_relaxed);
    std::unique_lock lock(progressMutex_);
    while (sdl_->GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
        const bool allTaken = queueTail_.load(std::memory_order_acquire) == queueHead_.load(std::memory_order_relaxed);
        const std::int64_t position = position_.load(std::memory_order_relaxed);
        if (allTaken && position >= end_.load(std::memory_order_relaxed) + kTailBuffers * bufferSamples_) return;
        const auto now = Clock::now();
        if (position != lastPosition) {
            lastPosition = position;
            lastMove = now;
        }
        if (now - lastMove > kStalled || now - start > kLongestDrain) return;
        // The callback wakes us; the timeout only covers a wake-up missed
        // between the test above and the wait.
        progress_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void AudioOut::Unload::operator()(void* library) const { dlclose(library); }

AudioOut::Hold::Hold(AudioOut& out) : out_(out) {
    if (out_.device_ == 0) return;
    // A sleeping callback holds the device's lock: wake it to let go.
    out_.holds_.fetch_add(1);
    out_.Wake();
    out_.sdl_->LockAudioDevice(out_.device_);
}

AudioOut::Hold::~Hold() {
    if (out_.device_ == 0) return;
    out_.sdl_->UnlockAudioDevice(out_.device_);
    out_.holds_.fetch_sub(1);
}

}  // namespace lj
