// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What the page tells screen readers: the screen as text, and what of the
// screens a played game shows is announced and what is kept quiet.
#include <gtest/gtest.h>

#include <algorithm>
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

// The headless backend, announcing each screen presented, as the page does.
struct ReadingBackend : HeadlessBackend {
    struct Said {
        std::int64_t tick;
        std::string text;
    };
    void Present(const ScreenImage& screen) override {
        HeadlessBackend::Present(screen);
        if (std::string text = announcer.Next(screen); !text.empty()) said.push_back({NowTick(), std::move(text)});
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
    EXPECT_EQ(lines[2], "Instrukties: \u00E9\u00F6\u00FC     ok");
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
        {"Speler 1 ....  3", "Speler 1 .... 33", "Speler 1 .... 33"},  // a number grows to the left
        {"G", "G O", "O"},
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
        announcer.Next(s);
        write(c.after);
        EXPECT_EQ(announcer.Next(s), c.said);
    }
}

// Nobody presses: the game screen's texts and the legend, then nothing but
// the points at 15, 5 and 0 -
// never a letter of the field, never another value - then the verdict. Esc
// announces the prompt; J, the title screen.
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
    const std::vector<std::string> rest = {"15 punten", "5 punten", "0 punten", "HET WOORD IS NIET GERADEN",
                                           "Spel afbreken? (J/N)"};
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(said[i + 1].text, rest[i]) << i;
    // The points drop one step every 40 ticks.
    EXPECT_EQ(said[1].tick - start, 15 * 40);
    EXPECT_EQ(said[3].tick - start, 30 * 40);
    EXPECT_NE(said[6].text.find("Kies een mogelijkheid"), std::string::npos);
    EXPECT_EQ(said.size(), 7u);
}

// A player buzzes and types: the answer box, then what each key added to
// the answer, the verdict letter by letter as it appears, and the new score. N on the prompt puts the field back
// without a word.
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
    ASSERT_GE(said.size(), 6u);
    const std::string& word = gs.HiddenWord;
    EXPECT_EQ(said[1].text, "Speler 1\nWoord:");  // N said nothing, and the legend went
    EXPECT_EQ(said[2].text, word.substr(0, 1));
    EXPECT_EQ(said[3].text, word.substr(1, 1));
    EXPECT_EQ(said[4].text, word.substr(2));
    const auto verdict = std::find_if(said.begin(), said.end(), [](const auto& s) { return s.text == "G"; });
    ASSERT_GE(said.end() - verdict, 5);
    EXPECT_EQ(verdict[1].text, "O");
    EXPECT_EQ(verdict[2].text, "E");
    EXPECT_EQ(verdict[3].text, "D");
    EXPECT_EQ(verdict[4].text, "Speler 1 .... " + std::to_string(gs.Score[1]));
}

}  // namespace
}  // namespace lj::web
