// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The terminal's key decoder: byte sequences of several terminal types to
// PC keys, and random bytes that must never give anything but valid keys.

// Before term.h: its capability macros (tone, lines ...) would spoil these.
#include "support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backends/realtime/key_decoder.h"
#include "backends/terminal/terminal_keys.h"
#include "console/keys.h"

namespace lj::term {
namespace {

using namespace realtime;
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
    // cursor and editing keys in normal and application mode (the BIOS's
    // scan codes written out once, so that the key table is checked too)
    {"\x1b[A", K({Scan(72)})},
    {"\x1b[B", K({Scan(80)})},
    {"\x1b[C", K({Scan(77)})},
    {"\x1b[D", K({Scan(75)})},
    {"\x1b[H", K({Scan(71)})},
    {"\x1b[F", K({Scan(79)})},
    {"\x1b[1~", K({key::Home})},
    {"\x1b[4~", K({key::End})},
    {"\x1b[2~", K({Scan(82)})},
    {"\x1b[3~", K({Scan(83)})},
    {"\x1b[5~", K({Scan(73)})},
    {"\x1b[6~", K({Scan(81)})},
    // function keys, VT and xterm forms, and the Linux console's
    {"\x1bOP", K({Scan(59)})},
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
    {"\x1b"
     "a",
     K({Scan(30)})},
    {"\x1bQ", K({Scan(16)})},
    {"\x1bm", K({Scan(50)})},
    {"\x1b"
     "1",
     K({Scan(120)})},
    {"\x1b"
     "0",
     K({Scan(129)})},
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
    {"\xc3\xa9", K({"\x82"})},                  // é
    {"\xc3\xab\xc3\xbc", K({"\x89", "\x81"})},  // ë ü
    {"\xe2\x82\xac", K({})},                    // € has no code
    {"\xe2\x86\x90", K({})},                    // ← is code 27 and must not act as Esc
    {"\xe2\x99\xaa", K({})},                    // ♪ is code 13 and must not act as Enter
    {"\xe2\x96\x91", K({"\xb0"})},              // ░
    {"\xc3", K({})},                            // cut off
    {"\x80\xbf", K({})},                        // stray continuation bytes
    {"\xc0\xaf", K({})},                        // overlong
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
    {"rxvt",
     {{"\x1bOD", K({key::CtrlLeft})}, {"\x1b[7~", K({key::Home})}, {"\x1b[8~", K({key::End})}, {"\x1b[3$", K({key::Del})}}},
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
    EXPECT_EQ(Printable(Decode(decoder,
                               "\xe9\xea"
                               "a")),
              Printable({"\x82", "a"}));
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
        {nullptr, 40},
        {"", 40},
        {"250", 250},
        {"1", 1},
        {"1000", 1000},
        {"0", 40},
        {"1001", 40},
        {"-5", 40},
        {"25ms", 40},
        {"abc", 40},
        {"99999999999999999999", 40},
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

// ---------------------------------------------------------------- hostile input
//
// What a terminal, a paste or a held key can send: Esc runs, reports and
// strings that are no keys, sequences of any length.

// Every report and string is dropped whole, whether it comes in one read or
// byte by byte; what follows it is a key again.
TEST(TerminalKeysHostile, ReportsAndStringsAreNeverKeys) {
    const std::string longCsi = "\x1b[" + [] {
        std::string p;
        for (int i = 0; i < 100; ++i) p += "1;";
        return p;
    }() + "5A";
    const std::vector<Case> cases = {
        {"\x1b[M 9!x", K({"x"})},           // X10 mouse: button, column, row are no keys
        {"\x1b[M\xff\x80\x90x", K({"x"})},  // far columns and rows
        {"\x1b[M\x1b\x1b\x1bx", K({"x"})},  // payload bytes that look like Esc
        {"\x1b[<0;12;5Mx", K({"x"})},       // SGR mouse, press and release
        {"\x1b[<0;12;5mx", K({"x"})},
        {"\x1b[32;12;5Mx", K({"x"})},                   // urxvt mouse
        {"\x1b[Ix\x1b[Oy", K({"x", "y"})},              // focus in and out
        {"\x1b]11;rgb:0000/0000/0000\x07x", K({"x"})},  // OSC ended by BEL
        {"\x1b]0;9 title\x1b\\x", K({"x"})},            // ... and by ST
        {"\x1bP1$r0m\x1b\\x", K({"x"})},                // DCS
        {"\x1b_Gi=1;OK\x1b\\x", K({"x"})},              // APC
        {"\x1b^hello\x1b\\x", K({"x"})},                // PM
        {"\x1b]\xc3\xa9\x7f\r\t\x07x", K({"x"})},       // characters and spacing controls inside
        {"\x1b]abc\x03", K({"\x03"})},                  // Ctrl+C breaks off a string and still counts
        {"\x1b]abc\x1b[A", K({key::Up})},               // so does a new sequence
        {"\x1b[24;80Rx", K({"x"})},                     // cursor position report
        {"\x1b[1;40Rx", K({"x"})},                      // ... in row 1: no F3 with a modifier of 40
        {"\x1b[?62;22cx", K({"x"})},                    // device attributes
        {"\x1b[>41;330;0cx", K({"x"})},
        {"\x1b[?2004;1$yx", K({"x"})},  // mode report
        {longCsi + "x", K({"x"})},      // too long to keep, still consumed whole
        {"\x1bO12345678901234567Px", K({"x"})},
        {"\x1b]" + std::string(4000, '9') + "\x07x", K({"x"})},
    };
    for (const bool byteByByte : {false, true}) {
        KeyDecoder decoder(TableOf("xterm").value_or(std::vector<KeyBinding>{}), {});
        for (const Case& c : cases) {
            std::vector<std::string> out;
            if (byteByByte) {
                for (const char b : c.bytes) decoder.Feed(std::string(1, b), out);
            } else {
                decoder.Feed(c.bytes, out);
            }
            decoder.Flush(out);
            EXPECT_EQ(Printable(out), Printable(c.keys)) << Printable({c.bytes}) << (byteByByte ? " byte by byte" : "");
            EXPECT_FALSE(decoder.Pending());
        }
    }
}

// A report of a mode's state (the answer to DECRQM) is no key either, but
// its mode and state are kept for the backend, however the bytes come.
TEST(TerminalKeysHostile, ModeReportsAreKeptAndNeverTyped) {
    const std::string bytes = "a\x1b[?2026;2$yb\x1b[?2004;0$y\x1b[?1;2;3$yc\x1b[?;$yd";
    for (const bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "byte by byte" : "at once");
        KeyDecoder decoder(TableOf("xterm").value_or(std::vector<KeyBinding>{}), {});
        std::vector<std::string> out;
        if (byteByByte) {
            for (const char b : bytes) decoder.Feed(std::string(1, b), out);
        } else {
            decoder.Feed(bytes, out);
        }
        EXPECT_EQ(Printable(out), Printable({"a", "b", "c", "d"}));
        // Three numbers, or none, make no report.
        EXPECT_EQ(decoder.TakeModeReports(), (std::vector<ModeReport>{{2026, 2}, {2004, 0}}));
        EXPECT_TRUE(decoder.TakeModeReports().empty());
    }
}

// A character whose bytes a read cuts in two is completed by the next read,
// wherever the cut falls.
TEST(TerminalKeys, ACharacterCutBetweenTwoReadsIsCompletedByTheNext) {
    const struct {
        std::string bytes;
        std::string key;
    } cases[] = {{"\xc3\xa9", "\x82"}, {"\xe2\x82\xa7", "\x9e"}};  // é, ₧
    for (const auto& c : cases) {
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            KeyDecoder decoder;
            std::vector<std::string> out;
            decoder.Feed("a" + c.bytes.substr(0, cut), out);
            EXPECT_EQ(Printable(out), Printable({"a"}));
            EXPECT_TRUE(decoder.Pending());
            decoder.Feed(c.bytes.substr(cut) + "b", out);
            EXPECT_EQ(Printable(out), Printable({"a", c.key, "b"}));
            EXPECT_FALSE(decoder.Pending());
        }
    }
}

