// The terminal's key decoder: byte sequences of several terminal types to
// PC keys, and random bytes that must never give anything but valid keys.

// Before term.h: its capability macros (tone, lines ...) would spoil these.
#include "support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/backends/key_decoder.h"
#include "console/backends/terminal_keys.h"
#include "console/keys.h"

namespace lj::term {
namespace {

using namespace rt;
using lj::key::Extended;

// The key table of a terminal type from the terminfo database, or nothing
// when this machine does not have the entry.
std::optional<std::vector<KeyBinding>> TableOf(const char* type) {
    const int fd = open("/dev/null", O_WRONLY);
    int error = 0;
    const int ok = setupterm(const_cast<char*>(type), fd, &error);
    close(fd);
    if (ok != OK) return std::nullopt;
    auto table = TerminfoKeys();
    del_curterm(cur_term);
    return table;
}

using test::Printable;

std::vector<std::string> Decode(KeyDecoder& decoder, const std::string& bytes, bool flush = true) {
    std::vector<std::string> out;
    decoder.Feed(bytes, out);
    if (flush) decoder.Flush(out);
    return out;
}

struct Case {
    std::string bytes;
    std::vector<std::string> keys;
};

std::vector<std::string> K(std::initializer_list<std::string> keys) { return keys; }
std::string Scan(int code) { return Extended(static_cast<unsigned char>(code)); }

// What every terminal type decodes alike: the terminfo entry or the
// built-in parser of CSI/SS3 forms gives the same key.
const std::vector<Case> kCommon = {
    {"a", K({"a"})},
    {"Zz9", K({"Z", "z", "9"})},
    {"\r", K({key::Enter})},
    {"\n", K({key::Enter})},
    {"\t", K({key::Tab})},
    {"\x7f", K({key::Backspace})},
    {"\x08", K({key::Backspace})},
    {std::string(1, '\0'), K({Scan(3)})},
    {"\x01", K({"\x01"})},
    // cursor and editing keys in normal and application mode
    {"\x1b[A", K({key::Up})},
    {"\x1b[B", K({key::Down})},
    {"\x1b[C", K({key::Right})},
    {"\x1b[D", K({key::Left})},
    {"\x1b[H", K({key::Home})},
    {"\x1b[F", K({key::End})},
    {"\x1b[1~", K({key::Home})},
    {"\x1b[4~", K({key::End})},
    {"\x1b[2~", K({key::Ins})},
    {"\x1b[3~", K({key::Del})},
    {"\x1b[5~", K({key::PgUp})},
    {"\x1b[6~", K({key::PgDn})},
    // function keys, VT and xterm forms, and the Linux console's
    {"\x1bOP", K({key::F1})},
    {"\x1bOS", K({Scan(62)})},
    {"\x1b[11~", K({key::F1})},
    {"\x1b[15~", K({Scan(63)})},
    {"\x1b[17~", K({Scan(64)})},
    {"\x1b[21~", K({key::F10})},
    {"\x1b[23~", K({Scan(133)})},
    {"\x1b[24~", K({Scan(134)})},
    {"\x1b[[A", K({key::F1})},
    {"\x1b[[E", K({Scan(63)})},
    // modifiers as xterm, VTE, kitty, Konsole and tmux send them
    {"\x1b[1;5D", K({key::CtrlLeft})},
    {"\x1b[1;5C", K({Scan(116)})},
    {"\x1b[1;5A", K({Scan(141)})},
    {"\x1b[1;5B", K({Scan(145)})},
    {"\x1b[1;5H", K({Scan(119)})},
    {"\x1b[1;5F", K({Scan(117)})},
    {"\x1b[5;5~", K({Scan(132)})},
    {"\x1b[6;5~", K({Scan(118)})},
    {"\x1b[2;5~", K({Scan(146)})},
    {"\x1b[3;5~", K({Scan(147)})},
    {"\x1b[1;3D", K({Scan(155)})},
    {"\x1b[1;3H", K({Scan(151)})},
    {"\x1b[3;3~", K({Scan(163)})},
    {"\x1b[1;7D", K({Scan(155)})},  // Ctrl+Alt: Alt wins, as in the BIOS
    {"\x1b[1;2D", K({key::Left})},  // Shift does not change the grey keys
    {"\x1b[1;2P", K({Scan(84)})},
    {"\x1b[21;2~", K({Scan(93)})},
    {"\x1b[15;5~", K({Scan(98)})},
    {"\x1b[21;5~", K({Scan(103)})},
    {"\x1b[1;5R", K({Scan(96)})},
    {"\x1b[1;3S", K({Scan(107)})},
    {"\x1b[1;3P", K({Scan(104)})},
    {"\x1b[24;3~", K({Scan(140)})},
    {"\x1b[Z", K({Scan(15)})},
    {"\x1b[25~", K({Scan(86)})},  // F13 of a VT220: Shift+F3
    // rxvt's forms
    {"\x1b[11^", K({Scan(94)})},
    {"\x1b[23$", K({Scan(135)})},
    {"\x1b[5^", K({Scan(132)})},
    {"\x1bOd", K({key::CtrlLeft})},
    {"\x1b[d", K({key::Left})},
    // Alt with a key: Esc first
    {"\x1b" "a", K({Scan(30)})},
    {"\x1bQ", K({Scan(16)})},
    {"\x1bm", K({Scan(50)})},
    {"\x1b" "1", K({Scan(120)})},
    {"\x1b" "0", K({Scan(129)})},
    {"\x1b-", K({Scan(130)})},
    {"\x1b=", K({Scan(131)})},
    {"\x1b\x7f", K({Scan(14)})},
    {"\x1b\r", K({Scan(28)})},
    {"\x1b!", K({})},
    {"\x1b\x1b[A", K({Scan(152)})},  // rxvt's Alt+Up
    // CSI u and modifyOtherKeys
    {"\x1b[97;5u", K({"\x01"})},
    {"\x1b[97;3u", K({Scan(30)})},
    {"\x1b[27u", K({key::Esc})},
    {"\x1b[13;3u", K({Scan(28)})},
    {"\x1b[27;5;97~", K({"\x01"})},
    // characters outside ASCII: their code page 437 code, or nothing
    {"\xc3\xa9", K({"\x82"})},          // é
    {"\xc3\xab\xc3\xbc", K({"\x89", "\x81"})},  // ë ü
    {"\xe2\x82\xac", K({})},            // € has no code
    {"\xe2\x86\x90", K({})},            // ← is code 27 and must not act as Esc
    {"\xe2\x99\xaa", K({})},            // ♪ is code 13 and must not act as Enter
    {"\xe2\x96\x91", K({"\xb0"})},      // ░
    {"\xc3", K({})},                    // cut off
    {"\x80\xbf", K({})},                // stray continuation bytes
    {"\xc0\xaf", K({})},                // overlong
    // Esc alone, and sequences nobody asked for
    {"\x1b", K({key::Esc})},
    {"\x1b\x1b", K({key::Esc, key::Esc})},
    {"\x1b[", K({Scan(26)})},
    {"\x1bO", K({Scan(24)})},
    {"\x1b\x03", K({key::Esc, "\x03"})},
    {"\x1b[200~", K({})},
    {"\x1b[?1;2c", K({})},
    {"\x1b[24;80R", K({})},
    {"\x1b[I", K({})},
    {"\x1b[1;5", K({})},
    {"x\x1b[Dy", K({"x", key::Left, "y"})},
};

struct TermCase {
    const char* type;
    std::vector<Case> cases;  // what this type's own terminfo entry adds
};

const std::vector<TermCase> kTerms = {
    {"xterm", {{"\x1bOD", K({key::Left})}, {"\x1bOH", K({key::Home})}, {"\x1bOF", K({key::End})}, {"\x1bOM", K({key::Enter})}}},
    {"xterm-256color", {{"\x1bOA", K({key::Up})}, {"\x1b[1;2F", K({key::End})}}},
    {"screen", {{"\x1bOB", K({key::Down})}, {"\x1b[1~", K({key::Home})}}},
    {"tmux-256color", {{"\x1b[1;5D", K({key::CtrlLeft})}, {"\x1bOC", K({key::Right})}}},
    {"linux", {{"\x1b\t", K({Scan(15)})}, {"\x1b[[B", K({Scan(60)})}, {"\x1b[G", K({})}}},
    {"vt220", {{"\x1b[1~", K({key::Home})}, {"\x1b[4~", K({key::End})}, {"\x1b[29~", K({Scan(89)})}}},
    {"rxvt", {{"\x1bOD", K({key::CtrlLeft})}, {"\x1b[7~", K({key::Home})}, {"\x1b[8~", K({key::End})}, {"\x1b[3$", K({key::Del})}}},
};

TEST(TerminalKeys, SequencesOfEachTerminalType) {
    int tested = 0;
    for (const TermCase& term : kTerms) {
        const auto table = TableOf(term.type);
        if (!table) continue;  // not installed here
        ++tested;
        EXPECT_FALSE(table->empty()) << term.type;
        KeyDecoder decoder(*table, {});
        for (const auto* cases : {&kCommon, &term.cases}) {
            for (const Case& c : *cases) {
                EXPECT_EQ(Printable(Decode(decoder, c.bytes)), Printable(c.keys)) << term.type << ": " << Printable({c.bytes});
                EXPECT_FALSE(decoder.Pending());
            }
        }
    }
    EXPECT_GE(tested, 3);
}

TEST(TerminalKeys, WithoutAnyTerminfoTheParserStillKnowsTheKeys) {
    KeyDecoder decoder;
    for (const Case& c : kCommon) EXPECT_EQ(Printable(Decode(decoder, c.bytes)), Printable(c.keys)) << Printable({c.bytes});
}

TEST(TerminalKeys, EscWaitsForTheRestOfASequence) {
    KeyDecoder decoder(TableOf("xterm").value_or(std::vector<KeyBinding>{}), {});
    // A sequence split over several reads is still one key.
    for (const std::string& first : std::vector<std::string>{"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1b[1;5"}) {
        std::vector<std::string> out;
        decoder.Feed(first, out);
        EXPECT_TRUE(out.empty()) << first.size();
        EXPECT_TRUE(decoder.Pending());
        decoder.Feed(std::string("\x1b[1;5D").substr(first.size()), out);
        EXPECT_EQ(Printable(out), Printable({key::CtrlLeft}));
        EXPECT_FALSE(decoder.Pending());
    }
    // Esc followed by an ordinary key at once is Alt with that key; Esc alone
    // comes out only when the delay has passed.
    std::vector<std::string> out;
    decoder.Feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    decoder.Flush(out);
    decoder.Feed("j", out);
    EXPECT_EQ(Printable(out), Printable({key::Esc, "j"}));
}

TEST(TerminalKeys, SingleByteLocaleTakesItsOwnCharacters) {
    KeyDecoder::Options options;
    options.utf8 = false;
    options.high[0xE9 - 0x80] = U'\u00E9';  // Latin-1 é
    KeyDecoder decoder({}, options);
    EXPECT_EQ(Printable(Decode(decoder, "\xe9\xea" "a")), Printable({"\x82", "a"}));
}

TEST(TerminalKeys, ValidKeys) {
    EXPECT_TRUE(IsValidKey("a"));
    EXPECT_TRUE(IsValidKey(key::CtrlLeft));
    EXPECT_TRUE(IsValidKey(Scan(30)));
    EXPECT_FALSE(IsValidKey(""));
    EXPECT_FALSE(IsValidKey(std::string(1, '\0')));
    EXPECT_FALSE(IsValidKey(Scan(0)));
    EXPECT_FALSE(IsValidKey(Scan(255)));
    EXPECT_FALSE(IsValidKey("ab"));
}

// Random bytes, weighted towards the bytes sequences are made of, fed in
// random pieces with random pauses: only valid keys may come out, and the
// decoder always comes to rest.
TEST(TerminalKeys, RandomBytesGiveOnlyValidKeys) {
    static constexpr std::string_view kFavoured = "\x1b\x1b\x1b[[[OOO;;;~~$^@0123456789ABCDHFPQRSZabcdu\r\t\x7f\xc3\xe2\x82\xa9";
    std::vector<std::vector<KeyBinding>> tables = {{}};
    for (const char* type : {"xterm", "rxvt", "linux"}) {
        if (auto t = TableOf(type)) tables.push_back(std::move(*t));
    }
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::mt19937 rng(static_cast<unsigned>(1234 + t));
        KeyDecoder decoder(tables[t], {});
        std::vector<std::string> out;
        std::size_t produced = 0;
        for (int round = 0; round < 20000; ++round) {
            std::string bytes;
            const int length = static_cast<int>(rng() % 12) + 1;
            for (int i = 0; i < length; ++i) {
                bytes += (rng() % 3 == 0) ? static_cast<char>(rng() % 256) : kFavoured[rng() % kFavoured.size()];
            }
            decoder.Feed(bytes, out);
            if (rng() % 4 == 0) decoder.Flush(out);
            for (const auto& k : out) ASSERT_TRUE(IsValidKey(k)) << Printable({k}) << " from " << Printable({bytes});
            produced += out.size();
            out.clear();
        }
        decoder.Flush(out);
        EXPECT_FALSE(decoder.Pending());
        EXPECT_GT(produced, 10000u);
    }
}

// ---------------------------------------------------------------- without terminfo, and ESCDELAY

// rxvt and the Linux console with no terminfo entry at all (TERM unknown,
// or a database without them): the built-in parser alone knows their keys.
TEST(TerminalKeys, RxvtAndLinuxConsoleSequencesWithoutTerminfo) {
    const std::vector<Case> cases = {
        // rxvt: Home and End as 7 and 8, Shift as $, Ctrl as ^, Ctrl+Shift as @,
        // Shift+arrows in small letters after [, Ctrl+arrows after O.
        {"\x1b[7~", K({key::Home})},
        {"\x1b[8~", K({key::End})},
        {"\x1b[2$", K({key::Ins})},
        {"\x1b[3$", K({key::Del})},
        {"\x1b[5$", K({key::PgUp})},
        {"\x1b[6$", K({key::PgDn})},
        {"\x1b[7$", K({key::Home})},
        {"\x1b[8$", K({key::End})},
        {"\x1b[2^", K({Scan(146)})},
        {"\x1b[3^", K({Scan(147)})},
        {"\x1b[7^", K({Scan(119)})},
        {"\x1b[8^", K({Scan(117)})},
        {"\x1b[6^", K({Scan(118)})},
        {"\x1b[3@", K({Scan(147)})},
        {"\x1b[11$", K({Scan(84)})},
        {"\x1b[a", K({key::Up})},
        {"\x1b[b", K({key::Down})},
        {"\x1b[c", K({key::Right})},
        {"\x1bOa", K({Scan(141)})},
        {"\x1bOb", K({Scan(145)})},
        {"\x1bOc", K({Scan(116)})},
        // rxvt's F1..F4 as 11..14 with ~
        {"\x1b[12~", K({Scan(60)})},
        {"\x1b[13~", K({Scan(61)})},
        {"\x1b[14~", K({Scan(62)})},
        // the Linux console: F1..F5 as [[A..[[E, the keypad 5 as [G (nothing)
        {"\x1b[[B", K({Scan(60)})},
        {"\x1b[[C", K({Scan(61)})},
        {"\x1b[[D", K({Scan(62)})},
        {"\x1b[G", K({})},
        {"\x1b[[Ax", K({key::F1, "x"})},
        {"\x1b[18~", K({Scan(65)})},
        {"\x1b[19~", K({Scan(66)})},
        {"\x1b[20~", K({Scan(67)})},
    };
    KeyDecoder decoder;
    for (const Case& c : cases) {
        EXPECT_EQ(Printable(Decode(decoder, c.bytes)), Printable(c.keys)) << Printable({c.bytes});
        EXPECT_FALSE(decoder.Pending());
    }
}

// ESCDELAY, as curses programs read it: milliseconds from 1 to 1000;
// anything else leaves the 40 ms default.
TEST(TerminalKeys, EscDelayComesFromEscdelay) {
    const char* saved = std::getenv("ESCDELAY");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        const char* value;  // null: unset
        int ms;
    } cases[] = {
        {nullptr, 40}, {"", 40}, {"250", 250}, {"1", 1}, {"1000", 1000}, {"0", 40},
        {"1001", 40},  {"-5", 40}, {"25ms", 40}, {"abc", 40}, {"99999999999999999999", 40},
    };
    for (const auto& c : cases) {
        if (c.value) {
            setenv("ESCDELAY", c.value, 1);
        } else {
            unsetenv("ESCDELAY");
        }
        EXPECT_EQ(EscDelayMs(), c.ms) << (c.value ? c.value : "unset");
    }
    if (before) {
        setenv("ESCDELAY", before->c_str(), 1);
    } else {
        unsetenv("ESCDELAY");
    }
}

}  // namespace
}  // namespace lj::term
