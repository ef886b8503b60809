// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The web backend.
#include "backends/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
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
// Module.page is the page's side (web/main.js hands it over; each call is
// answered by the module of web/ that owns it). The bodies are JavaScript,
// which the C++ formatter would take apart.
// clang-format off

// Waits until a key, a pad's press or change, a change of visibility or
// of the settings, or `ms` milliseconds (never when negative), whichever
// comes first, and returns what has come (kNews*, see web/main.js).
// Asyncify's own sleep, not an async function: a wait is one timer and one
// closure, no Promise.
EM_JS(int, lj_page_wait, (double ms), { return Asyncify.handleSleep(wakeUp => Module.page.wait(ms, wakeUp)); });

// What has come without a wait (kNews*).
EM_JS(int, lj_page_news, (), { return Module.page.news(); });

// Copies whole runs of keys (as PollKey gives them, back to back) into
// out[0..cap); returns the bytes copied.
EM_JS(int, lj_page_take_keys, (char* out, int cap), {
    const keys = Module.page.takeKeys(cap);
    HEAPU8.set(keys, out);
    return keys.length;
});

// The oldest change of visibility not yet taken: 1 hidden, 2 shown (its
// time in ms at *at), 0 none.
EM_JS(int, lj_page_take_visibility, (double* at), {
    const v = Module.page.takeVisibility();
    if (!v) return 0;
    HEAPF64[at >> 3] = v.at;
    return v.hidden ? 1 : 2;
});

// The rectangle [x0, x1) x [y0, y1) of the 720x400 RGBA picture at
// `pixels` into the canvas.
EM_JS(void, lj_page_draw, (const std::uint32_t* pixels, int width, int x0, int y0, int x1, int y1), {
    const data = new Uint8ClampedArray(HEAPU8.buffer, pixels + y0 * width * 4, (y1 - y0) * width * 4);
    Module.page.draw(new ImageData(data, width, y1 - y0), x0, y0, x1 - x0);
});

// The oldest change of the pads not yet taken (web/pads.js): 1 one
// connected, 2 one disconnected (its index at *index, its id into
// id[0..cap)), 0 none.
EM_JS(int, lj_page_take_pad_change, (int* index, char* id, int cap), {
    const c = Module.page.takePadChange();
    if (!c) return 0;
    HEAP32[index >> 2] = c.index;
    stringToUTF8(c.id, id, cap);
    return c.connected ? 1 : 2;
});

// The pads' buttons pressed that the page has seen since the game last
// took them (web/pads.js looks at them as often as what the game awaits
// needs), as (pad, button, 1 for the standard layout) into out[0..cap);
// returns the numbers written.
EM_JS(int, lj_page_pad_presses, (int* out, int cap), {
    const presses = Module.page.padPresses();
    const n = Math.min(presses.length, cap - cap % 3);
    HEAP32.set(presses.slice(0, n), out >> 2);
    return n;
});

// A pad has become a player: what the page shows for `ms` milliseconds
// beside the picture ("Gamepad 2 is Speler 2") (web/pads.js).
EM_JS(void, lj_page_pad_news, (const char* text, double ms), { Module.page.padNews(UTF8ToString(text), ms); });

// From now on the page hears gamepads come and go, or no longer (then
// every pad it knew of is gone) (web/pads.js).
EM_JS(void, lj_page_listen_for_pads, (int on), { Module.page.listenForPads(on != 0); });

// A key, by its KeyboardEvent.key, as the keyboard gives it.
EM_JS(void, lj_page_press_key, (const char* key), { Module.page.pressKey(UTF8ToString(key)); });

// The audio clock in seconds, or a negative number while there is no
// AudioContext yet (there is none before the first key).
EM_JS(double, lj_page_audio_now, (), { return Module.page.audioNow(); });
EM_JS(void, lj_page_tone, (double start, double stop, int hz), { Module.page.tone(start, stop, hz); });
EM_JS(void, lj_page_cut_tones, (double at), { Module.page.cutTones(at); });

EM_JS(void, lj_page_set_sound, (int wanted, double gain), { Module.page.setSound(wanted != 0, gain); });

// The settings the player changed in the page's panel since the last look
// (web/settings_panel.js): 1 with mute, volume, steady and gamepads at
// out[0..4), 0 when none changed.
EM_JS(int, lj_page_take_settings, (int* out), {
    const s = Module.page.takeSettings();
    if (!s) return 0;
    HEAP32.set(s, out >> 2);
    return 1;
});

