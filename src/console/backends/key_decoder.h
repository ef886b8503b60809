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
// calling Flush().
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
#include <vector>

namespace lj::rt {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscDelayMs = 40;

// The Esc delay in force: ESCDELAY (milliseconds, 1..1000) when set, else
// kEscDelayMs.
int EscDelayMs();

// One sequence the terminal sends and the key it stands for.
struct KeyBinding {
    std::string bytes;
    std::string key;
};

// The key sequences a terminal description names, read through
// `capability` (a string capability by its terminfo name, or null where the
// terminal has none). Only the keys a PC keyboard has are listed.
std::vector<KeyBinding> DescribedKeys(const std::function<const char*(const char*)>& capability);

// True for a string the decoder may produce: one character other than 0,
// or code 0 followed by a scan code of a PC key.
bool IsValidKey(std::string_view key);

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
    // Bytes are waiting for the rest of their sequence.
    bool Pending() const { return !buffer_.empty(); }

private:
    // Decodes from the start of buffer_; false when more bytes are needed.
    bool Step(bool final, std::vector<std::string>& out);
    bool StepEscape(bool final, std::vector<std::string>& out);
    bool StepUtf8(bool final, std::vector<std::string>& out);

    std::vector<KeyBinding> table_;
    Options options_;
    std::string buffer_;
};

}  // namespace lj::rt
