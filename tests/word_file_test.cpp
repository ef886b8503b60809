// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's own word file: each line made into a word or refused with
// its reason, and the file as a whole (word_file_read_test: the files that
// cannot be read).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/safe_text.h"
#include "game/word_file.h"
#include "support.h"

namespace lj {
namespace {

TEST(WordFileTest, EachLineBecomesAWordOrIsRefusedWithItsReason) {
    struct Case {
        std::string bytes;   // the whole file
        std::string word;    // the word it gives, or
        std::string reason;  // the message for line 1
    };
    const std::vector<Case> cases = {
        // Case, and the blanks around a word.
        {"kerstboom\n", "KERSTBOOM", ""},
        {"KerstBoom\n", "KERSTBOOM", ""},
        {" \tkerstboom \t\n", "KERSTBOOM", ""},
        {"kerstboom", "KERSTBOOM", ""},  // no line end after the last line
        // The Dutch ij in all its forms, and a Y that stands for itself.
        {"vijfhonderd\n", "VYFHONDERD", ""},
        {"VIJFHONDERD\n", "VYFHONDERD", ""},
        {"Ijsbeerkoud\n", "YSBEERKOUD", ""},
        {"vIjfhonderd\n", "VYFHONDERD", ""},
        {"viJfhonderd\n", "VYFHONDERD", ""},
        {"v\xC4\xB3"
         "fhonderd\n",
         "VYFHONDERD", ""},                       // U+0133
        {"\xC4\xB2zerdraad\n", "YZERDRAAD", ""},  // U+0132
        {"vijfentwintig\n", "VYFENTWINTIG", ""},  // 13 characters, 12 letters
        {"nylonkous\n", "NYLONKOUS", ""},
        // Accents go, composed or as marks of their own.
        {"co\xC3\xB6rdinatie\n", "COORDINATIE", ""},
        {"pati\xC3\xABnten\n", "PATIENTEN", ""},
        {"patie\xCC\x88nten\n", "PATIENTEN", ""},
        // Any mark of the combining block, after any letter, also more than one.
        {"premie\xCC\x80refilm\n", "PREMIEREFILM", ""},      // U+0300 grave
        {"cafe\xCC\x81tariaan\n", "CAFETARIAAN", ""},        // U+0301 acute
        {"cre\xCC\x82pebakker\n", "CREPEBAKKER", ""},        // U+0302 circumflex
        {"sen\xCC\x83oritas\n", "SENORITAS", ""},            // U+0303 tilde
        {"garc\xCC\xA7onhuis\n", "GARCONHUIS", ""},          // U+0327 cedilla
        {"a\xCC\x8A\xCC\x81lborgbrug\n", "ALBORGBRUG", ""},  // U+030A ring, then an acute
        {"kerstboom\xCD\xAF\n", "KERSTBOOM", ""},            // U+036F, the block's last
        {"\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3\xA4\xC3\xA5\xC3\xA7\xC3\xA8\xC3\xA9\xC3\xAA\n", "AAAAAACEEE", ""},
        {"\xC3\xAB\xC3\xAC\xC3\xAD\xC3\xAE\xC3\xAF\xC3\xB1\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB5\n", "EIIIINOOOO", ""},
        {"\xC3\xB6\xC3\xB8\xC3\xB9\xC3\xBA\xC3\xBB\xC3\xBC\xC3\xBD\xC3\xBF\xC3\x89\xC3\x9C\n", "OOUUUUYYEU", ""},
        {"\xC5\xA0\xC5\xBE\xC4\x8D\xC5\x82\xC4\x9F\xC5\x91\xC4\x99\xC5\x99\xC5\x9B\xC4\x8F\n", "SZCLGOERSD", ""},
        // Letters that are spelt out without their marks.
        {"Stra\xC3\x9F"
         "enbahn\n",
         "STRASSENBAHN", ""},
        {"c\xC3\xA6sarsalade\n", "CAESARSALADE", ""},
        {"man\xC5\x93uvreren\n", "MANOEUVREREN", ""},
        // Line ends and the byte-order mark.
        {"kerstboom\r\n", "KERSTBOOM", ""},
        {"\xEF\xBB\xBFkerstboom\r\n", "KERSTBOOM", ""},
        // Lengths: the letters are counted after the ij became Y.
        {"kerstbal\n", "", "w.txt:1: too short: \"kerstbal\" has 8 letters; a word has 9 to 12"},
        {"kerstboompjes\n", "", "w.txt:1: too long: \"kerstboompjes\" has 13 letters; a word has 9 to 12"},
        {"bijenkorf\n", "", "w.txt:1: too short: \"bijenkorf\" has 8 letters (BYENKORF); a word has 9 to 12"},
        {"encyclop\xC3\xA6"
         "die\n",
         "",
         "w.txt:1: too long: \"encyclop\xC3\xA6"
         "die\" has 13 letters (ENCYCLOPAEDIE); a word has 9 to 12"},
        {"a\n", "", "w.txt:1: too short: \"a\" has 1 letter; a word has 9 to 12"},
        {std::string(60, 'k') + "\n", "",
         "w.txt:1: too long: \"" + std::string(40, 'k') + "...\" has 60 letters; a word has 9 to 12"},
        // Characters that are not letters, shown as themselves when printable.
        {"kerstboom2\n", "", "w.txt:1: not a letter: '2' in \"kerstboom2\""},
        {"volley-bal\n", "", "w.txt:1: not a letter: '-' in \"volley-bal\""},
        {"kerst boom\n", "", "w.txt:1: a blank inside the word: \"kerst boom\""},
        {"kerstboom # de boom\n", "", "w.txt:1: a blank inside the word: \"kerstboom # de boom\""},
        {"kerst\tboom\n", "", "w.txt:1: a blank inside the word: \"kerst\\x09boom\""},
        {"KERSTB\xD0\x9E\xD0\x9EM\n", "", "w.txt:1: not a letter A to Z: '\xD0\x9E' (U+041E) in \"KERSTB\xD0\x9E\xD0\x9EM\""},
        {"\xC2\xBFkerstboom\n", "", "w.txt:1: not a letter A to Z: '\xC2\xBF' (U+00BF) in \"\xC2\xBFkerstboom\""},
        {"\xCC\x88kerstboom\n", "", "w.txt:1: not a letter: U+0308 in \"\\u0308kerstboom\""},  // a mark without a letter
        {"\xCC\x80kerstboom\n", "", "w.txt:1: not a letter: U+0300 in \"\\u0300kerstboom\""},
        {"kerstboom\xCD\xB0\n", "", "w.txt:1: not a letter A to Z: '\xCD\xB0' (U+0370) in \"kerstboom\xCD\xB0\""},
        // Control and invisible characters never reach the terminal as themselves.
        {"kerst\x1B[2Jboom\n", "", "w.txt:1: not a letter: U+001B in \"kerst\\x1B[2Jboom\""},
        {"kerstboom\x07\n", "", "w.txt:1: not a letter: U+0007 in \"kerstboom\\x07\""},
        {"kerstboom\x7F\n", "", "w.txt:1: not a letter: U+007F in \"kerstboom\\x7F\""},
        {"kerst\xC2\x9B"
         "31mboom\n",
         "", "w.txt:1: not a letter: U+009B in \"kerst\\u009B31mboom\""},
        {"kerst\xC2\xA0"
         "boom\n",
         "", "w.txt:1: not a letter: U+00A0 in \"kerst\\u00A0boom\""},
        {"kerst\xE2\x80\xAE"
         "moob\n",
         "", "w.txt:1: not a letter: U+202E in \"kerst\\u202Emoob\""},
        {"kerstboom\r\r\n", "", "w.txt:1: not a letter: U+000D in \"kerstboom\\x0D\""},
        // Bytes that are not UTF-8: another encoding, overlong forms,
        // surrogates, beyond U+10FFFF, cut short.
        {"caf\xE9tariaan\n", "", "w.txt:1: invalid UTF-8: \\xE9 in \"caf\\xE9tariaan\" (is the file saved as UTF-8?)"},
        {"\xC0\xAF"
         "kerstboom\n",
         "", "w.txt:1: invalid UTF-8: \\xC0 in \"\\xC0\\xAFkerstboom\" (is the file saved as UTF-8?)"},
        {"kerst\xE0\x81\x81"
         "boom\n",
         "", "w.txt:1: invalid UTF-8: \\xE0 in \"kerst\\xE0\\x81\\x81boom\" (is the file saved as UTF-8?)"},
        {"kerst\xF0\x82\x82\xAC"
         "boom\n",
         "", "w.txt:1: invalid UTF-8: \\xF0 in \"kerst\\xF0\\x82\\x82\\xACboom\" (is the file saved as UTF-8?)"},
        {"kerst\xED\xA0\x80"
         "boom\n",
         "", "w.txt:1: invalid UTF-8: \\xED in \"kerst\\xED\\xA0\\x80boom\" (is the file saved as UTF-8?)"},
        {"kerst\xF4\x90\x80\x80"
         "boom\n",
         "", "w.txt:1: invalid UTF-8: \\xF4 in \"kerst\\xF4\\x90\\x80\\x80boom\" (is the file saved as UTF-8?)"},
        {"kerstboom\xE2\x82\n", "",
         "w.txt:1: invalid UTF-8: \\xE2\\x82 in \"kerstboom\\xE2\\x82\" (is the file saved as UTF-8?)"},
        {"kerst\x80"
         "boom\n",
         "", "w.txt:1: invalid UTF-8: \\x80 in \"kerst\\x80boom\" (is the file saved as UTF-8?)"},
        {"kerst\xFF"
         "boom\n",
         "", "w.txt:1: invalid UTF-8: \\xFF in \"kerst\\xFFboom\" (is the file saved as UTF-8?)"},
        // A mark in the middle of the file is no byte-order mark.
        {"\xEF\xBB\xBF\xEF\xBB\xBFkerstboom\n", "", "w.txt:1: not a letter: U+FEFF in \"\\uFEFFkerstboom\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ShownSafely(c.bytes));
        const WordFile file = ParseWordFile("w.txt", c.bytes);
        if (c.reason.empty()) {
            EXPECT_TRUE(file.problems.empty()) << (file.problems.empty() ? "" : file.problems[0]);
            EXPECT_EQ(file.words, std::vector<std::string>{c.word});
        } else {
            EXPECT_TRUE(file.words.empty());
            ASSERT_EQ(file.problems.size(), 1u);
            EXPECT_EQ(file.problems[0], c.reason);
            EXPECT_TRUE(test::SafeOnATerminal(file.problems[0]));
        }
        EXPECT_EQ(file.fault, "");
    }
}

TEST(WordFileTest, BlankLinesAndCommentsAreSkippedAndEveryWordCountsOnce) {
    const WordFile file = ParseWordFile("lijst.txt",
                                        "# Woorden van week 12\r\n"
                                        "\r\n"
                                        "kerstboom\r\n"
                                        "   # ingesprongen commentaar\r\n"
                                        "  \t \r\n"
                                        "vijfhonderd\r\n"
                                        "KERSTBOOM\r\n"
                                        "vĳfhonderd\r\n"
                                        "sneeuwbal\r\n");
    EXPECT_TRUE(file.problems.empty());
    EXPECT_EQ(file.fault, "");
    EXPECT_EQ(file.words, (std::vector<std::string>{"KERSTBOOM", "VYFHONDERD", "SNEEUWBAL"}));
}

// A list as long as a file may be: every word is kept once, in its first
// place, however many words there are and however alike (a word and the
// same word one letter longer are two).
TEST(WordFileTest, ALongListKeepsEachWordOnceInItsFirstPlace) {
    std::vector<std::string> distinct{"KERSTBOOM", "KERSTBOOMA", "KERSTBOOMAA"};
    for (std::size_t i = 0; distinct.size() < kWordFileMaxLines / 2; ++i) {
        std::string word = "WOORD";
        for (std::size_t x = i; word.size() < 9; x /= 26) word += static_cast<char>('A' + x % 26);
        if (word.find("IJ") == std::string::npos) distinct.push_back(word);
    }
    std::string bytes;
    for (const std::string& w : distinct) bytes += w + "\n";
    for (auto w = distinct.rbegin(); w != distinct.rend(); ++w) bytes += *w + "\n";
    const WordFile file = ParseWordFile("lijst.txt", bytes);
    EXPECT_EQ(file.badLines, 0u);
    EXPECT_EQ(file.fault, "");
    EXPECT_TRUE(file.words == distinct);
}

TEST(WordFileTest, EveryBadLineIsToldWithItsNumberAndNoWordIsKept) {
    const WordFile file = ParseWordFile("lijst.txt", "# kop\nkerstboom\nkat\n\nvolley-bal\nsneeuwbal\r\nhond\n");
    EXPECT_EQ(file.problems, (std::vector<std::string>{
                                 "lijst.txt:3: too short: \"kat\" has 3 letters; a word has 9 to 12",
                                 "lijst.txt:5: not a letter: '-' in \"volley-bal\"",
                                 "lijst.txt:7: too short: \"hond\" has 4 letters; a word has 9 to 12",
                             }));
    EXPECT_EQ(WordFileReport("lijst.txt", file),
              "lijst.txt:3: too short: \"kat\" has 3 letters; a word has 9 to 12\n"
              "lijst.txt:5: not a letter: '-' in \"volley-bal\"\n"
              "lijst.txt:7: too short: \"hond\" has 4 letters; a word has 9 to 12\n"
              "letterjagt: lijst.txt: 3 lines cannot be words; the game did not start\n");
}

TEST(WordFileTest, TwentyMessagesAndThenACountOfTheRest) {
    for (const int bad : {20, 21, 45}) {
        std::string bytes = "kerstboom\n";
        for (int i = 0; i < bad; ++i) bytes += "kat\n";
        const WordFile file = ParseWordFile("w.txt", bytes);
        ASSERT_EQ(file.badLines, static_cast<std::size_t>(bad));
        ASSERT_EQ(file.problems.size(), 20u);  // only those shown are kept
        const std::string report = WordFileReport("w.txt", file);
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < report.size();) {
            const std::size_t end = report.find('\n', start);
            lines.push_back(report.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_EQ(lines.size(), bad > 20 ? 22u : 21u) << report;
        EXPECT_EQ(lines[0], "w.txt:2: too short: \"kat\" has 3 letters; a word has 9 to 12");
        EXPECT_EQ(lines[19].substr(0, 9), "w.txt:21:");
        if (bad == 21) {
            EXPECT_EQ(lines[20], "... and 1 more line");
        }
        if (bad == 45) {
            EXPECT_EQ(lines[20], "... and 25 more lines");
        }
        EXPECT_EQ(lines.back(), "letterjagt: w.txt: " + std::to_string(bad) + " lines cannot be words; the game did not start");
    }
}

TEST(WordFileTest, OneWordIsAListAndNoWordIsNone) {
    EXPECT_EQ(ParseWordFile("w.txt", "sneeuwbal").words, std::vector<std::string>{"SNEEUWBAL"});
    EXPECT_EQ(ParseWordFile("w.txt", "sneeuwbal\nSneeuwbal\n").words, std::vector<std::string>{"SNEEUWBAL"});
    for (const std::string bytes : {"", "\xEF\xBB\xBF", "\n\n", "# alleen commentaar\r\n\r\n"}) {
        const WordFile file = ParseWordFile("w.txt", bytes);
        EXPECT_TRUE(file.words.empty());
        EXPECT_EQ(file.fault, "w.txt: no words in it (only blank lines and lines starting with #)");
        EXPECT_EQ(WordFileReport("w.txt", file), "letterjagt: " + file.fault + "\n");
    }
}

TEST(WordFileTest, AtMostAHundredThousandLines) {
    std::string bytes;
    for (int i = 0; i < 100'000; ++i) bytes += i == 0 ? "kerstboom\n" : "\n";
    EXPECT_EQ(ParseWordFile("w.txt", bytes).words, std::vector<std::string>{"KERSTBOOM"});
    // One line more, also when it has no line end.
    EXPECT_EQ(ParseWordFile("w.txt", bytes + "sneeuwbal").fault, "w.txt: more than 100000 lines; a list of words is far shorter");
    EXPECT_EQ(ParseWordFile("w.txt", bytes + "\n").fault, "w.txt: more than 100000 lines; a list of words is far shorter");
}

// The page tells of a refused list in Dutch only, as the page is, and
// goes on with the words it had rather than not starting.
TEST(WordFileTest, ThePageTellsOfARefusedListInDutch) {
    std::string bytes = "# week 12\nkerstboom\nkat\nvolley-bal\nbijl\nkerst boom\ncaf\xE9tariaan\nkerstb\xD0\x9E\xD0\x9Em\n";
    bytes +=
        "kerstboompjes\nencyclop\xC3\xA6"
        "die\nkerst\x1B[2Jboom\n";
    for (int i = 0; i < 12; ++i) bytes += "hond\n";
    const WordFile file = ParseWordFile("fout.txt", bytes, Dutch());
    EXPECT_EQ(WordFileReport("fout.txt", file, Dutch(), ReportFor::Page),
              "fout.txt:3: te kort: \"kat\" heeft 3 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:4: geen letter: '-' in \"volley-bal\"\n"
              "fout.txt:5: te kort: \"bijl\" heeft 3 letters (BYL); een woord heeft er 9 tot 12\n"
              "fout.txt:6: een spatie in het woord: \"kerst boom\"\n"
              "fout.txt:7: geen geldige UTF-8: \\xE9 in \"caf\\xE9tariaan\" (is het bestand als UTF-8 opgeslagen?)\n"
              "fout.txt:8: geen letter A tot Z: '\xD0\x9E' (U+041E) in \"kerstb\xD0\x9E\xD0\x9Em\"\n"
              "fout.txt:9: te lang: \"kerstboompjes\" heeft 13 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:10: te lang: \"encyclop\xC3\xA6"
              "die\" heeft 13 letters (ENCYCLOPAEDIE); een woord heeft er 9 tot 12\n"
              "fout.txt:11: geen letter: U+001B in \"kerst\\x1B[2Jboom\"\n"
              "fout.txt:12: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:13: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:14: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:15: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:16: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:17: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:18: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:19: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:20: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:21: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "fout.txt:22: te kort: \"hond\" heeft 4 letters; een woord heeft er 9 tot 12\n"
              "... en nog 1 regel\n"
              "fout.txt: 21 regels kunnen geen woord zijn; de lijst wordt niet gebruikt\n");
    const struct {
        std::string bytes;
        std::string report;
    } whole[] = {
        {"kat\n",
         "fout.txt:1: te kort: \"kat\" heeft 3 letters; een woord heeft er 9 tot 12\n"
         "fout.txt: 1 regel kan geen woord zijn; de lijst wordt niet gebruikt\n"},
        {"a\n",
         "fout.txt:1: te kort: \"a\" heeft 1 letter; een woord heeft er 9 tot 12\n"
         "fout.txt: 1 regel kan geen woord zijn; de lijst wordt niet gebruikt\n"},
        {"# leeg\n", "fout.txt: er staan geen woorden in (alleen lege regels en regels die met # beginnen)\n"},
        {std::string(100'001, '\n'), "fout.txt: meer dan 100.000 regels; een woordenlijst is veel korter\n"},
        {std::string(kWordFileMaxBytes + 1, '#'), "fout.txt: groter dan 1 MB; een woordenlijst is veel kleiner\n"},
    };
    for (const auto& c : whole) {
        EXPECT_EQ(WordFileReport("fout.txt", ParseWordFile("fout.txt", c.bytes, Dutch()), Dutch(), ReportFor::Page), c.report);
    }
}

// Whatever the line, its message stays short enough to read: the line and
// the word it would be are quoted cut, with "..." where they were.
TEST(WordFileTest, AMessageQuotesALongLineCut) {
    const std::string e = "\xC3\xA9";
    std::string megabyte;
    while (megabyte.size() + e.size() <= kWordFileMaxBytes) megabyte += e;
    const struct {
        std::string line;
        std::string reason;  // how the message begins
    } cases[] = {
        // One line of 1 MB: 524288 letters, each E.
        {megabyte, "w.txt:1: too long: \"" +
                       [&] {
                           std::string s;
                           for (int i = 0; i < 40; ++i) s += e;
                           return s;
                       }() +
                       "...\" has 524288 letters (" + std::string(40, 'E') + "...); a word has 9 to 12"},
        {std::string(kWordFileMaxBytes - 1, 'k'), "w.txt:1: too long: \"" + std::string(40, 'k') + "...\" has 1048575 letters;"},
        {std::string(500'000, 'k') + "-" + std::string(500'000, 'k'),
         "w.txt:1: not a letter: '-' in \"" + std::string(40, 'k') + "...\""},
        {std::string(500'000, 'k') + " " + std::string(500'000, 'k'),
         "w.txt:1: a blank inside the word: \"" + std::string(40, 'k') + "...\""},
        {std::string(500'000, 'k') + "\xFF", "w.txt:1: invalid UTF-8: \\xFF in \"" + std::string(40, 'k') + "...\""},
        {std::string(500'000, '\x1B'),
         "w.txt:1: not a letter: U+001B in \"\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.substr(0, 40));
        const WordFile file = ParseWordFile("w.txt", c.line);
        ASSERT_EQ(file.problems.size(), 1u);
        EXPECT_TRUE(file.problems[0].starts_with(c.reason)) << file.problems[0];
        EXPECT_LT(file.problems[0].size(), 200u);
        EXPECT_LT(WordFileReport("w.txt", file).size(), 300u);
    }
}

}  // namespace
}  // namespace lj
