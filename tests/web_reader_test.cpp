// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What the page tells screen readers: the screen as text, and what of the
// screens a played game shows is announced and what is kept quiet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "backends/web/web_reader.h"
#include "game/program.h"
#include "screens/abort_prompt.h"
#include "screens/game_screen.h"
#include "support.h"

namespace lj::web {
namespace {

constexpr ReaderLayout kLayout{.field = kFieldFrame, .prompt = kAbortPromptBox, .points = kValueBox};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// The word as the reader says it: "NACHTKLEDIJ" is "Nachtkledij".
std::string AsSaid(const std::string& capitals) {
    std::string word = capitals;
    for (std::size_t i = 1; i < word.size(); ++i) word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    return word;
}

// The headless backend, announcing each screen presented, as the page does.
struct ReadingBackend : HeadlessBackend {
    struct Said {
        std::int64_t tick;
        std::string text;
    };
    void Present(const ScreenImage& screen) override {
        HeadlessBackend::Present(screen);
        Say(announcer.Next(screen, Now()));
    }
    // A word held back is said when it is due, as the page's waits do.
    void WaitUntil(SubTicks deadline) override {
        HeadlessBackend::WaitUntil(deadline);
        Say(announcer.Flush(Now()));
    }
    void Say(std::string text) {
        if (!text.empty()) said.push_back({NowTick(), std::move(text)});
    }
    // The announcements from the first that holds `text` on, with the
    // announcements before it dropped (all of them when none does).
    std::vector<Said> From(const std::string& text) const {
        const auto at =
            std::find_if(said.begin(), said.end(), [&](const Said& s) { return s.text.find(text) != std::string::npos; });
        return {at, said.end()};
    }
    Announcer announcer{kLayout};
    std::vector<Said> said;
};

// From the main menu into the search of a game of one player on level 1.
void StartGame(ReadingBackend& b) {
    b.When(test::kMainMenu, "1");
    b.When(test::kCountMenu, "1");
    b.When(test::kLevelMenu, "1");
}

TEST(ScreenTextTest, RowsAsTextWithoutFramesShadesOrBlocks) {
    ScreenImage s;
    for (int c = 1; c <= kColumns; ++c) s.at(1, c).ch = 0xB0;  // a shaded row
    using namespace std::string_literals;
    const std::string row3 = "\xBA  Instrukties: \x82\x94\x81 \x00\xFF\xDB ok  \xBA"s;
    for (std::size_t i = 0; i < row3.size(); ++i) s.at(3, 3 + static_cast<int>(i)).ch = static_cast<std::uint8_t>(row3[i]);
    const std::vector<std::string> lines = Lines(ScreenText(s));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], "Instrukties: \u00E9\u00F6\u00FC\tok");  // the block parts them
    for (int r = 1; r < kRows; ++r) {
        if (r != 2) {
            EXPECT_EQ(lines[static_cast<std::size_t>(r)], "") << r;
        }
    }
}

TEST(ScreenTextTest, TheTitleScreenReadsAsItsMenu) {
    ReadingBackend b;
    b.When(test::kMainMenu, "9");
    Console con(b);
    GameState gs;
    RunProgram(con, gs);
    ASSERT_FALSE(b.said.empty());
    EXPECT_EQ(Lines(b.said[0].text), (std::vector<std::string>{"1. Letterjagt spelen", "2. Instrukties", "9. Einde programma",
                                                               "Kies een mogelijkheid", "Door het Letterjagt-team"}));
}

// Boxes side by side are read apart: the answer box and the scores, the
// verdict and the points at stake.
TEST(ScreenTextTest, BoxesSideBySideAreReadApart) {
    ReadingBackend b;
    Console con(b);
    GameState gs;
    ScreenImage verdict;
    b.When(test::kMainMenu, "1");
    b.When(test::kCountMenu, "2");
    b.When(test::kLevelMenu, "1");
    b.When(test::kSearching, "1", 2);
    b.When(
        test::kAnswerBox, [&gs] { return gs.HiddenWord + key::Enter; }, 2);
    b.When(HeadlessBackend::RowContains(23, "G O E D"), test::Capture(b, verdict, key::Esc));
    b.When(test::kAbortPrompt, "j", 2);
    b.When(test::kMainMenu, "9");
    RunProgram(con, gs);
    const std::vector<std::string> lines = Lines(ScreenText(verdict));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
    const std::vector<std::string> rows18To23(lines.begin() + 17, lines.begin() + 23);
    EXPECT_EQ(rows18To23, (std::vector<std::string>{"Speler 1 ....  0", "Speler 1\tSpeler 2 ....  0", "",
                                                    "Woord: " + gs.HiddenWord, "", "G O E D\t30"}));
}

