// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The web backend.
#include "backends/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "backends/realtime/pad_players.h"
#include "backends/realtime/realtime_clock.h"
#include "backends/web/web_keys.h"
#include "backends/web/web_pads.h"
#include "console/attributes.h"
#include "console/keys.h"
#include "render/vga.h"
#include "sound/tone_timeline.h"
#include "sound/volume.h"

// ---------------------------------------------------------------- the page's side
// Module.lj is set up by web/page.js. The bodies are JavaScript, which the
// C++ formatter would take apart.
// clang-format off

// Waits until a key, a change of visibility or `ms` milliseconds (never
// when negative), whichever comes first. Asyncify's own sleep, not an
// async function: a wait is one timer and one closure, no Promise.
EM_JS(void, lj_page_wait, (double ms), {
    Asyncify.handleSleep(wakeUp => {
        const lj = Module.lj;
        if (lj.keys.length > 0 || lj.visibility.length > 0) return wakeUp();
        let timer = 0;
        lj.wake = () => {
            if (timer) clearTimeout(timer);
            lj.wake = null;
            wakeUp();
        };
        if (ms >= 0) timer = setTimeout(lj.wake, ms);
    });
});

EM_JS(int, lj_page_keys_waiting, (), { return Module.lj.keys.length; });

// Copies whole runs of keys (as PollKey gives them, back to back) into
// out[0..cap); returns the bytes copied.
EM_JS(int, lj_page_take_keys, (char* out, int cap), {
    const keys = Module.lj.keys;
    let n = 0;
    while (keys.length > 0 && n + keys[0].length <= cap) {
        const run = keys.shift();
        HEAPU8.set(run, out + n);
        n += run.length;
    }
    return n;
});

// The oldest change of visibility not yet taken: 1 hidden, 2 shown (its
// time in ms at *at), 0 none.
EM_JS(int, lj_page_take_visibility, (double* at), {
    const v = Module.lj.visibility.shift();
    if (!v) return 0;
    HEAPF64[at >> 3] = v.at;
    return v.hidden ? 1 : 2;
});

// Rows [y0, y1) of the 720x400 RGBA picture at `pixels` into the canvas.
EM_JS(void, lj_page_draw, (const std::uint32_t* pixels, int width, int y0, int y1), {
    const data = new Uint8ClampedArray(HEAPU8.buffer, pixels + y0 * width * 4, (y1 - y0) * width * 4);
    Module.lj.draw(new ImageData(data, width, y1 - y0), y0);
});

// The oldest change of the pads not yet taken (web/gamepads.js): 1 one
// connected, 2 one disconnected (its index at *index, its id into
// id[0..cap)), 0 none.
EM_JS(int, lj_page_take_pad_change, (int* index, char* id, int cap), {
    const c = Module.lj.padChanges.shift();
    if (!c) return 0;
    HEAP32[index >> 2] = c.index;
    stringToUTF8(c.id, id, cap);
    return c.connected ? 1 : 2;
});

// The pads' buttons pressed since the last look, as (pad, button, 1 for
// the standard layout) into out[0..cap); returns the numbers written.
EM_JS(int, lj_page_pad_presses, (int* out, int cap), {
    const presses = Module.lj.padPresses();
    const n = Math.min(presses.length, cap - cap % 3);
    HEAP32.set(presses.slice(0, n), out >> 2);
    return n;
});

// A pad has become a player: what the page may show for `ms`
// milliseconds beside the picture ("Gamepad 2 is Speler 2"), to a
// Module.lj.padNews(text, ms) of the page's, where it has one.
EM_JS(void, lj_page_pad_news, (const char* text, double ms), {
    if (Module.lj.padNews) Module.lj.padNews(UTF8ToString(text), ms);
});

// From now on the page hears gamepads come and go (web/gamepads.js).
EM_JS(void, lj_page_listen_for_pads, (), { Module.lj.listenForPads(); });

// A key, by its KeyboardEvent.key, as the keyboard gives it.
EM_JS(void, lj_page_press_key, (const char* key), { Module.lj.pressKey(UTF8ToString(key)); });

