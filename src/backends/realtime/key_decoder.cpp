// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The keyboard decoder of the real backends.
#include "backends/realtime/key_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/utf8.h"

namespace lj::realtime {
namespace {

constexpr char kEsc = '\x1b';

// Modifier bits as xterm counts them (its parameter is 1 + these bits).
constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
constexpr unsigned kMeta = 8;  // taken as Alt

KeyModifiers Mods(unsigned bits) { return KeyModifiers{(bits & kShift) != 0, (bits & (kAlt | kMeta)) != 0, (bits & kCtrl) != 0}; }

std::string Key(key::Named k, unsigned bits) { return PcKey(k, Mods(bits)); }

key::Named F(int n) { return static_cast<key::Named>(static_cast<int>(key::Named::F1) + n); }

// An ordinary key from a character with modifiers (CSI u, modifyOtherKeys).
std::optional<std::string> CharKey(long code, unsigned bits) {
    if (code < 0) return std::nullopt;
    return CharacterKey(static_cast<char32_t>(code), Mods(bits));
}

std::string AltOf(char c) { return *CharacterKey(static_cast<unsigned char>(c), {.alt = true}); }

// The numeric fields of a parameter string "1;5" ("" gives none); a field
// with sub-fields ("97:65") counts by its first part.
std::vector<long> Fields(std::string_view params) {
    std::vector<long> out;
    if (params.empty()) return out;
    std::size_t start = 0;
    while (start <= params.size()) {
        std::size_t end = params.find(';', start);
        if (end == std::string_view::npos) end = params.size();
        const std::string_view field = params.substr(start, end - start);
        long value = -1;  // empty: the default
        for (const char c : field) {
            if (c == ':') break;
            if (c < '0' || c > '9') {
                value = -2;
                break;
            }
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 0x10FFFF) value = 0x10FFFF + 1;
        }
        out.push_back(value);
        start = end + 1;
    }
    return out;
}

unsigned ModsOf(long param) { return param > 1 && param <= 16 ? static_cast<unsigned>(param - 1) : 0; }

// The key of the number before '~' (and before rxvt's $ ^ @).
std::optional<key::Named> TildeKey(long n) {
    using K = key::Named;
    switch (n) {
        case 1:
        case 7: return K::Home;
        case 2: return K::Ins;
        case 3: return K::Del;
        case 4:
        case 8: return K::End;
        case 5: return K::PgUp;
        case 6: return K::PgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return F(static_cast<int>(n - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return F(5 + static_cast<int>(n - 17));
        case 23: return K::F11;
        case 24: return K::F12;
        default: return std::nullopt;
    }
}

// F13..F20 as the VT220, rxvt and the Linux console send them: Shift+F3 to
// Shift+F10.
std::optional<key::Named> ShiftedFunction(long n) {
    static constexpr std::array<long, 8> kCodes = {25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i] == n) return F(2 + static_cast<int>(i));
    }
    return std::nullopt;
}

// Replies and reports (mouse, device attributes) start with one of these.
bool IsPrivate(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }

std::optional<std::string> CsiKey(std::string_view params, char final) {
    if (!params.empty() && IsPrivate(params[0])) return std::nullopt;
    const std::vector<long> f = Fields(params);
    if (std::find(f.begin(), f.end(), -2) != f.end()) return std::nullopt;
    const long first = f.empty() || f[0] < 0 ? 1 : f[0];
    const unsigned mods = f.size() >= 2 ? ModsOf(f[1]) : 0;
    switch (final) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F': {
            static constexpr std::string_view kFinals = "ABCDHF";
            using K = key::Named;
            static constexpr std::array<K, 6> kKeys = {K::Up, K::Down, K::Right, K::Left, K::Home, K::End};
            // Some terminals put the modifier first: ESC [ 5 D.
            const unsigned m = f.size() >= 2 ? mods : ModsOf(first);
            return Key(kKeys[kFinals.find(final)], m);
        }
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            // A cursor position report, not F3 (in row 1 only a column
            // beyond the modifiers tells it apart).
            if (first != 1 || (f.size() >= 2 && f[1] > 16)) return std::nullopt;
            return Key(F(final - 'P'), mods);
        case 'Z': return Key(key::Named::Tab, mods | kShift);  // the back tab
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // rxvt: Shift+arrows
            return Key(std::array{key::Named::Up, key::Named::Down, key::Named::Right,
                                  key::Named::Left}[static_cast<std::size_t>(final - 'a')],
                       kShift);
        case '~':
        case '$':
        case '^':
        case '@': {
            const unsigned m = final == '$' ? kShift : final == '^' ? kCtrl : final == '@' ? (kCtrl | kShift) : mods;
            if (final == '~' && first == 27 && f.size() >= 3) return CharKey(f[2], ModsOf(f[1]));  // modifyOtherKeys
            if (const auto k = TildeKey(first)) return Key(*k, m);
            if (const auto k = ShiftedFunction(first)) return Key(*k, m | kShift);
            return std::nullopt;
        }
        case 'u':
            if (f.empty() || f[0] < 0) return std::nullopt;
            return CharKey(f[0], mods);
        default: return std::nullopt;
    }
}

