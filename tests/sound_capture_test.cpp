// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game's sounds as they reach the audio device: SDL's disk driver
// writes the real stream to a file, and the analyser measures it in
// samples. The console runs on the headless backend (virtual clock), so a
// capture takes milliseconds; the device is held while the tones are
// queued, so what it renders does not depend on how the threads run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "screens/key_click.h"
#include "sound/sound_backend.h"
#include "sound_analysis.h"
#include "support.h"

namespace lj {
namespace {

using test::ExactSamples;
using test::Frequency;
using test::HalfPeriods;
using test::SoundRuns;
using test::TicksOf;

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

struct Captured {
    std::vector<std::int16_t> samples;
    int rate = 0;
};

class SoundCaptureTest : public ::testing::Test {
protected:
    SoundCaptureTest()
        : file_(dir_.path / "stream.raw"),
          driver_("SDL_AUDIODRIVER", "disk"),
          output_("SDL_DISKAUDIOFILE", file_.string()),
          delay_("SDL_DISKAUDIODELAY", "0") {}  // as fast as it can

    // Plays `play` on a console over the headless backend with sound, lets
    // the program end as it does (the tones played out), and returns the
    // stream the device was given.
    Captured Capture(const std::function<void(Console&)>& play) {
        Captured c;
        {
            SoundBackend sound(std::make_unique<HeadlessBackend>(), SoundOptions{});
            AudioOut* audio = sound.Audio();
            if (audio == nullptr) {
                ADD_FAILURE() << "the disk audio driver did not open";
                return c;
            }
            c.rate = audio->SampleRate();
            Console con(sound);
            {
                AudioOut::Hold hold(*audio);
                play(con);
            }
            con.PlayOutTones();
        }
        std::ifstream in(file_, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        c.samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            c.samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        }
        return c;
    }