// The audio clock in seconds, or a negative number while there is no
// AudioContext yet (there is none before the first key).
EM_JS(double, lj_page_audio_now, (), { return Module.lj.audioNow(); });
EM_JS(void, lj_page_tone, (double start, double stop, int hz), { Module.lj.tone(start, stop, hz); });
EM_JS(void, lj_page_cut_tones, (double at), { Module.lj.cutTones(at); });

EM_JS(void, lj_page_set_sound, (int wanted, double gain), { Module.lj.setSound(wanted != 0, gain); });

EM_JS(void, lj_page_ended, (int status, const char* message), { Module.lj.ended(status, UTF8ToString(message)); });

// The screen's rows as text and what to announce of them (web/reader.js).
EM_JS(void, lj_page_read, (const char* rows, const char* said), { Module.lj.read(UTF8ToString(rows), UTF8ToString(said)); });

// The page's system asks for reduced motion (web/motion.js).
EM_JS(int, lj_page_reduced_motion, (), { return Module.lj.reducedMotion ? 1 : 0; });
// clang-format on

// Called by the page for each keydown: writes the keys it gives into
// out[0..cap) and returns their length, or -1 when the page leaves the key
// to the browser.
extern "C" EMSCRIPTEN_KEEPALIVE int lj_web_key(const char* key, int flags, char* out, int cap) {
    const lj::web::KeyResult r = lj::web::MapKey(lj::web::KeyEvent{
        .key = key,
        .shift = (flags & 1) != 0,
        .ctrl = (flags & 2) != 0,
        .alt = (flags & 4) != 0,
        .meta = (flags & 8) != 0,
        .altGraph = (flags & 16) != 0,
        .composing = (flags & 32) != 0,
    });
    if (!r.taken) return -1;
    int n = 0;
    for (const std::string& k : r.keys) {
        if (n + static_cast<int>(k.size()) > cap) break;
        std::copy(k.begin(), k.end(), out + n);
        n += static_cast<int>(k.size());
    }
    return n;
}

namespace lj {
namespace {

// The browser's monotonic clock (performance.now) in nanoseconds.
std::int64_t PageNs() { return static_cast<std::int64_t>(emscripten_get_now() * 1e6); }

// A timer is never set further ahead than this: browsers take longer
// delays as none at all.
constexpr double kLongestTimerMs = 1e9;

class WebBackend final : public Backend {
public:
    WebBackend(const WebOptions& options, const vga::Font& font)
        : options_(options),
          font_(font),
          startNs_(PageNs()),
          clock_(startNs_),
          tickOfDayAtStart_(realtime::TickOfDayNow()),
          announcer_(options.reader) {
        const bool sound = !options_.mute && options_.volume > 0;
        lj_page_set_sound(sound ? 1 : 0, LoudnessOf(options_.volume));
        if (options_.gamepads) lj_page_listen_for_pads();
        TakeVisibility();
    }

    SubTicks Now() override {
        TakeVisibility();
        return clock_.At(PageNs());
    }
    std::int64_t TickOfDayAtStart() override { return tickOfDayAtStart_; }
    bool Monochrome() override { return options_.forceMonochrome; }

    void Present(const ScreenImage& screen) override {
        image_ = screen;
        imageChanged_ = true;
        // Whether it blinks depends on the moment too (reduced motion): see
        // CharactersBlink.
        anyBlinking_ = AnyBlinks(screen, BlinkBit::Blinks);
        Draw(PageNs());
        TellReaders();
    }