std::optional<std::string> Ss3Key(std::string_view params, char final) {
    const std::vector<long> f = Fields(params);
    if (std::find(f.begin(), f.end(), -2) != f.end()) return std::nullopt;
    const unsigned mods = f.empty() ? 0 : ModsOf(f.back());
    switch (final) {
        case 'A': return Key(key::Named::Up, mods);
        case 'B': return Key(key::Named::Down, mods);
        case 'C': return Key(key::Named::Right, mods);
        case 'D': return Key(key::Named::Left, mods);
        case 'H': return Key(key::Named::Home, mods);
        case 'F': return Key(key::Named::End, mods);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return Key(F(final - 'P'), mods);
        case 'a': return Key(key::Named::Up, kCtrl);  // rxvt: Ctrl+arrows
        case 'b': return Key(key::Named::Down, kCtrl);
        case 'c': return Key(key::Named::Right, kCtrl);
        case 'd': return Key(key::Named::Left, kCtrl);
        case 'M': return std::string("\r");  // the keypad in application mode
        case 'X': return std::string("=");
        default: break;
    }
    if (final >= 'j' && final <= 'y') {
        static constexpr std::string_view kKeypad = "*+,-./0123456789";
        return std::string(1, kKeypad[static_cast<std::size_t>(final - 'j')]);
    }
    return std::nullopt;
}

// What a sequence leaves to be consumed byte by byte after it.
enum class Then { kNothing, kString, kSkipCsi, kMouse };

// The outcome of reading one escape sequence from the start of a buffer.
struct Parsed {
    bool more = false;     // incomplete: wait for further bytes
    std::size_t used = 0;  // bytes taken
    std::optional<std::string> key;
    bool sequence = false;  // a key sequence (not Esc, not Alt+character)
    Then then = Then::kNothing;
    std::optional<ModeReport> report;
};

Parsed More() { return Parsed{true, 0, std::nullopt, false, Then::kNothing, std::nullopt}; }
Parsed Take(std::size_t used, std::optional<std::string> key, bool sequence = true) {
    return Parsed{false, used, std::move(key), sequence, Then::kNothing, std::nullopt};
}
Parsed Begin(std::size_t used, Then then) { return Parsed{false, used, std::nullopt, true, then, std::nullopt}; }

// The longest sequence kept while it is read; a longer one, and every
// string, is dropped byte by byte to its end without being kept, however
// long it is (a reply of the clipboard's contents, say): its end, a new
// Esc, a control code or the pause of the Esc delay, never a count, so
// that none of its bytes is ever typed.
constexpr std::size_t kMaxSequence = 40;

