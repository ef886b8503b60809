// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real binary's command line as a user meets it: refused in getopt's
// words, in the language gettext chooses from the environment, with every
// piece of outside text shown safely and cut, and --help and --version
// that fail when their answer cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/safe_text.h"
#include "e2e_piped.h"
#include "pty_session.h"
#include "support.h"

namespace lj {
namespace {

const std::string kEnglish = "LANG=C";
const std::string kDutch = "LANG=nl_NL.UTF-8";

// The lines a refused command line ends with.
const std::string kTryEnglish = "Try 'letterjagt --help' for more information.\n";
const std::string kTryDutch = "Typ 'letterjagt --help' voor meer informatie.\n";

TEST(E2eCommandLine, ARefusalIsWordedAsGetoptWordsItInTheUsersLanguage) {
    const struct {
        std::vector<std::string> args;
        std::string english;  // the first line on standard error
        std::string dutch;
    } cases[] = {
        {{"--v"},
         "option '--v' is ambiguous; possibilities: '--version' '--volume'",
         "optie '--v' is niet eenduidig; mogelijkheden zijn: '--version' '--volume'"},
        {{"--m=1"},
         "option '--m=1' is ambiguous; possibilities: '--mono' '--mute'",
         "optie '--m=1' is niet eenduidig; mogelijkheden zijn: '--mono' '--mute'"},
        // --woorden and --words mean the same: only set against --window.
        {{"--w", "lijst.txt"},
         "option '--w' is ambiguous; possibilities: '--window' '--woorden' '--words'",
         "optie '--w' is niet eenduidig; mogelijkheden zijn: '--window' '--woorden' '--words'"},
        {{"--mono=1"}, "option '--mono' doesn't allow an argument", "optie '--mono' staat geen argument toe"},
        {{"--geen=ja"},
         "option '--geen-knipperen' doesn't allow an argument",
         "optie '--geen-knipperen' staat geen argument toe"},
        {{"--volume"}, "option '--volume' requires an argument", "optie '--volume' vereist een argument"},
        {{"--mute", "--wo"}, "option '--woorden' requires an argument", "optie '--woorden' vereist een argument"},
        {{"--frob=1"}, "unrecognized option '--frob=1'", "onbekende optie '--frob=1'"},
        {{"-x"}, "invalid option -- 'x'", "ongeldige optie -- 'x'"},
        // Options end at the first word that is none.
        {{"--mono", "los"}, "extra operand 'los'", "overtollig argument: 'los'"},
        {{"foo", "--help"}, "extra operand 'foo'", "overtollig argument: 'foo'"},
        {{"--", "--help"}, "extra operand '--help'", "overtollig argument: '--help'"},
        // Values the options cannot use.
        {{"--volume=101"},
         "--volume takes a number from 0 to 100, not '101'",
         "--volume vraagt een getal van 0 tot 100, niet '101'"},
        {{"--vol", ""}, "--volume takes a number from 0 to 100, not ''", "--volume vraagt een getal van 0 tot 100, niet ''"},
        {{"--woorden="}, "--woorden takes the name of a file of words", "--woorden vraagt de naam van een bestand met woorden"},
        {{"--words", "-"},
         "--words takes the name of a file of words ('-', standard input, is the keyboard)",
         "--words vraagt de naam van een bestand met woorden ('-', standaardinvoer, is het toetsenbord)"},
        {{"--check"},
         "--check checks a file of words: give it with --woorden FILE",
         "--check kijkt een bestand met woorden na: geef het op met --woorden BESTAND"},
    };
    for (const auto& c : cases) {
        for (const bool dutch : {false, true}) {
            SCOPED_TRACE(c.args.front() + (dutch ? " in Dutch" : " in English"));
            const test::Piped run = test::RunPiped(c.args, {dutch ? kDutch : kEnglish});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "letterjagt: " + (dutch ? c.dutch : c.english) + "\n" + (dutch ? kTryDutch : kTryEnglish));
        }
    }
}

TEST(E2eCommandLine, HelpAndVersionAnswerOnStandardOutputOrFail) {
    const struct {
        std::vector<std::string> args;
        std::string env;
        std::string starts;  // standard output
        std::string has;
    } cases[] = {
        {{"--help"}, kEnglish, "Usage: letterjagt [OPTION]...\n", "\n  -h, --help   show this help and end\n"},
        {{"-h"}, kEnglish, "Usage: letterjagt [OPTION]...\n", "\n  --woorden FILE, --words FILE\n"},
        {{"--he"}, kDutch, "Gebruik: letterjagt [OPTIE]...\n", "\n  -h, --help   deze hulp tonen en stoppen\n"},
        {{"--mono", "-h"}, kDutch, "Gebruik: letterjagt [OPTIE]...\n", "\n  --woorden BESTAND, --words BESTAND\n"},
        {{"--version"}, kEnglish, "letterjagt ", ""},
        {{"--vers"}, kDutch, "letterjagt ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " " + c.env);
        const test::Piped run = test::RunPiped(c.args, {c.env});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with(c.starts)) << run.out;
        EXPECT_NE(run.out.find(c.has), std::string::npos) << run.out;
        // Lines of 80 characters at most (the bytes that begin one).
        for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = run.out.substr(start, end - start);
            EXPECT_LE(std::count_if(line.begin(), line.end(), [](char b) { return (b & 0xC0) != 0x80; }), 80) << line;
        }
        // An answer that cannot be written is an error, and says so.
        const test::Piped full = test::RunPiped(c.args, {c.env}, "/dev/full");
        EXPECT_EQ(full.status, 2);
        EXPECT_TRUE(full.err.starts_with(c.env == kDutch ? "letterjagt: fout bij schrijven: " : "letterjagt: write error: "))
            << full.err;
        EXPECT_EQ(full.err.find('\n'), full.err.size() - 1) << full.err;
    }
}

// LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as gettext weighs them: Dutch
// under a Dutch locale, English otherwise (and in the C locale whatever
// LANGUAGE says).
TEST(E2eCommandLine, TheLanguageIsChosenAsGettextChoosesIt) {
    const struct {
        std::vector<std::string> env;
        bool dutch;
    } cases[] = {
        {{}, false},
        {{"LANG=C"}, false},
        {{"LANG=nl_NL.UTF-8"}, true},
        {{"LANG=nl_BE.UTF-8"}, true},
        {{"LANG=nl_NL.UTF-8", "LC_ALL=C"}, false},
        {{"LANG=C", "LC_MESSAGES=nl_NL.UTF-8"}, true},
        {{"LANG=C", "LC_ALL=nl_NL.UTF-8"}, true},
        {{"LANG=en_US.UTF-8", "LANGUAGE=nl"}, true},
        {{"LANG=nl_NL.UTF-8", "LANGUAGE=en"}, false},
        {{"LANG=C", "LANGUAGE=nl"}, false},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& e : c.env) trace += e + " ";
        SCOPED_TRACE(trace);
        const test::Piped run = test::RunPiped({"--frob"}, c.env);
        EXPECT_EQ(run.err, c.dutch ? "letterjagt: onbekende optie '--frob'\n" + kTryDutch
                                   : "letterjagt: unrecognized option '--frob'\n" + kTryEnglish);
    }
}

// A word file's problems, its check and the program's own lines, in both
// languages.
TEST(E2eCommandLine, AWordFileIsToldOfInTheUsersLanguage) {
    const test::TempDir dir("e2e_command_line");
    const std::string good = dir.Write("goed.txt", "kerstboom\nvijfhonderd\n");
    const std::string one = dir.Write("een.txt", "kerstboom\n");
    const std::string bad = dir.Write("fout.txt", "kerstboom\nkat\nvolley-bal\nbijl\n");
    const std::string empty = dir.Write("leeg.txt", "# niets\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } english[] =
        {
            {{"--woorden", good, "--check"}, 0, good + ": 2 words\n", ""},
            {{"--woorden", one, "--check"}, 0, one + ": 1 word\n", ""},
            {{"--woorden", bad, "--check"},
             2,
             "",
             bad + ":2: too short: \"kat\" has 3 letters; a word has 9 to 12\n" + bad +
                 ":3: not a letter: '-' in \"volley-bal\"\n" + bad +
                 ":4: too short: \"bijl\" has 3 letters (BYL); a word has 9 to 12\n" + "letterjagt: " + bad +
                 ": 3 lines cannot be words; the game did not start\n"},
            {{"--woorden", empty},
             2,
             "",
             "letterjagt: " + empty + ": no words in it (only blank lines and lines starting with #)\n"},
            {{"--woorden", dir.path.string()},
             2,
             "",
             "letterjagt: " + dir.path.string() + ": is a directory, not a file of words\n"},
            {{"--woorden", good},
             2,
             "",
             "letterjagt: standard input and output must be a terminal (the game is played in one)\n"},
        },
      dutch[] = {
          {{"--woorden", good, "--check"}, 0, good + ": 2 woorden\n", ""},
          {{"--woorden", one, "--check"}, 0, one + ": 1 woord\n", ""},
          {{"--woorden", bad, "--check"},
           2,
           "",
           bad + ":2: te kort: \"kat\" heeft 3 letters; een woord heeft er 9 tot 12\n" + bad +
               ":3: geen letter: '-' in \"volley-bal\"\n" + bad +
               ":4: te kort: \"bijl\" heeft 3 letters (BYL); een woord heeft er 9 tot 12\n" + "letterjagt: " + bad +
               ": 3 regels kunnen geen woord zijn; het spel is niet begonnen\n"},
          {{"--woorden", empty},
           2,
           "",
           "letterjagt: " + empty + ": er staan geen woorden in (alleen lege regels en regels die met # beginnen)\n"},
          {{"--woorden", dir.path.string()},
           2,
           "",
           "letterjagt: " + dir.path.string() + ": is een map, geen bestand met woorden\n"},
          {{"--woorden", good},
           2,
           "",
           "letterjagt: standaardinvoer en -uitvoer moeten een terminal zijn (het spel wordt daarin gespeeld)\n"},
      };
    for (const bool inDutch : {false, true}) {
        for (const auto& c : inDutch ? dutch : english) {
            SCOPED_TRACE(c.args.at(1) + (inDutch ? " in Dutch" : " in English"));
            const test::Piped run = test::RunPiped(c.args, {inDutch ? kDutch : kEnglish});
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.out, c.out);
            EXPECT_EQ(run.err, c.err);
        }
    }
}