    void ReadKeys(std::vector<std::string>& out) override {
        TakeVisibility();
        std::array<char, 256> buffer{};
        for (;;) {
            const int n = lj_page_take_keys(buffer.data(), static_cast<int>(buffer.size()));
            if (n <= 0) break;
            for (std::string& k : key::Split(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
                out.push_back(std::move(k));
        }
    }

    void Awaiting(Awaited keys) override { awaited_ = keys; }

    void WaitUntil(SubTicks deadline) override {
        for (;;) {
            TakeVisibility();
            const std::int64_t now = PageNs();
            TakePads(now);
            if (!clock_.Held() && clock_.At(now) >= deadline) return;
            Draw(now);
            // Keys waiting: the console reads them straight after.
            if (KeysWaiting()) return;

            std::int64_t wake = INT64_MAX;
            if (!clock_.Held()) {
                wake = std::min(wake, clock_.WhenReaches(deadline));
                // Blinking is shown only to a visible page.
                wake = std::min(
                    wake, realtime::NextPhaseChange(startNs_, now, CharactersBlink(CurrentBlinkBit()), image_.cursorVisible));
                if (pads_.AnyConnected()) wake = std::min(wake, startNs_ + realtime::StartOfFrame(Frame(now) + 1));
            }
            double ms = -1;
            if (wake != INT64_MAX) {
                // Whole milliseconds, rounded up: the browser cuts a
                // fraction off, which would wake the page too early.
                ms =
                    std::min(kLongestTimerMs, static_cast<double>(std::max<std::int64_t>(1, (wake - now + 999'999) / 1'000'000)));
            }
            lj_page_wait(ms);
        }
    }

    void ToneScheduled(const ToneEvent& tone) override {
        if (options_.mute || options_.volume <= 0) return;
        const double audioNow = lj_page_audio_now();
        if (audioNow < 0) return;  // no sound before the first key
        if (const auto placed = timeline_.Place(tone, Now(), audioNow)) lj_page_tone(placed->start, placed->stop, tone.hz);
    }

    // Sound is wanted, the first key has let it start, and the page is
    // shown: a hidden page's clock stands still, so its end would wait
    // until somebody came back to it.
    bool Audible() override {
        TakeVisibility();
        return !options_.mute && options_.volume > 0 && lj_page_audio_now() >= 0 && !clock_.Held();
    }

    void Finish() override {
        // What the console chose not to wait for is not played either.
        const double audioNow = lj_page_audio_now();
        if (audioNow >= 0) lj_page_cut_tones(audioNow);
    }

private:
    static bool KeysWaiting() { return lj_page_keys_waiting() != 0; }

    void TakeVisibility() {
        double at = 0;
        for (int change = lj_page_take_visibility(&at); change != 0; change = lj_page_take_visibility(&at)) {
            const std::int64_t ns = std::max(startNs_, static_cast<std::int64_t>(at * 1e6));
            if (change == 1) {
                clock_.Hold(realtime::kHoldSuspended, ns);
            } else {
                clock_.Release(realtime::kHoldSuspended, ns);
            }
        }
    }

    BlinkBit CurrentBlinkBit() const {
        return options_.steady || lj_page_reduced_motion() != 0 ? BlinkBit::BrightBackground : BlinkBit::Blinks;
    }
    bool CharactersBlink(BlinkBit bit) const { return anyBlinking_ && bit == BlinkBit::Blinks; }

    // The text of the screen, for screen readers: only when it changed.
    void TellReaders() {
        const auto sameCode = [](const Cell& a, const Cell& b) { return a.ch == b.ch; };
        if (readOnce_ && std::equal(image_.cells.begin(), image_.cells.end(), read_.cells.begin(), sameCode)) return;
        lj_page_read(web::ScreenText(image_).c_str(), announcer_.Next(image_).c_str());
        read_ = image_;
        readOnce_ = true;
    }

    std::int64_t Frame(std::int64_t now) const { return realtime::FramesIn(now - startNs_); }

    // The pads plugged in and out and, once a frame while one is connected
    // and the page is shown (the Gamepad API gives no events for buttons),
    // the buttons pressed. Their keys go in as the keyboard's.
    void TakePads(std::int64_t now) {
        std::array<char, 256> id{};
        int index = 0;
        for (int change; (change = lj_page_take_pad_change(&index, id.data(), static_cast<int>(id.size()))) != 0;) {
            if (change == 2) {
                pads_.Disconnect(index);
                continue;
            }
            const web::PadIdentity who = web::ParseGamepadId(id.data());
            pads_.Connect(index, realtime::SplitOf(who.vendor, who.product, who.name));
        }
        if (!pads_.AnyConnected() || clock_.Held() || Frame(now) == lookedAtFrame_) return;
        lookedAtFrame_ = Frame(now);
        std::array<int, 96> presses{};
        const int n = lj_page_pad_presses(presses.data(), static_cast<int>(presses.size()));
        for (std::size_t i = 0; i + 2 < static_cast<std::size_t>(n); i += 3) {
            const int button = presses[i + 1];
            const std::string k = pads_.Press(presses[i], button, web::ButtonMeaning(button, presses[i + 2] != 0), awaited_);
            if (!k.empty()) lj_page_press_key(web::KeyName(k).c_str());
        }
        if (const std::string news = pads_.TakeNews(); !news.empty())
            lj_page_pad_news(news.c_str(), static_cast<double>(realtime::PadPlayers::kNewsNs) / 1e6);
    }

    void Draw(std::int64_t now) {
        const BlinkBit bit = CurrentBlinkBit();
        const auto [blinkShown, cursorShown] = realtime::ShownPhase(startNs_, now, CharactersBlink(bit), image_.cursorVisible);
        // Most waits of the search change nothing: they cost no comparison.
        const bool newImage = !drawn_ || bit != shownBit_ || (imageChanged_ && !(image_ == shown_));
        imageChanged_ = false;
        if (!newImage && blinkShown == shownBlink_ && cursorShown == shownCursor_) return;
        if (newImage) rendered_.fill(false);

        // The rows that look different now.
        int y0 = vga::kHeight;
        int y1 = 0;
        const bool cursorMoved = !drawn_ || image_.cursorVisible != shown_.cursorVisible ||
                                 image_.cursorRow != shown_.cursorRow || image_.cursorColumn != shown_.cursorColumn ||
                                 cursorShown != shownCursor_;
        for (int row = 1; row <= kRows; ++row) {
            bool changed = !drawn_ || (cursorMoved && (row == image_.cursorRow || row == shown_.cursorRow));
            for (int column = 1; column <= kColumns && !changed; ++column) {
                const Cell& c = image_.at(row, column);
                changed = c != shown_.at(row, column) || (Blinking(c.attr) && (blinkShown != shownBlink_ || bit != shownBit_));
            }
            if (!changed) continue;
            y0 = std::min(y0, (row - 1) * vga::kCellHeight);
            y1 = std::max(y1, row * vga::kCellHeight);
        }
        if (y1 > y0) lj_page_draw(PictureFor(bit, blinkShown, cursorShown).data(), vga::kWidth, y0, y1);
        shown_ = image_;
        shownBlink_ = blinkShown;
        shownCursor_ = cursorShown;
        shownBit_ = bit;
        drawn_ = true;
    }

    // The picture of what is shown in this phase of the blinking, drawn
    // once for each picture: a blinking letter or cursor then costs no
    // drawing, only a copy of its rows.
    const vga::Picture& PictureFor(BlinkBit bit, bool blinkShown, bool cursorShown) {
        const std::size_t i = (blinkShown ? 2U : 0U) + (cursorShown ? 1U : 0U);
        if (!rendered_[i]) {
            pictures_[i].resize(vga::kPixels);
            vga::Render(image_, font_, vga::Phase{blinkShown, cursorShown},
                        options_.forceMonochrome ? vga::Display::Monochrome : vga::Display::Colour, bit, pictures_[i]);
            rendered_[i] = true;
        }
        return pictures_[i];
    }

    WebOptions options_;
    vga::Font font_;
    std::array<vga::Picture, 4> pictures_;  // by phase: blink shown, cursor shown
    std::array<bool, 4> rendered_{};        // for the picture shown now, in its blink bit
    std::int64_t startNs_;
    realtime::RealtimeClock clock_;
    std::int64_t tickOfDayAtStart_;
    ToneTimeline timeline_;

    realtime::PadPlayers pads_;
    Awaited awaited_ = Awaited::MenuKeys;
    std::int64_t lookedAtFrame_ = -1;

    ScreenImage image_;
    bool imageChanged_ = false;  // presented since it was last drawn
    bool anyBlinking_ = false;
    ScreenImage shown_;
    bool shownBlink_ = true;
    bool shownCursor_ = true;
    BlinkBit shownBit_ = BlinkBit::Blinks;
    bool drawn_ = false;

    web::Announcer announcer_;
    ScreenImage read_;
    bool readOnce_ = false;
};

}  // namespace

std::unique_ptr<Backend> OpenWeb(const WebOptions& options, const vga::Font& font) {
    return std::make_unique<WebBackend>(options, font);
}

void ShowProgramEnd(int status, const std::string& message) { lj_page_ended(status, message.c_str()); }

}  // namespace lj
