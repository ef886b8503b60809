// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The built-in word list: its size, groups, order and alphabet.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/word_list.h"
#include "support.h"

namespace lj {
namespace {

using test::Table;

TEST(WordListTest, HoldsSevenHundredSeventyFiveWordsFromEntryOne) {
    Table t;
    ASSERT_EQ(t.gs.WordCount, 775);
    ASSERT_EQ(t.gs.WordList.size(), 776u);  // entry 0 is not a word
    EXPECT_EQ(t.gs.WordList[0], "");
}

TEST(WordListTest, FourGroupsByLengthEachInAlphabeticalOrder) {
    struct Group {
        int length, first, last;
        const char* firstWord;
        const char* lastWord;
    };
    const Group groups[] = {
        {9, 1, 183, "AANGENAAM", "ZWEMBROEK"},
        {10, 184, 335, "AANSPREKEN", "ZONNESCHYN"},
        {11, 336, 415, "ACHTDUIZEND", "ZWITSERLAND"},
        {12, 416, 775, "AANKONDIGING", "ZWANGERSCHAP"},
    };
    Table t;
    const auto& list = t.gs.WordList;
    for (const Group& g : groups) {
        SCOPED_TRACE(g.length);
        EXPECT_EQ(list.at(static_cast<std::size_t>(g.first)), g.firstWord);
        EXPECT_EQ(list.at(static_cast<std::size_t>(g.last)), g.lastWord);
        for (int i = g.first; i <= g.last; ++i) {
            const std::string& w = list.at(static_cast<std::size_t>(i));
            ASSERT_EQ(static_cast<int>(w.size()), g.length) << "entry " << i << " " << w;
            if (i > g.first) {
                ASSERT_LT(list.at(static_cast<std::size_t>(i - 1)), w) << "entry " << i;
            }
        }
    }
}

TEST(WordListTest, CapitalsWithoutQAndXOnlyInTwoLoanWords) {
    Table t;
    std::set<std::string> seen;
    std::vector<std::string> withX;
    for (int i = 1; i <= 775; ++i) {
        const std::string& w = t.gs.WordList.at(static_cast<std::size_t>(i));
        EXPECT_TRUE(seen.insert(w).second) << "twice: " << w;
        for (char c : w) ASSERT_TRUE(c >= 'A' && c <= 'Z' && c != 'Q') << "entry " << i << " " << w;
        if (w.find('X') != std::string::npos) withX.push_back(w);
    }
    EXPECT_EQ(withX, (std::vector<std::string>{"LUXEMBURG", "BORDEAUXROOD"}));
    // IJ is one letter Y; a few loan words keep their own Y.
    for (const char* w : {"VYFHONDERD", "BEHAAGLYK", "NYLONKOUS", "VOLLEYBAL", "PSYCHOLOOG", "PSYCHOLOGIE"}) {
        EXPECT_TRUE(seen.count(w)) << w;
    }
}

// A fingerprint of the whole list, word for word and in order: one changed,
// swapped, dropped or added letter anywhere changes it. The figure was taken
// from the list as the game has always had it (FNV-1a, 64 bits, over every
// word followed by a newline).
TEST(WordListTest, EveryWordInItsPlaceLetterForLetter) {
    Table t;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int i = 1; i <= 775; ++i) {
        for (const char c : t.gs.WordList.at(static_cast<std::size_t>(i)) + "\n") {
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    EXPECT_EQ(h, 0xca150887e1ebcd5fULL);
    // A few entries spelled out, so that a failure points somewhere.
    const std::pair<int, const char*> entries[] = {
        {2, "AARDAPPEL"}, {100, "NYLONKOUS"}, {250, "KINDERARTS"}, {400, "VIERMILJOEN"}, {600, "METEROPNEMER"},
    };
    for (const auto& [i, w] : entries) {
        EXPECT_EQ(t.gs.WordList.at(static_cast<std::size_t>(i)), w) << "entry " << i;
    }
}

TEST(WordListTest, LoadingAgainGivesTheSameListAndNeverMore) {
    Table t;
    const auto first = t.gs.WordList;
    LoadWordList(t.gs);
    EXPECT_EQ(t.gs.WordList, first);
    // A larger count than there are words loads only the words there are.
    t.gs.WordCount = 800;
    LoadWordList(t.gs);
    EXPECT_EQ(t.gs.WordList, first);
}

}  // namespace
}  // namespace lj