Parsed ParseCsi(std::string_view buf, bool final) {
    const std::size_t n = buf.size();
    if (n == 2) return final ? Take(2, AltOf('['), false) : More();
    if (buf[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A .. E
        if (n == 3) return final ? Take(3, std::nullopt) : More();
        const char c = buf[3];
        if (c >= 'A' && c <= 'E') return Take(4, Key(F(c - 'A'), 0));
        return Take(3, std::nullopt);
    }
    if (buf[2] == 'M') return Begin(3, Then::kMouse);  // an X10 mouse report: three bytes follow
    std::size_t i = 2;
    while (i < n && i < kMaxSequence) {
        const auto b = static_cast<unsigned char>(buf[i]);
        if (b == '$' && !IsPrivate(buf[2])) return Take(i + 1, CsiKey(buf.substr(2, i - 2), '$'));  // rxvt's Shift+key
        if (b >= 0x20 && b <= 0x3F) {
            ++i;
            continue;
        }
        if (b >= 0x40 && b <= 0x7E) {
            const std::string_view body = buf.substr(2, i - 2);
            if (b == 'y' && body.size() > 2 && body.front() == '?' && body.back() == '$') {
                // A mode's report: ? mode ; state $
                const std::vector<long> f = Fields(body.substr(1, body.size() - 2));
                Parsed p = Take(i + 1, std::nullopt);
                if (f.size() == 2 && f[0] >= 0 && f[1] >= 0) p.report = ModeReport{f[0], f[1]};
                return p;
            }
            if (body.find_first_of(" !\"#%&'()*+,-./") != std::string_view::npos) return Take(i + 1, std::nullopt);
            return Take(i + 1, CsiKey(body, static_cast<char>(b)));
        }
        return Take(i, std::nullopt);  // broken off by a byte that cannot belong to it
    }
    if (i >= kMaxSequence) return Begin(i, Then::kSkipCsi);
    return final ? Take(n, std::nullopt) : More();
}

Parsed ParseSs3(std::string_view buf, bool final) {
    const std::size_t n = buf.size();
    if (n == 2) return final ? Take(2, AltOf('O'), false) : More();
    std::size_t i = 2;
    while (i < n && i < 12 && ((buf[i] >= '0' && buf[i] <= '9') || buf[i] == ';')) ++i;
    if (i == 12) return Begin(i, Then::kSkipCsi);
    if (i == n) return final ? Take(n, std::nullopt) : More();
    const auto b = static_cast<unsigned char>(buf[i]);
    if (b >= 0x40 && b <= 0x7E) return Take(i + 1, Ss3Key(buf.substr(2, i - 2), static_cast<char>(b)));
    if (i == 2) return Take(2, AltOf('O'), false);  // then the next key
    return Take(i, std::nullopt);
}

// OSC, DCS, APC and PM: a string up to BEL or ST follows.
bool IsStringStart(char c) { return c == ']' || c == 'P' || c == '_' || c == '^'; }

// Reads one escape sequence (buf[0] is Esc) with the terminal's own table
// first and the generic forms behind it. A second Esc right after the first
// is not looked into here: the caller decides what the first one is.
Parsed ParseOne(std::string_view buf, bool final, const std::vector<KeyBinding>& table) {
    const std::size_t n = buf.size();
    if (n == 1) return final ? Take(1, std::string("\x1b"), false) : More();
    std::size_t best = 0;
    const std::string* bestKey = nullptr;
    bool longer = false;
    for (const KeyBinding& b : table) {
        if (b.bytes.size() <= n) {
            if (b.bytes.size() > best && buf.substr(0, b.bytes.size()) == b.bytes) {
                best = b.bytes.size();
                bestKey = &b.key;
            }
        } else if (std::string_view(b.bytes).substr(0, n) == buf) {
            longer = true;
        }
    }
    if (longer && !final) return More();
    if (bestKey != nullptr) return Take(best, *bestKey);
    const auto c = static_cast<unsigned char>(buf[1]);
    if (c == '[') return ParseCsi(buf, final);
    if (c == 'O') return ParseSs3(buf, final);
    if (c == static_cast<unsigned char>(kEsc)) return Take(1, std::string("\x1b"), false);
    // A string introducer alone is Alt with its key; with more bytes after
    // it at once, it is a string a terminal sent.
    if (IsStringStart(static_cast<char>(c)) && n == 2 && !final) return More();
    if (IsStringStart(static_cast<char>(c)) && n > 2) return Begin(2, Then::kString);
    if (c >= 0x20 && c < 0x7F) return Take(2, CharKey(c, kAlt), false);
    if (c == 0x7F || c == 0x08 || c == 0x0D || c == 0x0A || c == 0x09) return Take(2, CharKey(c, kAlt), false);
    if (c < 0x20) return Take(1, std::string("\x1b"), false);  // Esc, then the control key
    return Take(1, std::nullopt, false);                       // Alt with a character outside ASCII: the character alone
}

// One escape sequence, or Esc as the Alt prefix of one (rxvt sends Alt+Up
// as Esc and the sequence of Up). Only one Esc is ever looked past, so that
// a run of Esc bytes costs the same for each.
Parsed ParseEscape(std::string_view buf, bool final, const std::vector<KeyBinding>& table) {
    if (buf.size() < 2 || buf[1] != kEsc) return ParseOne(buf, final, table);
    // A second Esc settles the first at once: only a sequence already
    // begun behind it makes it the Alt prefix.
    if (buf.size() == 2) return Take(1, std::string("\x1b"), false);
    const Parsed inner = ParseOne(buf.substr(1), final, table);
    if (inner.more) return More();
    if (inner.sequence && inner.then == Then::kNothing) {
        return Take(1 + inner.used, inner.key ? std::optional<std::string>(WithAlt(*inner.key)) : std::nullopt);
    }
    return Take(1, std::string("\x1b"), false);  // Esc, and the second Esc starts afresh
}

}  // namespace