EM_JS(void, lj_page_ended, (int status, const char* message), { Module.page.ended(status, UTF8ToString(message)); });

// Notices, one a line (web/notice.js).
EM_JS(void, lj_page_notice, (const char* lines), { Module.page.notice(UTF8ToString(lines).split('\n')); });

// The result of a game of the day to share, as its results appear, and ''
// once they are gone: a 'result' event of web/game.js's events.
EM_JS(void, lj_page_result, (const char* text), { Module.page.result(UTF8ToString(text)); });

// The screen's rows as text and what to announce of them (web/reader.js).
EM_JS(void, lj_page_read, (const char* rows, const char* said), { Module.page.read(UTF8ToString(rows), UTF8ToString(said)); });

// What the game awaits from now on ('menu', 'players' or 'text', see
// Backend::Awaiting): the player buttons look inactive for 'text'
// (web/keys.js).
EM_JS(void, lj_page_awaiting, (const char* what), { Module.page.awaiting(UTF8ToString(what)); });

// While the game runs, the page may ask it for the keys of its own buttons
// and taps (lj_web_player_button, lj_web_tap) on this backend; after the
// game it gives none.
EM_JS(void, lj_page_offer_keys, (const void* backend), { Module.page.offerKeys(backend); });
EM_JS(void, lj_page_withdraw_keys, (), { Module.page.withdrawKeys(); });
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

