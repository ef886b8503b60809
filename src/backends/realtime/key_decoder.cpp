// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The keyboard decoder of the real backends.
#include "backends/realtime/key_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/cp437.h"

namespace lj::realtime {
namespace {

constexpr char kEsc = '\x1b';

// Modifier bits as xterm counts them (its parameter is 1 + these bits).
constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
constexpr unsigned kMeta = 8;  // taken as Alt

// The extended keys of a PC keyboard with the scan codes the BIOS gives
// them alone, with Shift, with Ctrl and with Alt. Shift does not change the
// grey editing keys.
struct Special {
    unsigned char plain, shift, ctrl, alt;
};

enum Sp : int { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kBackTab, kF1 };

constexpr std::array<Special, kF1 + 12> kSpecials = [] {
    std::array<Special, kF1 + 12> s{};
    s[kUp] = {72, 72, 141, 152};
    s[kDown] = {80, 80, 145, 160};
    s[kRight] = {77, 77, 116, 157};
    s[kLeft] = {75, 75, 115, 155};
    s[kHome] = {71, 71, 119, 151};
    s[kEnd] = {79, 79, 117, 159};
    s[kPgUp] = {73, 73, 132, 153};
    s[kPgDn] = {81, 81, 118, 161};
    s[kIns] = {82, 82, 146, 162};
    s[kDel] = {83, 83, 147, 163};
    s[kBackTab] = {15, 15, 148, 165};
    for (int i = 0; i < 10; ++i) {
        s[static_cast<std::size_t>(kF1 + i)] = {static_cast<unsigned char>(59 + i), static_cast<unsigned char>(84 + i),
                                                static_cast<unsigned char>(94 + i), static_cast<unsigned char>(104 + i)};
    }
    s[kF1 + 10] = {133, 135, 137, 139};
    s[kF1 + 11] = {134, 136, 138, 140};
    return s;
}();

// Further extended keys: Ctrl+@ (3), Alt+Esc (1), Alt+Backspace (14),
// Alt+Enter (28), Ctrl+Tab (148) and Alt+Tab (165) among them.
constexpr unsigned char kCtrlAt = 3;
constexpr unsigned char kAltEsc = 1;
constexpr unsigned char kAltBackspace = 14;
constexpr unsigned char kAltEnter = 28;
constexpr unsigned char kCtrlTab = 148;
constexpr unsigned char kAltTab = 165;

std::string Ext(unsigned char scan) { return std::string{'\0', static_cast<char>(scan)}; }

std::string SpecialKey(int sp, unsigned mods) {
    const Special& s = kSpecials[static_cast<std::size_t>(sp)];
    if (mods & (kAlt | kMeta)) return Ext(s.alt);
    if (mods & kCtrl) return Ext(s.ctrl);
    if (mods & kShift) return Ext(s.shift);
    return Ext(s.plain);
}

// Scan code of Alt with a character key of the US layout, 0 if none.
unsigned char AltScan(char c) {
    static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr unsigned char kRowStart[] = {16, 30, 44};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (int r = 0; r < 3; ++r) {
        if (const auto at = kRows[r].find(c); at != std::string_view::npos) return static_cast<unsigned char>(kRowStart[r] + at);
    }
    if (c >= '1' && c <= '9') return static_cast<unsigned char>(120 + (c - '1'));
    switch (c) {
        case '0': return 129;
        case '-': return 130;
        case '=': return 131;
        case '[': return 26;
        case ']': return 27;
        case ';': return 39;
        case '\'': return 40;
        case '`': return 41;
        case '\\': return 43;
        case ',': return 51;
        case '.': return 52;
        case '/': return 53;
        default: return 0;
    }
}

// Scan codes the decoder can produce, for IsValidKey.
constexpr std::array<bool, 256> kValidScan = [] {
    std::array<bool, 256> v{};
    for (const Special& s : kSpecials) v[s.plain] = v[s.shift] = v[s.ctrl] = v[s.alt] = true;
    for (int c = 16; c <= 25; ++c) v[static_cast<std::size_t>(c)] = true;
    for (int c = 26; c <= 53; ++c) v[static_cast<std::size_t>(c)] = c != 28 && c != 29 && c != 42;
    for (int c = 120; c <= 131; ++c) v[static_cast<std::size_t>(c)] = true;
    v[kCtrlAt] = v[kAltEsc] = v[kAltBackspace] = v[kAltEnter] = v[kCtrlTab] = v[kAltTab] = true;
    return v;
}();

// The Alt form of an extended key from a sequence (rxvt sends Alt+Up as Esc
// followed by the sequence of Up).
std::string WithAlt(const std::string& key) {
    if (key.size() != 2 || key[0] != '\0') return key;
    const auto scan = static_cast<unsigned char>(key[1]);
    for (const Special& s : kSpecials) {
        if (scan == s.plain || scan == s.shift || scan == s.ctrl) return Ext(s.alt);
    }
    return key;
}

// The code page 437 code of a typed character; none for a character the
// code page lacks or whose code is a control code (the arrow pictographs
// stand on Esc and Enter, for instance: they must not act as those keys).
std::optional<char> TypedCharacter(char32_t u) {
    if (const auto cp = cp437::FromUnicode(u); cp && *cp >= 0x20 && *cp != 0x7F) return static_cast<char>(*cp);
    return std::nullopt;
}

// An ordinary key from a character with modifiers (CSI u, modifyOtherKeys).
std::optional<std::string> CharKey(long code, unsigned mods) {
    const bool alt = (mods & (kAlt | kMeta)) != 0;
    const bool ctrl = (mods & kCtrl) != 0;
    switch (code) {
        case 9:
            if (alt) return Ext(kAltTab);
            if (ctrl) return Ext(kCtrlTab);
            return (mods & kShift) ? Ext(15) : std::string("\t");
        case 10:
        case 13: return alt ? Ext(kAltEnter) : std::string("\r");
        case 27: return alt ? Ext(kAltEsc) : std::string("\x1b");
        case 8:
        case 127: return alt ? Ext(kAltBackspace) : std::string("\x08");
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        const char c = static_cast<char>(code);
        if (alt) {
            if (c == ' ') return std::string(" ");
            if (const unsigned char scan = AltScan(c)) return Ext(scan);
            return std::nullopt;
        }
        if (ctrl) {
            if (c == ' ' || c == '@' || c == '2') return Ext(kCtrlAt);
            const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            if (upper >= 'A' && upper <= '_') return std::string(1, static_cast<char>(upper & 0x1F));
        }
        return std::string(1, c);
    }
    if (code >= 0x80 && code <= 0x10FFFF && !alt && !ctrl) {
        if (const auto c = TypedCharacter(static_cast<char32_t>(code))) return std::string(1, *c);
    }
    return std::nullopt;
}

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
std::optional<int> TildeKey(long n) {
    switch (n) {
        case 1:
        case 7: return kHome;
        case 2: return kIns;
        case 3: return kDel;
        case 4:
        case 8: return kEnd;
        case 5: return kPgUp;
        case 6: return kPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return kF1 + static_cast<int>(n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return kF1 + 5 + static_cast<int>(n - 17);
        case 23: return kF1 + 10;
        case 24: return kF1 + 11;
        default: return std::nullopt;
    }
}

// F13..F20 as the VT220, rxvt and the Linux console send them: Shift+F3 to
// Shift+F10.
std::optional<int> ShiftedFunction(long n) {
    static constexpr std::array<long, 8> kCodes = {25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i] == n) return kF1 + 2 + static_cast<int>(i);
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
            static constexpr std::array<int, 6> kKeys = {kUp, kDown, kRight, kLeft, kHome, kEnd};
            // Some terminals put the modifier first: ESC [ 5 D.
            const unsigned m = f.size() >= 2 ? mods : ModsOf(first);
            return SpecialKey(kKeys[kFinals.find(final)], m);
        }
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            // A cursor position report, not F3 (in row 1 only a column
            // beyond the modifiers tells it apart).
            if (first != 1 || (f.size() >= 2 && f[1] > 16)) return std::nullopt;
            return SpecialKey(kF1 + (final - 'P'), mods);
        case 'Z': return SpecialKey(kBackTab, mods);
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // rxvt: Shift+arrows
            return SpecialKey(std::array<int, 4>{kUp, kDown, kRight, kLeft}[static_cast<std::size_t>(final - 'a')], kShift);
        case '~':
        case '$':
        case '^':
        case '@': {
            const unsigned m = final == '$' ? kShift : final == '^' ? kCtrl : final == '@' ? (kCtrl | kShift) : mods;
            if (final == '~' && first == 27 && f.size() >= 3) return CharKey(f[2], ModsOf(f[1]));  // modifyOtherKeys
            if (const auto k = TildeKey(first)) return SpecialKey(*k, m);
            if (const auto k = ShiftedFunction(first)) return SpecialKey(*k, m | kShift);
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
        case 'A': return SpecialKey(kUp, mods);
        case 'B': return SpecialKey(kDown, mods);
        case 'C': return SpecialKey(kRight, mods);
        case 'D': return SpecialKey(kLeft, mods);
        case 'H': return SpecialKey(kHome, mods);
        case 'F': return SpecialKey(kEnd, mods);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return SpecialKey(kF1 + (final - 'P'), mods);
        case 'a': return SpecialKey(kUp, kCtrl);  // rxvt: Ctrl+arrows
        case 'b': return SpecialKey(kDown, kCtrl);
        case 'c': return SpecialKey(kRight, kCtrl);
        case 'd': return SpecialKey(kLeft, kCtrl);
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
};

Parsed More() { return Parsed{true, 0, std::nullopt, false, Then::kNothing}; }
Parsed Take(std::size_t used, std::optional<std::string> key, bool sequence = true) {
    return Parsed{false, used, std::move(key), sequence, Then::kNothing};
}
Parsed Begin(std::size_t used, Then then) { return Parsed{false, used, std::nullopt, true, then}; }

// The longest sequence kept while it is read; a longer one is consumed to
// its end without being kept.
constexpr std::size_t kMaxSequence = 40;
// The most bytes of one string, mouse report or overlong sequence that
// are dropped; the bytes after it are keys again. A terminal's replies are
// far shorter.
constexpr std::size_t kMaxDropped = 4096;

Parsed ParseCsi(std::string_view buf, bool final) {
    const std::size_t n = buf.size();
    if (n == 2) return final ? Take(2, Ext(26), false) : More();  // Alt+[
    if (buf[2] == '[') {                                          // the Linux console's F1..F5: ESC [ [ A .. E
        if (n == 3) return final ? Take(3, std::nullopt) : More();
        const char c = buf[3];
        if (c >= 'A' && c <= 'E') return Take(4, SpecialKey(kF1 + (c - 'A'), 0));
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
    if (n == 2) return final ? Take(2, Ext(24), false) : More();  // Alt+O
    std::size_t i = 2;
    while (i < n && i < 12 && ((buf[i] >= '0' && buf[i] <= '9') || buf[i] == ';')) ++i;
    if (i == 12) return Begin(i, Then::kSkipCsi);
    if (i == n) return final ? Take(n, std::nullopt) : More();
    const auto b = static_cast<unsigned char>(buf[i]);
    if (b >= 0x40 && b <= 0x7E) return Take(i + 1, Ss3Key(buf.substr(2, i - 2), static_cast<char>(b)));
    if (i == 2) return Take(2, Ext(24), false);  // Alt+O, then the next key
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
    if (c == 0x7F || c == 0x08) return Take(2, Ext(kAltBackspace), false);
    if (c == 0x0D || c == 0x0A) return Take(2, Ext(kAltEnter), false);
    if (c == 0x09) return Take(2, Ext(kAltTab), false);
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
    struct Named {
        const char* name;
        int key;
        unsigned mods;
    };
    static constexpr Named kNamed[] = {
        {"kcuu1", kUp, 0},      {"kcud1", kDown, 0},      {"kcuf1", kRight, 0},    {"kcub1", kLeft, 0},
        {"khome", kHome, 0},    {"kend", kEnd, 0},        {"kpp", kPgUp, 0},       {"knp", kPgDn, 0},
        {"kich1", kIns, 0},     {"kdch1", kDel, 0},       {"kfnd", kHome, 0},      {"kslt", kEnd, 0},
        {"kcbt", kBackTab, 0},  {"kri", kUp, kShift},     {"kind", kDown, kShift}, {"kUP", kUp, kShift},
        {"kDN", kDown, kShift}, {"kRIT", kRight, kShift}, {"kLFT", kLeft, kShift}, {"kHOM", kHome, kShift},
        {"kEND", kEnd, kShift}, {"kPRV", kPgUp, kShift},  {"kNXT", kPgDn, kShift}, {"kIC", kIns, kShift},
        {"kDC", kDel, kShift},
    };
    // The extended names of modified keys: kLFT5 is Ctrl+Left; the digit is
    // 1 + the modifier bits, as in xterm's parameters.
    static constexpr std::pair<const char*, int> kExtended[] = {
        {"kUP", kUp},   {"kDN", kDown},  {"kRIT", kRight}, {"kLFT", kLeft}, {"kHOM", kHome},
        {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn},  {"kIC", kIns},   {"kDC", kDel},
    };
    std::vector<KeyBinding> out;
    const auto add = [&](const std::string& name, std::string key) {
        const char* s = capability(name.c_str());
        if (s == nullptr || s[0] != kEsc || s[1] == '\0') return;
        out.push_back(KeyBinding{s, std::move(key)});
    };
    for (const Named& n : kNamed) add(n.name, SpecialKey(n.key, n.mods));
    for (const auto& [base, key] : kExtended) {
        for (int digit = 2; digit <= 7; ++digit) add(std::string(base) + std::to_string(digit), SpecialKey(key, ModsOf(digit)));
    }
    for (int f = 1; f <= 12; ++f) add("kf" + std::to_string(f), SpecialKey(kF1 + f - 1, 0));
    add("kent", "\r");
    return out;
}

namespace {

unsigned ModifierBits(KeyModifiers m) { return (m.shift ? kShift : 0) | (m.alt ? kAlt : 0) | (m.ctrl ? kCtrl : 0); }

}  // namespace

std::string PcKey(NamedKey key, KeyModifiers mods) {
    const unsigned bits = ModifierBits(mods);
    const int k = static_cast<int>(key);
    static_assert(static_cast<int>(NamedKey::kDel) == kDel, "the grey keys in the order of the scan code table");
    if (key <= NamedKey::kDel) return SpecialKey(kUp + k, bits);
    if (key <= NamedKey::kF12) return SpecialKey(kF1 + (k - static_cast<int>(NamedKey::kF1)), bits);
    switch (key) {
        case NamedKey::kEnter: return *CharKey(13, bits);
        case NamedKey::kTab: return *CharKey(9, bits);
        case NamedKey::kEsc: return *CharKey(27, bits);
        default: return *CharKey(127, bits);  // Backspace
    }
}

std::optional<std::string> CharacterKey(char32_t code, KeyModifiers mods) {
    return CharKey(static_cast<long>(code), ModifierBits(mods));
}

std::vector<std::string> TextKeys(std::string_view utf8) {
    // Without its control bytes text holds no Esc, so the decoder reads
    // characters only; nothing waits for more bytes.
    std::string text;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) text += c;
    }
    KeyDecoder decoder;
    std::vector<std::string> out;
    decoder.Feed(text, out);
    decoder.Flush(out);
    return out;
}

bool IsValidKey(std::string_view key) {
    if (key.size() == 1) return key[0] != '\0' && key[0] != '\x7f';
    return key.size() == 2 && key[0] == '\0' && kValidScan[static_cast<unsigned char>(key[1])];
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
    dropped_ = 0;
    buffer_.clear();
}

// Every byte is looked at a bounded number of times: what waits for more
// is never longer than the longest sequence kept, and strings and reports
// are dropped byte by byte without being kept.
void KeyDecoder::Run(bool final, std::vector<std::string>& out) {
    std::size_t at = 0;
    while (at < buffer_.size()) {
        const std::size_t used = mode_ == Mode::kNormal ? Step(std::string_view(buffer_).substr(at), final, out) : Drop(at);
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
        dropped_ = 0;
        return used;
    };
    while (i < rest.size()) {
        const auto b = static_cast<unsigned char>(rest[i]);
        switch (mode_) {
            case Mode::kMouse:
                ++i;
                if (++dropped_ == 3) return end(i);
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
        if (++dropped_ == kMaxDropped) return end(i);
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
        case 0x00: out.push_back(Ext(kCtrlAt)); break;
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
    switch (p.then) {
        case Then::kNothing: break;
        case Then::kString: mode_ = Mode::kString; break;
        case Then::kSkipCsi: mode_ = Mode::kSkipCsi; break;
        case Then::kMouse: mode_ = Mode::kMouse; break;
    }
    dropped_ = 0;
    return std::max<std::size_t>(1, p.used);
}

std::size_t KeyDecoder::StepUtf8(std::string_view buf, bool final, std::vector<std::string>& out) {
    const auto b = static_cast<unsigned char>(buf[0]);
    const std::size_t len = (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    if (len == 0) return 1;  // a stray continuation byte or no UTF-8 at all
    char32_t u = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= buf.size()) return final ? k : 0;
        const auto cb = static_cast<unsigned char>(buf[k]);
        if ((cb & 0xC0) != 0x80) return k;
        u = (u << 6) | (cb & 0x3F);
    }
    const bool overlong = (len == 3 && u < 0x800) || (len == 4 && u < 0x10000);
    if (overlong || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return len;
    if (const auto c = TypedCharacter(u)) out.emplace_back(1, *c);
    return len;
}

}  // namespace lj::realtime