int EscDelayMs() {
    if (const char* env = std::getenv("ESCDELAY")) {
        char* end = nullptr;
        const long ms = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && ms >= 1 && ms <= 1000) return static_cast<int>(ms);
    }
    return kEscDelayMs;
}

std::vector<KeyBinding> DescribedKeys(const std::function<const char*(const char*)>& capability) {
    using K = key::Named;
    struct Capability {
        const char* name;
        K key;
        unsigned mods;
    };
    static constexpr Capability kNamed[] = {
        {"kcuu1", K::Up, 0},      {"kcud1", K::Down, 0},      {"kcuf1", K::Right, 0},    {"kcub1", K::Left, 0},
        {"khome", K::Home, 0},    {"kend", K::End, 0},        {"kpp", K::PgUp, 0},       {"knp", K::PgDn, 0},
        {"kich1", K::Ins, 0},     {"kdch1", K::Del, 0},       {"kfnd", K::Home, 0},      {"kslt", K::End, 0},
        {"kcbt", K::Tab, kShift}, {"kri", K::Up, kShift},     {"kind", K::Down, kShift}, {"kUP", K::Up, kShift},
        {"kDN", K::Down, kShift}, {"kRIT", K::Right, kShift}, {"kLFT", K::Left, kShift}, {"kHOM", K::Home, kShift},
        {"kEND", K::End, kShift}, {"kPRV", K::PgUp, kShift},  {"kNXT", K::PgDn, kShift}, {"kIC", K::Ins, kShift},
        {"kDC", K::Del, kShift},
    };
    // The extended names of modified keys: kLFT5 is Ctrl+Left; the digit is
    // 1 + the modifier bits, as in xterm's parameters.
    static constexpr std::pair<const char*, K> kExtended[] = {
        {"kUP", K::Up},   {"kDN", K::Down},  {"kRIT", K::Right}, {"kLFT", K::Left}, {"kHOM", K::Home},
        {"kEND", K::End}, {"kPRV", K::PgUp}, {"kNXT", K::PgDn},  {"kIC", K::Ins},   {"kDC", K::Del},
    };
    std::vector<KeyBinding> out;
    const auto add = [&](const std::string& name, std::string key) {
        const char* s = capability(name.c_str());
        if (s == nullptr || s[0] != kEsc || s[1] == '\0') return;
        out.push_back(KeyBinding{s, std::move(key)});
    };
    for (const Capability& n : kNamed) add(n.name, Key(n.key, n.mods));
    for (const auto& [base, k] : kExtended) {
        for (int digit = 2; digit <= 7; ++digit) add(std::string(base) + std::to_string(digit), Key(k, ModsOf(digit)));
    }
    for (int f = 1; f <= 12; ++f) add("kf" + std::to_string(f), Key(F(f - 1), 0));
    add("kent", "\r");
    return out;
}

KeyDecoder::KeyDecoder() : KeyDecoder({}, Options{}) {}

KeyDecoder::KeyDecoder(std::vector<KeyBinding> table, Options options) : options_(options) {
    for (auto& b : table) {
        const bool keepable = b.bytes.size() >= 2 && b.bytes.size() <= kMaxSequence && b.bytes[0] == kEsc;
        if (keepable && IsValidKey(b.key)) table_.push_back(std::move(b));
    }
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<std::string>& out) {
    buffer_.append(bytes);
    Run(false, out);
}