// One row shown twice, as `before` then `after`: what the second says.
TEST(AnnouncerTest, WhatAChangedPartOfARowSays) {
    struct Case {
        const char* before;
        const char* after;
        const char* said;
    };
    const Case cases[] = {
        {"Woord: AB", "Woord: AB", ""},
        {"Woord: AB", "Woord: ABC", "C"},       // typed: what was added
        {"Woord: AB", "Woord: A", "Woord: A"},  // rubbed out: the whole part
        {"Woord: AB", "Woord: XB", "Woord: XB"},
        {"Speler 1 ....  3", "Speler 1 .... 33", "Speler 1 .... 33"},                 // a number grows to the left
        {"niveau 1   Woord : 1   Door", "niveau 1   Woord : 2   Door", "Woord : 2"},  // three blanks part texts
        {"\xBA Speler 1 \xBA", "\xBA Speler 2 \xBA", "Speler 2"},
        {"LINKS  \xBA RECHTS", "LINKS  \xBA RECHTER", "RECHTER"},
        {"", "1. Letterjagt spelen", "1. Letterjagt spelen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        Announcer announcer(kLayout);
        ScreenImage s;
        const auto write = [&s](const std::string& text) {
            for (int i = 0; i < 30; ++i)
                s.at(5, 10 + i).ch =
                    static_cast<std::uint8_t>(i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ');
        };
        write(c.before);
        announcer.Next(s, 0);
        write(c.after);
        EXPECT_EQ(announcer.Next(s, 0), c.said);
    }
}

// Writes `text` (code page 437) at (row, column) in colours `attr`.
void Put(ScreenImage& s, int row, int column, const std::string& text, std::uint8_t attr = 0x07) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        Cell& c = s.at(row, column + static_cast<int>(i));
        c.ch = static_cast<std::uint8_t>(text[i]);
        c.attr = attr;
    }
}

// A frame of double lines round `b`, in colours `attr`.
void Frame(ScreenImage& s, const ScreenBox& b, std::uint8_t attr) {
    const std::string inner(static_cast<std::size_t>(b.innerWidth()), ' ');
    Put(s, b.top, b.column, "\xC9" + std::string(inner.size(), '\xCD') + "\xBB", attr);
    for (int r = b.firstRow(); r <= b.lastRow(); ++r) Put(s, r, b.column, "\xBA" + inner + "\xBA", attr);
    Put(s, b.bottom, b.column, "\xC8" + std::string(inner.size(), '\xCD') + "\xBC", attr);
}

// A verdict spelled out a letter at a time is held back while it grows,
// and said once, as a word: after it stood still for kStillFor, or first
// when the next screen says something else.
TEST(AnnouncerTest, AWordSpelledOutIsSaidOnceWhenItStops) {
    Announcer a(kLayout);
    ScreenImage s;
    const SubTicks still = Announcer::kStillFor;
    for (const char* letters : {"G", "G O", "G O E", "G O E D"}) {
        Put(s, 23, 26, letters);
        EXPECT_EQ(a.Next(s, 320), "") << letters;
    }
    EXPECT_EQ(a.Due(), 320 + still);
    EXPECT_EQ(a.Flush(320 + still - 1), "");
    EXPECT_EQ(a.Flush(320 + still), "Goed");
    EXPECT_EQ(a.Due(), std::nullopt);
    EXPECT_EQ(a.Flush(320 + 2 * still), "");  // once

    Announcer b(kLayout);
    ScreenImage t;
    Put(t, 23, 26, "F O U T");
    EXPECT_EQ(b.Next(t, 0), "");
    Put(t, 18, 62, "Speler 2 .... 30");
    EXPECT_EQ(b.Next(t, 32), "Fout\nSpeler 2 .... 30");
    EXPECT_EQ(b.Flush(still), "");
}