// A string introducer alone is still Alt with its key; a string cut off by
// the pause of the Esc delay ends there, and the keys after it count.
TEST(TerminalKeysHostile, StringsEndAtAPauseAndTheirIntroducersAloneAreKeys) {
    KeyDecoder decoder;
    EXPECT_EQ(Printable(Decode(decoder, "\x1b]")), Printable({Scan(27)}));
    EXPECT_EQ(Printable(Decode(decoder, "\x1bP")), Printable({Scan(25)}));
    EXPECT_EQ(Printable(Decode(decoder, "\x1b_")), Printable({}));
    std::vector<std::string> out;
    decoder.Feed("\x1b]0;no end", out);
    EXPECT_TRUE(decoder.Pending());
    decoder.Flush(out);
    decoder.Feed("9", out);
    EXPECT_EQ(Printable(out), Printable({"9"}));
    // A mouse report cut off by the pause takes nothing after it.
    out.clear();
    decoder.Feed("\x1b[M ", out);
    decoder.Flush(out);
    decoder.Feed("9", out);
    EXPECT_EQ(Printable(out), Printable({"9"}));
}

// A string or sequence of any length (a clipboard's contents in an OSC 52
// reply, say) is dropped whole: none of its bytes is typed, however many
// reads it comes in. It ends with its terminator, a new Esc or the pause of
// the Esc delay, and the keys after it count.
TEST(TerminalKeysHostile, LongStringsAreDroppedToTheirEnd) {
    const std::string nines(20000, '9');
    struct Start {
        const char* name;
        std::string bytes;
        std::string terminator;
    };
    const Start starts[] = {
        {"CSI", "\x1b[", "m"},      {"SS3", "\x1bO", "P"},      {"OSC", "\x1b]52;c;", "\x07"},
        {"DCS", "\x1bP", "\x1b\\"}, {"APC", "\x1b_", "\x1b\\"},
    };
    for (const Start& start : starts) {
        for (const std::size_t length : {4095u, 4096u, 4097u, 4200u, 20000u}) {
            SCOPED_TRACE(std::string(start.name) + " of " + std::to_string(length));
            const std::string body = start.bytes + nines.substr(0, length);
            for (const std::size_t piece : {std::size_t{1}, std::size_t{1000}, body.size()}) {
                KeyDecoder decoder;
                std::vector<std::string> out;
                const auto feed = [&](const std::string& bytes) {
                    for (std::size_t at = 0; at < bytes.size(); at += piece)
                        decoder.Feed(std::string_view(bytes).substr(at, piece), out);
                };
                feed(body + start.terminator + "x");
                EXPECT_EQ(Printable(out), Printable({"x"})) << "ended by its terminator, in reads of " << piece;
                out.clear();
                feed(body + "\x1b[A");
                EXPECT_EQ(Printable(out), Printable({key::Up})) << "ended by a new sequence, in reads of " << piece;
                out.clear();
                feed(body);
                EXPECT_TRUE(decoder.Pending());
                decoder.Flush(out);
                feed("x");
                EXPECT_EQ(Printable(out), Printable({"x"})) << "ended by the pause, in reads of " << piece;
            }
        }
    }
}