void KeyDecoder::Flush(std::vector<std::string>& out) {
    Run(true, out);
    // A string or report cut off by the pause ends with it.
    mode_ = Mode::kNormal;
    mouseBytes_ = 0;
    buffer_.clear();
}

// Every byte is looked at a bounded number of times: what waits for more
// is never longer than the longest sequence kept, and strings and reports
// are dropped byte by byte without being kept.
void KeyDecoder::Run(bool final, std::vector<std::string>& out) {
    std::size_t at = 0;
    while (at < buffer_.size()) {
        if (mode_ != Mode::kNormal) {
            // Dropped up to its end, which may be the first byte here (read
            // afresh at once), or to the end of what has come.
            at += Drop(at);
            if (mode_ != Mode::kNormal) break;
            continue;
        }
        const std::size_t used = Step(std::string_view(buffer_).substr(at), final, out);
        if (used == 0) break;
        at += used;
    }
    buffer_.erase(0, at);
}

std::size_t KeyDecoder::Drop(std::size_t at) {
    const std::string_view rest = std::string_view(buffer_).substr(at);
    std::size_t i = 0;
    const auto end = [&](std::size_t used) {
        mode_ = Mode::kNormal;
        mouseBytes_ = 0;
        return used;
    };
    while (i < rest.size()) {
        const auto b = static_cast<unsigned char>(rest[i]);
        switch (mode_) {
            case Mode::kMouse:
                ++i;
                if (++mouseBytes_ == 3) return end(i);
                continue;
            case Mode::kSkipCsi:
                if (b >= 0x20 && b <= 0x3F) break;
                if (b >= 0x40 && b <= 0x7E) return end(i + 1);
                return end(i);  // broken off: the byte is read afresh
            case Mode::kString:
                if (b == 0x07) return end(i + 1);
                if (b == static_cast<unsigned char>(kEsc)) {
                    if (i + 1 == rest.size()) return i;  // ST or a new sequence: the next byte tells
                    return end(rest[i + 1] == '\\' ? i + 2 : i);
                }
                // A control code cannot stand in a string: it is a key again.
                if (b < 0x20 && (b < 0x08 || b > 0x0D)) return end(i);
                break;
            case Mode::kNormal: return end(i);
        }
        ++i;
    }
    return i;
}

std::size_t KeyDecoder::Step(std::string_view buf, bool final, std::vector<std::string>& out) {
    const auto b = static_cast<unsigned char>(buf[0]);
    if (b == static_cast<unsigned char>(kEsc)) return StepEscape(buf, final, out);
    if (b >= 0x80) {
        if (options_.utf8) return StepUtf8(buf, final, out);
        if (const char32_t u = options_.high[b - 0x80]) {
            if (const auto c = TypedCharacter(u)) out.emplace_back(1, *c);
        }
        return 1;
    }
    switch (b) {
        case 0x00: out.push_back(key::Extended(key::kCtrlAtScan)); break;
        case 0x08:
        case 0x7F: out.emplace_back("\x08"); break;  // Backspace, whichever the terminal sends
        case 0x0A:
        case 0x0D: out.emplace_back("\r"); break;
        default: out.emplace_back(1, static_cast<char>(b)); break;
    }
    return 1;
}

std::size_t KeyDecoder::StepEscape(std::string_view buf, bool final, std::vector<std::string>& out) {
    Parsed p = ParseEscape(buf.substr(0, std::min(buf.size(), kMaxSequence + 1)), final, table_);
    if (p.more) return 0;
    if (p.key) out.push_back(std::move(*p.key));
    if (p.report) reports_.push_back(*p.report);
    switch (p.then) {
        case Then::kNothing: break;
        case Then::kString: mode_ = Mode::kString; break;
        case Then::kSkipCsi: mode_ = Mode::kSkipCsi; break;
        case Then::kMouse: mode_ = Mode::kMouse; break;
    }
    mouseBytes_ = 0;
    return std::max<std::size_t>(1, p.used);
}

std::size_t KeyDecoder::StepUtf8(std::string_view buf, bool final, std::vector<std::string>& out) {
    const utf8::Decoded d = utf8::DecodeAt(buf, 0);
    if (d.truncated && !final) return 0;
    if (d.valid) {
        if (const auto c = TypedCharacter(d.cp)) out.emplace_back(1, *c);
    }
    return d.length;
}

}  // namespace lj::realtime