// The word revealed in the field, in whatever direction: its letters in
// the order they take another background than the field's. Letters that
// come in one screen follow on from the one before them. The prompt over
// the field is no part of the word (but as something else to say, it has
// the word said first); the next round's field has another one.
TEST(AnnouncerTest, TheWordShownInTheFieldIsSaidInTheOrderItAppears) {
    constexpr std::uint8_t kField = 0x1F;  // white on blue
    constexpr std::uint8_t kShown = 0x70;  // black on grey
    ScreenImage s;
    Frame(s, kFieldFrame, 0x17);
    for (int r = 4; r <= 15; ++r) Put(s, r, 5, "Q W E R T Y U I O P A S D F G", kField);
    Put(s, 9, 30, "D R O O W", kField);
    Announcer a(kLayout);
    a.Next(s, 0);
    // Right to left, one letter a screen, then the last two in one.
    const int columns[] = {38, 36, 34};
    SubTicks now = 0;
    for (const int column : columns) {
        s.at(9, column).attr = kShown;
        EXPECT_EQ(a.Next(s, now += 10), "");
    }
    s.at(9, 30).attr = kShown;
    s.at(9, 32).attr = kShown;
    EXPECT_EQ(a.Next(s, now += 10), "");
    // The prompt, drawn over it and taken away again.
    ScreenImage prompt = s;
    Frame(prompt, kAbortPromptBox, 0x3F);
    Put(prompt, 13, 30, "Spel afbreken? (J/N)", 0x3F);
    EXPECT_EQ(a.Next(prompt, now += 1), "Woord\nSpel afbreken? (J/N)");
    EXPECT_EQ(a.Next(s, now += 1), "");
    EXPECT_EQ(a.Due(), std::nullopt);

    // The next round: its field, and a word of its own shown in it.
    for (int r = 4; r <= 15; ++r) Put(s, r, 5, "Z X C V B N M L K J H G F D S A P O I U", kField);
    EXPECT_EQ(a.Next(s, now += 100), "");
    s.at(4, 5).attr = kShown;
    s.at(5, 7).attr = kShown;
    EXPECT_EQ(a.Next(s, now += 10), "");
    EXPECT_EQ(a.Flush(now + Announcer::kStillFor), "Zx");
}

// Nobody presses: the game screen's texts and the legend, then nothing but
// the points at 15, 5 and 0 - never a letter of the field, never another
// value - then the word and the verdict. Esc announces the prompt; J, the
// title screen.
TEST(AnnouncerTest, TheSearchSaysTheLegendAndThePointsOnlyAt15And5And0) {
    ReadingBackend b;
    StartGame(b);
    b.When(HeadlessBackend::RowContains(20, "HET WOORD IS NIET GERADEN"), key::Esc, 2);
    b.When(test::kAbortPrompt, "j", 2);
    b.When(test::kMainMenu, "9");
    Console con(b);
    GameState gs;
    RunProgram(con, gs);

    const auto said = b.From("LETTERJAGT niveau 1");
    ASSERT_GE(said.size(), 6u);
    EXPECT_EQ(said[0].text,
              "LETTERJAGT niveau 1\nWoord : 1\nDoor het Letterjagt-team\nDRUK OP DE VOLGENDE TOETS ALS U HET WOORD WEET:\n"
              "Speler 1 .... 0\nSpeler 1: [1] of [SPATIE]");
    const std::int64_t start = said[0].tick;
    const std::vector<std::string> rest = {"15 punten", "5 punten", "0 punten",
                                           AsSaid(gs.HiddenWord) + "\nHET WOORD IS NIET GERADEN", "Spel afbreken? (J/N)"};
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(said[i + 1].text, rest[i]) << i;
    // The points drop one step every 40 ticks.
    EXPECT_EQ(said[1].tick - start, 15 * 40);
    EXPECT_EQ(said[3].tick - start, 30 * 40);
    EXPECT_NE(said[6].text.find("Kies een mogelijkheid"), std::string::npos);
    EXPECT_EQ(said.size(), 7u);
}