    test::TempDir dir_{"sound"};
    fs::path file_;
    ScopedEnv driver_, output_, delay_;
};

// A steady tone: its pitch from the rising edges, and every half period the
// whole number of samples just below or above rate / 2f.
void ExpectSteadyTone(const Captured& c, std::size_t begin, std::size_t end, int hz, const std::string& what) {
    EXPECT_NEAR(Frequency(c.samples, begin, end, c.rate), hz, hz * 0.005) << what;
    const double half = c.rate / (2.0 * hz);
    for (const std::size_t h : HalfPeriods(c.samples, begin, end)) {
        ASSERT_GE(static_cast<double>(h), std::floor(half)) << what;
        ASSERT_LE(static_cast<double>(h), std::ceil(half)) << what;
    }
}

TEST_F(SoundCaptureTest, KeyClickIs200HzForTwoTicks) {
    const auto c = Capture([](Console& con) { KeyClick(con); });
    const auto runs = SoundRuns(c.samples);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(static_cast<double>(runs[0].length()), ExactSamples(64, c.rate), 1.0);
    ExpectSteadyTone(c, runs[0].begin, runs[0].end, 200, "KeyClick");
    std::printf("KeyClick: %.2f Hz for %zu samples = %.4f ticks at %d Hz\n",
                Frequency(c.samples, runs[0].begin, runs[0].end, c.rate), runs[0].length(), TicksOf(runs[0].length(), c.rate),
                c.rate);
}

TEST_F(SoundCaptureTest, PlayerThreeHearsThreeBeepsWithOneTickOfDigitalSilenceBetween) {
    const auto c = Capture([](Console& con) {
        for (int i = 0; i < 3; ++i) {
            con.Tone(1000, 1);
            con.Tone(30000, 1);
        }
    });
    const auto runs = SoundRuns(c.samples);
    ASSERT_EQ(runs.size(), 3u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(runs[i].length()), ExactSamples(32, c.rate), 1.0) << i;
        ExpectSteadyTone(c, runs[i].begin, runs[i].end, 1000, "beep " + std::to_string(i));
        std::printf("beep %zu: %.2f Hz for %zu samples = %.4f ticks", i + 1,
                    Frequency(c.samples, runs[i].begin, runs[i].end, c.rate), runs[i].length(),
                    TicksOf(runs[i].length(), c.rate));
        if (i > 0) {
            // Between two beeps nothing but exact zeros (SoundRuns splits
            // at every non-zero sample), for one tick.
            const std::size_t gap = runs[i].begin - runs[i - 1].end;
            EXPECT_NEAR(static_cast<double>(gap), ExactSamples(32, c.rate), 1.0) << i;
            std::printf(", after %zu samples = %.4f ticks of silence", gap, TicksOf(gap, c.rate));
        }
        std::printf("\n");
    }
    // The beeps start a whole number of two-tick steps apart: no drift.
    EXPECT_NEAR(static_cast<double>(runs[2].begin - runs[0].begin), ExactSamples(128, c.rate), 1.0);
}

TEST_F(SoundCaptureTest, TheNotGuessedSweepRunsFrom500HzDownTo50HzInOneTickSteps) {
    const auto c = Capture([](Console& con) {
        for (int hz = 500; hz >= 50; hz -= 10) con.Tone(hz, 1);
    });
    const auto runs = SoundRuns(c.samples);
    ASSERT_EQ(runs.size(), 1u);  // 46 tones, no gap anywhere
    const std::size_t start = runs[0].begin;
    EXPECT_NEAR(static_cast<double>(runs[0].length()), ExactSamples(46 * 32, c.rate), 1.0);
    // Each step measured on its own tick of the stream.
    double lowest = 1e9, highest = 0;
    for (int i = 0; i < 46; ++i) {
        const std::size_t from = start + static_cast<std::size_t>(std::floor(ExactSamples(32.0 * i, c.rate)));
        const std::size_t to = start + static_cast<std::size_t>(std::floor(ExactSamples(32.0 * (i + 1), c.rate)));
        const int hz = 500 - 10 * i;
        ExpectSteadyTone(c, from, to, hz, "step " + std::to_string(i));
        const double error = Frequency(c.samples, from, to, c.rate) / hz - 1;
        lowest = std::min(lowest, error);
        highest = std::max(highest, error);
    }
    std::printf("sweep: 46 steps 500..50 Hz, each within %+.3f%% .. %+.3f%% of its pitch, %zu samples = %.4f ticks in all\n",
                100 * lowest, 100 * highest, runs[0].length(), TicksOf(runs[0].length(), c.rate));
}

TEST_F(SoundCaptureTest, ShortTonesLastTheirDurationInThirtySecondsOfATick) {
    struct Case {
        double ticks;
        SubTicks units;
    };
    const std::vector<Case> cases = {{0.3, 10}, {0.5, 16}, {0.1, 3}, {0.01, 1}, {2.0, 64}};
    const auto c = Capture([&cases](Console& con) {
        for (const auto& k : cases) {
            con.Tone(1000, k.ticks);
            con.Tone(30000, 1);
        }
    });
    const auto runs = SoundRuns(c.samples);
    ASSERT_EQ(runs.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(runs[i].length()), ExactSamples(static_cast<double>(cases[i].units), c.rate), 1.0)
            << cases[i].ticks;
        std::printf("Tone(1000, %.2f): %zu samples = %.3f/32 tick\n", cases[i].ticks, runs[i].length(),
                    32 * TicksOf(runs[i].length(), c.rate));
    }
}

// ---------------------------------------------------------------- the game's timing

