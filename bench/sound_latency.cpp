// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// How long a tone takes from Tone to sound: tones are scheduled at
// irregular moments of the real clock, as the game does, and their first
// samples are found in the stream SDL's disk driver writes at the device's
// own pace. Each buffer's moment of rendering is noted, so the time at
// which a tone's first sample goes to the device is known; the device's own
// buffer comes on top, the same in both runs. Once with a device that
// renders silence all the time, once with one that sleeps while silent.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sound/audio_device.h"

namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Measure(bool sleepWhenSilent) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("letterjagt_latency_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    struct Buffer {
        std::int64_t position = 0;
        std::int64_t at = 0;
    };
    std::vector<Buffer> buffers(1 << 16);
    std::atomic<std::size_t> count{0};
    std::vector<std::int64_t> scheduledAt;
    std::vector<std::int64_t> positionAt;
    int rate = 0, buffer = 0;
    {
        lj::AudioConfig config;
        config.sleepWhenSilent = sleepWhenSilent;
        config.onBuffer = [&](std::int64_t position) {
            const std::size_t i = count.load(std::memory_order_relaxed);
            if (i < buffers.size()) buffers[i] = {position, NowNs()};
            count.store(i + 1, std::memory_order_release);
        };
        const std::int64_t t0 = NowNs();
        auto audio = lj::AudioOut::Open(config);
        std::printf("sound_latency: opening the device took %.1f ms%s\n", static_cast<double>(NowNs() - t0) / 1e6,
                    sleepWhenSilent ? "" : " (loading libSDL2 first: the first tone of a game waits this long)");
        if (!audio) {
            std::puts("sound_latency: the disk audio driver did not open");
            return 1;
        }
        rate = audio->SampleRate();
        buffer = audio->BufferSamples();
        const std::int64_t start = NowNs();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(40, 300);
        lj::SubTicks at = 0;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const double seconds = static_cast<double>(NowNs() - start) / 1e9;
            at = static_cast<lj::SubTicks>(seconds * lj::kTicksPerSecond * lj::kSubTicksPerTick);
            positionAt.push_back(audio->Position());
            scheduledAt.push_back(NowNs());
            audio->Schedule({at, 8, 1000});
        }
        audio->Drain(at + 8);
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    fs::remove(file);
    std::vector<std::int64_t> starts;
    bool sounding = false;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool nonzero = bytes[i] != 0 || bytes[i + 1] != 0;
        if (nonzero && !sounding) starts.push_back(static_cast<std::int64_t>(i / 2));
        sounding = nonzero;
    }
    if (starts.size() != scheduledAt.size()) {
        std::printf("sound_latency: found %zu tones of %zu\n", starts.size(), scheduledAt.size());
        return 1;
    }
    const std::size_t n = std::min(count.load(std::memory_order_acquire), buffers.size());
    std::vector<double> wall, stream;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        stream.push_back(1000.0 * static_cast<double>(starts[i] - positionAt[i]) / rate);
        // The buffer the first sample is in, and when it was rendered.
        std::size_t k = 0;
        while (k + 1 < n && buffers[k + 1].position <= starts[i]) ++k;
        const double sent =
            static_cast<double>(buffers[k].at) + 1e9 * static_cast<double>(starts[i] - buffers[k].position) / rate;
        wall.push_back((sent - static_cast<double>(scheduledAt[i])) / 1e6);
    }
    const auto summary = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (const double x : v) sum += x;
        char text[96];
        std::snprintf(text, sizeof text, "%.1f .. %.1f ms (median %.1f, mean %.1f)", v.front(), v.back(), v[v.size() / 2],
                      sum / static_cast<double>(v.size()));
        return std::string(text);
    };
    std::printf(
        "sound_latency, %s: %zu tones at %d Hz, %d-sample buffers (%.1f ms), %zu buffers rendered: Tone to device %s; "
        "lead in the stream %s\n",
        sleepWhenSilent ? "device asleep while silent" : "device always running", starts.size(), rate, buffer,
        1000.0 * buffer / rate, n, summary(wall).c_str(), summary(stream).c_str());
    return 0;
}

}  // namespace

int main() { return Measure(false) + Measure(true); }