// A player buzzes and types: the answer box, then what each key added to
// the answer, the word the field shows, the verdict and the new score. N on
// the prompt puts the field back without a word.
TEST(AnnouncerTest, TheAnswerTheVerdictAndTheScoreAreSaid) {
    ReadingBackend b;
    Console con(b);
    GameState gs;
    StartGame(b);
    b.When(test::kSearching, key::Esc, 2);
    b.When(test::kAbortPrompt, "n", 2);
    b.When(test::kSearching, "1", 4);
    b.When(
        test::kAnswerBox, [&gs] { return gs.HiddenWord.substr(0, 1); }, 3);
    b.After(2, [&gs] { return gs.HiddenWord.substr(1, 1); });
    b.After(2, [&gs] { return gs.HiddenWord.substr(2) + key::Enter; });
    b.When(HeadlessBackend::RowContains(23, "G O E D"), key::Esc, 2);
    b.When(test::kAbortPrompt, "j", 2);
    b.When(test::kMainMenu, "9");
    RunProgram(con, gs);

    const auto said = b.From("Spel afbreken? (J/N)");
    ASSERT_GE(said.size(), 7u);
    const std::string& word = gs.HiddenWord;
    EXPECT_EQ(said[1].text, "Speler 1\nWoord:");  // N said nothing, and the legend went
    EXPECT_EQ(said[2].text, word.substr(0, 1));
    EXPECT_EQ(said[3].text, word.substr(1, 1));
    EXPECT_EQ(said[4].text, word.substr(2));
    EXPECT_EQ(said[5].text, AsSaid(word));
    EXPECT_EQ(said[6].text, "Goed\nSpeler 1 .... " + std::to_string(gs.Score[1]));
}

// A whole round as a blind player hears it, from the legend on to the next
// round's: who buzzed, what he typed, the word the field shows, the verdict
// as a word, once, and whose score grew. Player 1 or 2 buzzes as soon as
// the legend stands, at 30 points.
TEST(AnnouncerTest, AWholeRoundIsToldInTheWordsOnTheScreen) {
    struct Case {
        const char* what;
        int players;
        const char* buzz;               // "" for nobody
        const char* typed;              // "*" for the hidden word
        std::vector<std::string> said;  // "*" is the word as said, "**" as typed
    };
    const std::vector<Case> cases = {
        {"GOED", 2, "1", "*", {"Speler 1\nWoord:", "**", "*", "Goed\nSpeler 1 .... 30"}},
        {"FOUT", 2, "2", "KWAST", {"Speler 2\nWoord:", "KWAST", "*", "Fout\nSpeler 1 .... 30"}},
        {"time out", 2, "1", "", {"Speler 1\nWoord:", "UW TIJD IS OM", "*\nSpeler 2 .... 30"}},
        {"nobody", 2, "", "", {"15 punten", "5 punten", "0 punten", "*\nHET WOORD IS NIET GERADEN"}},
        {"FOUT alone: nothing follows the verdict", 1, "1", "KWAST", {"Speler 1\nWoord:", "KWAST", "*", "Fout"}},
        {"time out alone: nothing follows the word", 1, "1", "", {"Speler 1\nWoord:", "UW TIJD IS OM", "*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingBackend b;
        Console con(b);
        GameState gs;
        std::string word;
        b.When(test::kMainMenu, "1");
        b.When(test::kCountMenu, std::to_string(c.players));
        b.When(test::kLevelMenu, "1");
        b.When(
            test::kSearching,
            [&] {
                word = gs.HiddenWord;
                return std::string(c.buzz);
            },
            2);
        if (*c.buzz != '\0' && *c.typed != '\0')
            b.When(
                test::kAnswerBox, [&] { return (std::string(c.typed) == "*" ? word : c.typed) + key::Enter; }, 2);
        const auto nextRound = [](const ScreenImage& s) {
            return HeadlessBackend::RowContains(2, "Woord : 2")(s) && test::kSearching(s);
        };
        b.When(nextRound, key::Esc, 2);
        b.When(test::kAbortPrompt, "j", 2);
        b.When(test::kMainMenu, "9");
        RunProgram(con, gs);

        auto said = b.From("DRUK OP DE VOLGENDE TOETS");
        const auto end = std::find_if(said.begin(), said.end(), [](const auto& s) { return s.text.starts_with("Woord : 2"); });
        ASSERT_NE(end, said.end());
        std::vector<std::string> texts;
        for (auto at = said.begin() + 1; at != end; ++at) texts.push_back(at->text);
        std::vector<std::string> expected;
        for (std::string text : c.said) {
            if (text.starts_with("**")) {
                text.replace(0, 2, word);
            } else if (text.starts_with("*")) {
                text.replace(0, 1, AsSaid(word));
            }
            expected.push_back(text);
        }
        EXPECT_EQ(texts, expected);
    }
}

}  // namespace
}  // namespace lj::web