struct Outcome {
    std::vector<ToneEvent> tones;
    std::int64_t playedTick = 0;  // when the game was done
    std::int64_t endTick = 0;     // when the tones had played out
    bool finished = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A stretch of game: a flood of tones that fills the queue (the caller must
// wait), a pause, a click, the beeps, and the end of the program.
std::int64_t PlaySome(Console& con) {
    for (int i = 0; i < 40; ++i) con.Tone(300 + 10 * i, 0.5);
    con.Pause(0.5);
    KeyClick(con);
    con.Pause(0.05);
    for (int i = 0; i < 3; ++i) {
        con.Tone(1000, 1);
        con.Tone(30000, 1);
    }
    const std::int64_t played = con.Tick();
    con.PlayOutTones();
    return played;
}

Outcome PlayThrough(std::unique_ptr<HeadlessBackend> headless, std::optional<SoundOptions> sound, bool expectDevice) {
    HeadlessBackend& inner = *headless;
    std::unique_ptr<Backend> backend = std::move(headless);
    if (sound) {
        auto decorated = std::make_unique<SoundBackend>(std::move(backend), *sound);
        EXPECT_EQ(decorated->Audio() != nullptr, expectDevice);
        backend = std::move(decorated);
    }
    Console con(*backend);
    const std::int64_t played = PlaySome(con);
    return {inner.Tones(), played, inner.NowTick(), inner.Finished()};
}

// The game's timing is the same whatever the sound; only its end waits
// for the last beeps, and only where a device plays them.
TEST_F(SoundCaptureTest, TheGameRunsTheSameWithADeviceWithoutOneAndWithOneThatFails) {
    const Outcome plain = PlayThrough(std::make_unique<HeadlessBackend>(), std::nullopt, false);
    ASSERT_EQ(plain.tones.size(), 47u);
    ASSERT_TRUE(plain.finished);
    EXPECT_EQ(plain.endTick, plain.playedTick) << "nobody hears the tones: nothing to wait for";
    Outcome heard = plain;
    heard.endTick = TickOf(plain.tones.back().start + plain.tones.back().length);
    ASSERT_GT(heard.endTick, plain.playedTick);

    EXPECT_EQ(PlayThrough(std::make_unique<HeadlessBackend>(), SoundOptions{}, true), heard) << "disk device";
    EXPECT_EQ(PlayThrough(std::make_unique<HeadlessBackend>(), SoundOptions{.mute = true}, false), plain) << "muted";
    EXPECT_EQ(PlayThrough(std::make_unique<HeadlessBackend>(), SoundOptions{.volume = 0}, false), plain) << "volume 0";
    {
        ScopedEnv full("SDL_DISKAUDIOFILE", "/dev/full");  // every write fails
        EXPECT_EQ(PlayThrough(std::make_unique<HeadlessBackend>(), SoundOptions{}, true), heard) << "failing device";
    }
    {
        ScopedEnv none("SDL_AUDIODRIVER", "no-such-driver");
        EXPECT_EQ(PlayThrough(std::make_unique<HeadlessBackend>(), SoundOptions{}, false), plain) << "no device";
    }
}

TEST_F(SoundCaptureTest, ADeviceThatStopsTakingTonesNeverHoldsTheGameUp) {
    // While the device takes nothing, its queue fills and the rest is
    // dropped; the program goes on, and ends, as if there were no sound.
    ScopedEnv full("SDL_DISKAUDIOFILE", "/dev/full");
    auto headless = std::make_unique<HeadlessBackend>();
    HeadlessBackend& inner = *headless;
    SoundBackend sound(std::move(headless), SoundOptions{});
    ASSERT_NE(sound.Audio(), nullptr);
    Console con(sound);
    {
        AudioOut::Hold hold(*sound.Audio());
        for (int i = 0; i < 3000; ++i) con.Tone(1000 + i % 7, 0.01);
    }
    EXPECT_EQ(sound.Audio()->Dropped(), 3000u - 1024u);
    con.PlayOutTones();
    EXPECT_TRUE(inner.Finished());
    EXPECT_EQ(inner.Tones().size(), 3000u);
    EXPECT_EQ(inner.Tones().back().start + inner.Tones().back().length, 3000);
}

// The window's way: no device, and no SDL audio at all, until the first
// picture has been shown; then at once, on the program's own thread, and
// the tones queued meanwhile sound.
TEST_F(SoundCaptureTest, WithoutABackgroundThreadTheDeviceOpensRightAfterTheFirstPicture) {
    struct Watched : HeadlessBackend {
        std::vector<bool> audioAtPresent;
        void Present(const ScreenImage& screen) override {
            audioAtPresent.push_back(SDL_WasInit(SDL_INIT_AUDIO) != 0);
            HeadlessBackend::Present(screen);
        }
    };
    const auto threads = [] { return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}); };
    auto watched = std::make_unique<Watched>();
    Watched& inner = *watched;
    Captured c;
    {
        SoundBackend sound(std::move(watched), SoundOptions{.openInBackground = false});
        Console con(sound);
        const auto before = threads();
        con.PutText("LETTERJAGT");
        con.Tone(1000, 2);  // before the picture
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device was opened before the first picture";
        EXPECT_EQ(threads(), before) << "a thread was started to open the device";
        con.Pause(0.1);  // shows the screen
        ASSERT_EQ(inner.audioAtPresent, std::vector<bool>{false});
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device was not opened after the first picture";
        ASSERT_NE(sound.Audio(), nullptr);
        c.rate = sound.Audio()->SampleRate();
        con.PlayOutTones();
    }
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; })) << "the early tone was never heard";
}