// What has come for the game, as the page's wait tells it (web/main.js).
// The page's events run only while the game waits, so what they bring is
// told once a wake and never asked for in between.
constexpr int kNewsKeys = 1;            // keys to take
constexpr int kNewsVisibility = 2;      // a change of visibility to take
constexpr int kNewsSettings = 4;        // settings changed in the page's panel
constexpr int kNewsPads = 8;            // a pad's press or change to take
constexpr int kNewsReducedMotion = 16;  // not news: the system asks for reduced motion now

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
        lj_page_set_sound(SoundWanted() ? 1 : 0, LoudnessOf(options_.volume));
        if (options_.gamepads) lj_page_listen_for_pads(1);
        TakeNews(lj_page_news());
        TellAwaited();
        lj_page_offer_keys(this);
    }
    ~WebBackend() override { lj_page_withdraw_keys(); }
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The page's buttons and taps (see lj_page_offer_keys), as a character
    // code; 0 for none.
    int PlayerButton(int player) const { return Code(web::PlayerButtonKey(player, awaited_)); }
    int Tap(int row, int column) const { return Code(web::TapKey(image_, awaited_, row, column)); }

    SubTicks Now() override { return clock_.At(PageNs()); }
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
        if (!keysWaiting_) return;
        keysWaiting_ = false;
        std::array<char, 256> buffer;
        for (;;) {
            const int n = lj_page_take_keys(buffer.data(), static_cast<int>(buffer.size()));
            if (n <= 0) break;
            for (std::string& k : key::Split(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
                out.push_back(std::move(k));
        }
    }

    void Awaiting(Awaited keys) override {
        awaited_ = keys;
        TellAwaited();
    }

    void WaitUntil(SubTicks deadline) override {
        for (;;) {
            const std::int64_t now = PageNs();
            TakePads();
            if (const std::string due = announcer_.Flush(clock_.At(now)); !due.empty()) Tell(due);
            if (!clock_.Held() && clock_.At(now) >= deadline) return;
            Draw(now);
            // Keys waiting: the console reads them straight after.
            if (keysWaiting_) return;

            std::int64_t wake = INT64_MAX;
            if (!clock_.Held()) {
                wake = std::min(wake, clock_.WhenReaches(deadline));
                if (const auto due = announcer_.Due()) wake = std::min(wake, clock_.WhenReaches(*due));
                // Blinking is shown only to a visible page.
                wake = std::min(
                    wake, realtime::NextPhaseChange(startNs_, now, CharactersBlink(CurrentBlinkBit()), image_.cursorVisible));
            }
            double ms = -1;
            if (wake != INT64_MAX) {
                // Whole milliseconds, rounded up: the browser cuts a
                // fraction off, which would wake the page too early.
                ms =
                    std::min(kLongestTimerMs, static_cast<double>(std::max<std::int64_t>(1, (wake - now + 999'999) / 1'000'000)));
            }
            TakeNews(lj_page_wait(ms));
        }
    }

    void ToneScheduled(const ToneEvent& tone) override {
        if (!SoundWanted()) return;
        const double audioNow = lj_page_audio_now();
        if (audioNow < 0) return;  // no sound before the first key
        if (const auto placed = timeline_.Place(tone, Now(), audioNow)) lj_page_tone(placed->start, placed->stop, tone.hz);
    }

    // Sound is wanted, the first key has let it start, and the page is
    // shown: a hidden page's clock stands still, so its end would wait
    // until somebody came back to it.
    bool Audible() override { return SoundWanted() && lj_page_audio_now() >= 0 && !clock_.Held(); }

    void Finish() override {
        // What the console chose not to wait for is not played either.
        const double audioNow = lj_page_audio_now();
        if (audioNow >= 0) lj_page_cut_tones(audioNow);
    }

private:
    void TakeNews(int news) {
        // A pad's key (TakePads) may be waiting as well: it stays.
        keysWaiting_ = keysWaiting_ || (news & kNewsKeys) != 0;
        padsWaiting_ = padsWaiting_ || (news & kNewsPads) != 0;
        reducedMotion_ = (news & kNewsReducedMotion) != 0;
        if ((news & kNewsVisibility) != 0) TakeVisibility();
        if ((news & kNewsSettings) != 0) TakeSettings();
    }
    static int Code(const std::string& key) { return key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0; }

    void TellAwaited() const {
        lj_page_awaiting(awaited_ == Awaited::PlayerKeys ? "players" : awaited_ == Awaited::Text ? "text" : "menu");
    }

    bool SoundWanted() const { return !options_.mute && options_.volume > 0; }

    // What the player changed in the page's settings panel, from now on:
    // the picture's blinking with its next drawing, the sound with the next
    // tone (what sounds now stops when the sound is turned off), the pads
    // at once. A monochrome display is the game's from its start, so the
    // panel changes that only for the page's next load.
    void TakeSettings() {
        std::array<int, 4> s{};
        if (lj_page_take_settings(s.data()) == 0) return;
        const bool listened = options_.gamepads;
        options_.mute = s[0] != 0;
        options_.volume = std::clamp(s[1], 0, 100);
        options_.steady = s[2] != 0;
        options_.gamepads = s[3] != 0;
        lj_page_set_sound(SoundWanted() ? 1 : 0, LoudnessOf(options_.volume));
        if (const double audioNow = lj_page_audio_now(); !SoundWanted() && audioNow >= 0) lj_page_cut_tones(audioNow);
        if (options_.gamepads != listened) lj_page_listen_for_pads(options_.gamepads ? 1 : 0);
    }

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

    BlinkBit CurrentBlinkBit() const { return options_.steady || reducedMotion_ ? BlinkBit::BrightBackground : BlinkBit::Blinks; }
    bool CharactersBlink(BlinkBit bit) const { return anyBlinking_ && bit == BlinkBit::Blinks; }

    // The text of the screen, for screen readers: only when a cell changed
    // (colours too: the word revealed in the field is only its colours).
    void TellReaders() {
        if (readOnce_ && image_.cells == read_.cells) return;
        read_ = image_;
        readOnce_ = true;
        Tell(announcer_.Next(image_, clock_.At(PageNs())));
    }
    void Tell(const std::string& said) { lj_page_read(web::ScreenText(read_).c_str(), said.c_str()); }

    // The pads plugged in and out, and the buttons pressed that the page
    // has seen (it wakes the game for them). Their keys go in as the
    // keyboard's.
    void TakePads() {
        if (!padsWaiting_) return;
        padsWaiting_ = false;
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
        if (!pads_.AnyConnected()) return;
        std::array<int, 96> presses{};
        const int n = lj_page_pad_presses(presses.data(), static_cast<int>(presses.size()));
        for (std::size_t i = 0; i + 2 < static_cast<std::size_t>(n); i += 3) {
            const int button = presses[i + 1];
            const std::string k = pads_.Press(presses[i], button, web::ButtonMeaning(button, presses[i + 2] != 0), awaited_);
            if (k.empty()) continue;
            lj_page_press_key(web::KeyName(k).c_str());
            keysWaiting_ = true;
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

        // The cells that look different now, as one rectangle: a blinking
        // letter or the cursor is then one cell of the canvas, not its rows.
        const bool cursorMoved = !drawn_ || image_.cursorVisible != shown_.cursorVisible ||
                                 image_.cursorRow != shown_.cursorRow || image_.cursorColumn != shown_.cursorColumn ||
                                 cursorShown != shownCursor_;
        const bool phaseMoved = blinkShown != shownBlink_ || bit != shownBit_;
        int top = kRows + 1;
        int bottom = 0;
        int left = kColumns + 1;
        int right = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                const Cell& c = image_.at(row, column);
                const bool underCursor = cursorMoved && ((row == image_.cursorRow && column == image_.cursorColumn) ||
                                                         (row == shown_.cursorRow && column == shown_.cursorColumn));
                if (!drawn_ || underCursor || c != shown_.at(row, column) || (phaseMoved && Blinking(c.attr))) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                    left = std::min(left, column);
                    right = std::max(right, column);
                }
            }
        }
        if (bottom >= top) {
            lj_page_draw(PictureFor(bit, blinkShown, cursorShown).data(), vga::kWidth, (left - 1) * vga::kCellWidth,
                         (top - 1) * vga::kCellHeight, right * vga::kCellWidth, bottom * vga::kCellHeight);
        }
        shown_ = image_;
        shownBlink_ = blinkShown;
        shownCursor_ = cursorShown;
        shownBit_ = bit;
        drawn_ = true;
    }

    // The picture of what is shown in this phase of the blinking, drawn
    // once for each picture: a blinking letter or cursor then costs no
    // drawing, only a copy of its rows.
    std::span<const std::uint32_t> PictureFor(BlinkBit bit, bool blinkShown, bool cursorShown) {
        const std::size_t i = (blinkShown ? 2U : 0U) + (cursorShown ? 1U : 0U);
        // Left unset, not zeroed as make_unique would: Render sets every
        // pixel, and zeroing 1.15 MB first delays the title by a few ms.
        if (!pictures_[i]) pictures_[i].reset(new std::uint32_t[vga::kPixels]);
        const std::span<std::uint32_t> picture(pictures_[i].get(), vga::kPixels);
        if (!rendered_[i]) {
            vga::Render(image_, font_, vga::Phase{blinkShown, cursorShown},
                        options_.forceMonochrome ? vga::Display::Monochrome : vga::Display::Colour, bit, picture);
            rendered_[i] = true;
        }
        return picture;
    }

    WebOptions options_;
    vga::Font font_;
    std::array<std::unique_ptr<std::uint32_t[]>, 4> pictures_;  // by phase: blink shown, cursor shown, of vga::kPixels
    std::array<bool, 4> rendered_{};                            // for the picture shown now, in its blink bit
    std::int64_t startNs_;
    realtime::RealtimeClock clock_;
    std::int64_t tickOfDayAtStart_;
    ToneTimeline timeline_;

    realtime::PadPlayers pads_;
    Awaited awaited_ = Awaited::MenuKeys;

    // What the page's events brought, as the last wait told it.
    bool keysWaiting_ = false;
    bool padsWaiting_ = false;
    bool reducedMotion_ = false;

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
}  // namespace lj

// Called by the page through lj.playerKey and lj.tapKey (see
// lj_page_offer_keys), with the backend the game runs on.
extern "C" EMSCRIPTEN_KEEPALIVE int lj_web_player_button(const void* backend, int player) {
    return static_cast<const lj::WebBackend*>(backend)->PlayerButton(player);
}
extern "C" EMSCRIPTEN_KEEPALIVE int lj_web_tap(const void* backend, int row, int column) {
    return static_cast<const lj::WebBackend*>(backend)->Tap(row, column);
}

namespace lj {

std::unique_ptr<Backend> OpenWeb(const WebOptions& options, const vga::Font& font) {
    return std::make_unique<WebBackend>(options, font);
}

void ShowProgramEnd(int status, const std::string& message) { lj_page_ended(status, message.c_str()); }

void ShowNotices(const std::vector<std::string>& notices) {
    std::string lines;
    for (const std::string& notice : notices) lines += (lines.empty() ? "" : "\n") + notice;
    lj_page_notice(lines.c_str());
}

void OfferResult(const std::string& text) { lj_page_result(text.c_str()); }

}  // namespace lj
