// How long a tone waits between Tone and the device: tones are scheduled at
// irregular moments of the real clock, as the game does, and their first
// samples are found in the stream SDL's disk driver writes at the device's
// own pace. Prints the wait in the stream (lead plus the wait for the next
// callback); the device's own buffer of about one callback comes on top.
#include <unistd.h>

#include <algorithm>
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

int main() {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("letterjagt_latency_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::vector<std::int64_t> scheduledAt;
    int rate = 0, buffer = 0;
    {
        auto audio = lj::AudioOut::Open(lj::AudioConfig{});
        if (!audio) {
            std::puts("sound_latency: the disk audio driver did not open");
            return 1;
        }
        rate = audio->SampleRate();
        buffer = audio->BufferSamples();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(40, 90);
        lj::Units at = 0;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            at = static_cast<lj::Units>(seconds * lj::kTicksPerSecond * lj::kUnitsPerTick);
            scheduledAt.push_back(audio->Position());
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
    double lowest = 1e9, highest = 0, sum = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double ms = 1000.0 * static_cast<double>(starts[i] - scheduledAt[i]) / rate;
        lowest = std::min(lowest, ms);
        highest = std::max(highest, ms);
        sum += ms;
    }
    std::printf("sound_latency: %zu tones at %d Hz, %d-sample buffers (%.1f ms): Tone to device %.1f .. %.1f ms (mean %.1f)\n",
                starts.size(), rate, buffer, 1000.0 * buffer / rate, lowest, highest, sum / static_cast<double>(starts.size()));
    return 0;
}