// Sound wraps every backend of the program: what the game tells the
// backend must reach the one it wraps (a window's gamepads need the hint).
TEST(SoundBackendTest, PassesTheGamesHintsOnToTheBackendItWraps) {
    auto headless = std::make_unique<HeadlessBackend>();
    HeadlessBackend& inner = *headless;
    SoundBackend sound(std::move(headless), SoundOptions{.mute = true});
    Console con(sound);
    con.AwaitKeys(Awaited::PlayerKeys);
    con.AwaitKeys(Awaited::MenuKeys);
    ASSERT_EQ(inner.AwaitedLog().size(), 2u);
    EXPECT_EQ(inner.AwaitedLog()[0].keys, Awaited::PlayerKeys);
    EXPECT_EQ(inner.AwaitedLog()[1].keys, Awaited::MenuKeys);
}

// ---------------------------------------------------------------- messages

// Sends file descriptor 2 to a file while it lives.
class StderrCapture {
public:
    explicit StderrCapture(const fs::path& file) {
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }

private:
    int saved_;
};

TEST_F(SoundCaptureTest, LookingForTheMachinesDeviceSaysNothingOnTheTerminal) {
    // The machine's own choice of driver: on a machine without sound (a
    // container, say) the drivers fail, and ALSA's library would complain on
    // stderr; SDL's log is switched off as well.
    ScopedEnv any("SDL_AUDIODRIVER", std::nullopt);
    const fs::path said = file_.string() + ".stderr";
    {
        StderrCapture capture(said);
        SoundBackend sound(std::make_unique<HeadlessBackend>(), SoundOptions{});
        SDL_Log("a message from SDL");
        SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "an error from SDL");
    }
    std::error_code error;
    EXPECT_EQ(fs::file_size(said, error), 0u);
    fs::remove(said, error);
}

// ---------------------------------------------------------------- signals

// The signals a thread blocks, from /proc.
std::uint64_t BlockedSignals(const fs::path& task) {
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    }
    ADD_FAILURE() << "no SigBlk in " << task;
    return 0;
}

bool Has(std::uint64_t mask, int sig) { return (mask >> (sig - 1)) & 1; }

TEST_F(SoundCaptureTest, SignalsFromOutsideReachTheProgramsThreadNotTheAudioThreads) {
    // The terminal answers Ctrl+C, a resize, Ctrl+Z and the like from its
    // own thread; a fault in an audio thread must still reach the handler
    // that gives the terminal back.
    SoundBackend sound(std::make_unique<HeadlessBackend>(), SoundOptions{});
    ASSERT_NE(sound.Audio(), nullptr);
    sound.Finish();  // the device has rendered a few buffers
    const fs::path self = "/proc/self/task/" + std::to_string(getpid());
    int others = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        const std::uint64_t mask = BlockedSignals(task.path());
        if (task.path().filename() == self.filename()) {
            EXPECT_FALSE(Has(mask, SIGINT));
            EXPECT_FALSE(Has(mask, SIGWINCH));
            continue;
        }
        ++others;
        for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT, SIGQUIT}) EXPECT_TRUE(Has(mask, sig)) << sig;
        for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) EXPECT_FALSE(Has(mask, sig)) << sig;
    }
    EXPECT_GE(others, 1);  // SDL's audio thread
}

}  // namespace
}  // namespace lj