// Each Esc byte is one Esc key unless it begins a sequence or is the one
// Alt prefix of the sequence right after it; a second Esc settles the
// first at once, so a held Esc acts while it is held.
TEST(TerminalKeysHostile, EveryEscIsAKeyAndASecondEscSettlesTheFirst) {
    const std::vector<Case> cases = {
        {"\x1b\x1b\x1b[A", K({key::Esc, Scan(152)})},
        {"\x1b\x1b\x1b\x1b[A", K({key::Esc, key::Esc, Scan(152)})},
        {"\x1b\x1b\x1b\x1b", K({key::Esc, key::Esc, key::Esc, key::Esc})},
        {"\x1b\x1b\x1bx", K({key::Esc, key::Esc, Scan(45)})},
        {"\x1b\x1b]0;t\x07", K({key::Esc})},     // a string is no Alt key
        {"\x1b\x1b[M !!x", K({key::Esc, "x"})},  // nor is a mouse report
        {"\x1b\x1b[200~", K({})},                // an unknown sequence with Alt: nothing
    };
    KeyDecoder decoder(TableOf("xterm").value_or(std::vector<KeyBinding>{}), {});
    for (const Case& c : cases) EXPECT_EQ(Printable(Decode(decoder, c.bytes)), Printable(c.keys)) << Printable({c.bytes});

    std::vector<std::string> out;
    decoder.Feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    decoder.Feed("\x1b", out);  // a key repeating faster than the Esc delay
    EXPECT_EQ(Printable(out), Printable({key::Esc}));
    decoder.Feed("\x1b", out);
    EXPECT_EQ(out.size(), 2u);
    decoder.Flush(out);
    EXPECT_EQ(out.size(), 3u);

    // A paste of Esc bytes: one key each, the last once the delay has
    // passed. No recursion, no work per byte that grows with the run.
    for (const bool byteByByte : {false, true}) {
        constexpr std::size_t kRun = 100'000;
        out.clear();
        if (byteByByte) {
            for (std::size_t i = 0; i < kRun; ++i) decoder.Feed("\x1b", out);
        } else {
            decoder.Feed(std::string(kRun, '\x1b'), out);
        }
        EXPECT_EQ(out.size(), kRun - 1);
        decoder.Flush(out);
        ASSERT_EQ(out.size(), kRun);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](const std::string& k) { return k == key::Esc; }));
    }
}

// Whatever arrives, what waits for more bytes stays small: a flood that
// never finishes a sequence costs no memory.
TEST(TerminalKeysHostile, PendingBytesAreBounded) {
    KeyDecoder decoder(TableOf("xterm").value_or(std::vector<KeyBinding>{}), {});
    std::vector<std::string> out;
    for (const std::string& start : {std::string("\x1b["), std::string("\x1b]"), std::string("\x1bP")}) {
        decoder.Feed(start, out);
        for (int i = 0; i < 10'000; ++i) decoder.Feed("1;", out);
        decoder.Feed("A", out);
        decoder.Flush(out);
    }
    // Past the bounds nothing is kept, and the rest of the flood is keys.
    for (const auto& k : out) EXPECT_TRUE(k == "1" || k == ";" || k == "A") << Printable({k});
    EXPECT_FALSE(decoder.Pending());
}

}  // namespace
}  // namespace lj::term
