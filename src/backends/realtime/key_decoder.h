// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Turning the bytes a terminal sends into the keys of a PC keyboard: one
// character, or code 0 followed by the BIOS scan code of an extended key.
//
// Two sources of knowledge are combined. The terminfo entry of the terminal
// in use names the sequences of its keys (kcub1, kLFT5, kf1 ...); those are
// tried first, because they are the terminal's own definition. Behind them a
// parser of the common CSI and SS3 forms with xterm modifier parameters
// (ESC [ 1 ; 5 D), rxvt's $ ^ @ endings and the CSI u form catches what the
// terminfo entry does not describe - TERM=screen inside tmux, for instance.
//
// Esc is ambiguous: it is a key of its own and the first byte of every
// sequence. A lone Esc is taken as the key once no further byte has arrived
// within the Esc delay (kEscDelayMs, or ESCDELAY from the environment in
// milliseconds); the caller tells the decoder when that time has passed by
// calling Flush(). An Esc that neither begins a sequence nor serves as the
// Alt prefix of the one after it is the Esc key at once, so a run of Esc
// bytes gives one Esc per byte, each as soon as the byte after it arrives.
//
// What a terminal sends that is no key - mouse reports, focus events,
// OSC, DCS, APC and PM strings, replies to queries - is read to its end and
// dropped, never typed, however long it is; a string whose end never comes
// ends at the pause of the Esc delay. Of the replies, those that report a
// mode's state (DECRPM, the answer to DECRQM) are kept for the caller. Every input decodes in time
// proportional to its length, and what waits for more bytes is bounded.
//
// The decoder is a pure function of the bytes fed to it: it never reads a
// terminal or a clock itself, which is what makes it testable.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/realtime/pc_keys.h"

namespace lj::realtime {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscDelayMs = 40;

// The Esc delay in force: ESCDELAY (milliseconds, 1..1000) when set, else
// kEscDelayMs.
int EscDelayMs();

// A terminal's report of one of its DEC private modes: CSI ? mode ; state $ y.
// State 1 or 2: the terminal knows the mode (set, reset); 0: it does not;
// 3 or 4: set or reset for good.
struct ModeReport {
    long mode = 0;
    long state = 0;
    friend bool operator==(const ModeReport&, const ModeReport&) = default;
};

// One sequence the terminal sends and the key it stands for.
struct KeyBinding {
    std::string bytes;
    std::string key;
};

// The key sequences a terminal description names, read through
// `capability` (a string capability by its terminfo name, or null where the
// terminal has none). Only the keys a PC keyboard has are listed.
std::vector<KeyBinding> DescribedKeys(const std::function<const char*(const char*)>& capability);

class KeyDecoder {
public:
    struct Options {
        // Input bytes of 0x80 and above are UTF-8. Otherwise each is one
        // character of the locale's single-byte set, looked up in `high`.
        bool utf8 = true;
        // Unicode character of bytes 0x80..0xFF in a single-byte locale
        // (0 where the byte is no character).
        std::array<char32_t, 128> high{};
    };

    KeyDecoder();
    KeyDecoder(std::vector<KeyBinding> table, Options options);

    // Decodes what can be decoded and keeps an incomplete tail for later.
    void Feed(std::string_view bytes, std::vector<std::string>& out);
    // The Esc delay has passed without more bytes: settle the tail (a lone
    // Esc becomes the Esc key, a broken sequence is dropped).
    void Flush(std::vector<std::string>& out);
    // Bytes are waiting for the rest of their sequence, or a string or
    // report is being dropped.
    bool Pending() const { return !buffer_.empty() || mode_ != Mode::kNormal; }
    // The mode reports decoded since the last call, in order.
    std::vector<ModeReport> TakeModeReports() { return std::exchange(reports_, {}); }

private:
    // What the bytes being read belong to.
    enum class Mode {
        kNormal,   // keys and sequences
        kString,   // an OSC, DCS, APC or PM string, up to BEL or ST
        kSkipCsi,  // the rest of a sequence too long to keep
        kMouse,    // the three bytes of an X10 mouse report
    };

    void Run(bool final, std::vector<std::string>& out);
    // Each returns the bytes it took, 0 when more bytes are needed.
    std::size_t Step(std::string_view buf, bool final, std::vector<std::string>& out);
    std::size_t StepEscape(std::string_view buf, bool final, std::vector<std::string>& out);
    std::size_t StepUtf8(std::string_view buf, bool final, std::vector<std::string>& out);
    std::size_t Drop(std::size_t at);

    std::vector<KeyBinding> table_;
    Options options_;
    std::string buffer_;
    Mode mode_ = Mode::kNormal;
    std::size_t mouseBytes_ = 0;  // of the mouse report being dropped
    std::vector<ModeReport> reports_;
};

}  // namespace lj::realtime