// Whatever comes from outside is shown by the rule of the word files, in
// every message: controls as \xNN, and cut to what a person reads.
TEST(E2eCommandLine, OutsideTextIsShownSafelyAndCut) {
    const std::string longValue(100'000, '7');
    const struct {
        std::vector<std::string> args;
        std::string shown;  // in the message
    } cases[] = {
        {{"--volume", "\x1b[2J"}, "not '\\x1B[2J'"},
        {{"--volume=\xc2\x9b"
          "31m"},
         "not '\\u009B31m'"},
        {{"--frob\x1b]0;title\x07"}, "'--frob\\x1B]0;title\\x07'"},
        {{"--v\x1b[2J=1"}, "'--v\\x1B[2J=1'"},
        {{"-\x1b"}, "-- '\\x1B'"},
        {{"-\xff"}, "-- '\\xFF'"},
        {{"\xe2\x80\xae"
          "evil"},
         "'\\u202Eevil'"},
        {{"--volume", longValue}, "not '" + std::string(40, '7') + "...'"},
        {{"--woorden", "/nergens/\x1b[31mrood.txt"}, "/nergens/\\x1B[31mrood.txt: No such file or directory"},
        {{"--woorden", "/" + longValue}, "/" + std::string(159, '7') + "...: File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ShownSafely(c.args.front()));
        const test::Piped run = test::RunPiped(c.args, {kEnglish});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
        EXPECT_TRUE(test::SafeOnATerminal(run.err));
        EXPECT_LT(run.err.size(), 300u);
    }
}

// The same seen on a terminal: an escape sequence from an option or from
// the environment is text on the screen, which keeps what was there.
TEST(E2eCommandLine, AnEscapeSequenceFromOutsideNeverActsOnTheTerminal) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string line;  // the message, on the row below the shell's
    } cases[] = {
        {{"--volume", "\x1b[2J\x1b[H"}, {}, "letterjagt: --volume takes a number from 0 to 100, not '\\x1B[2J\\x1B[H'"},
        // ncurses keeps the screen it began to make for a terminal type it
        // does not know: not a leak of the program's, which ends at once.
        {{}, {"TERM=\x1b[2J\x1b[H", "ASAN_OPTIONS=detect_leaks=0"}, "letterjagt: unknown terminal type '\\x1B[2J\\x1B[H'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        e2e::Spawn spawn;
        spawn.args = c.args;
        spawn.env = c.env;
        spawn.stderrToTerminal = true;
        e2e::Session s(LJ_BINARY, spawn, "$ letterjagt ...\r\n");
        const int status = s.Exit();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(s.screen.Text(0).find("$ letterjagt ..."), 0u) << s.screen.Text(0);
        EXPECT_EQ(s.screen.Text(1).find(c.line), 0u) << s.screen.Text(1);
        EXPECT_EQ(s.output.find('\x1b'), std::string::npos);
    }
}

}  // namespace
}  // namespace lj
