// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The program's messages: values placed into them, and the Dutch catalogue
// the page carries, read as gettext reads the same catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/messages.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
#include <fstream>
#include <iterator>
#endif

namespace lj {
namespace {

TEST(MessagesTest, ValuesArePlacedAsPrintfPlacesStrings) {
    const struct {
        std::string text;
        std::string out;
    } cases[] = {
        {"%s: %s words", "a: b words"},
        {"%2$s, %1$s", "b, a"},
        {"%1$s %1$s %3$s", "a a c"},
        {"100%% %s", "100% a"},
        // A translation with a mistake shows it and does no harm.
        {"%s %s %s %s", "a b c "},
        {"%d %x %", "%d %x %"},
        {"%9$s|%0$s|%99999999999999999999$s", "|%0$s|%99999999999999999999$s"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.text, {"a", "b", "c"}), c.out) << c.text;
}

TEST(MessagesTest, EnglishIsTheMessagesAsWritten) {
    EXPECT_STREQ(English().Text("too short"), "too short");
    EXPECT_STREQ(English().Plural("%s word", "%s words", 1), "%s word");
    EXPECT_STREQ(English().Plural("%s word", "%s words", 0), "%s words");
    EXPECT_STREQ(English().Plural("%s word", "%s words", 2), "%s words");
}

TEST(MessagesTest, TheDutchCatalogueHasTheProgramsMessages) {
    const Messages& nl = Dutch();
    EXPECT_STREQ(nl.Text("unrecognized option '%s'"), "onbekende optie '%s'");
    EXPECT_STREQ(nl.Plural("%s: %s word", "%s: %s words", 1), "%s: %s woord");
    EXPECT_STREQ(nl.Plural("%s: %s word", "%s: %s words", 0), "%s: %s woorden");
    EXPECT_STREQ(nl.Plural("%s: %s word", "%s: %s words", 21), "%s: %s woorden");
    // A message it does not know stays as written.
    EXPECT_STREQ(nl.Text("no such message"), "no such message");
    EXPECT_STREQ(nl.Plural("no %s such", "no %s such ones", 2), "no %s such ones");
}

// A catalogue as msgfmt writes it, from its parts (little-endian).
std::vector<std::uint8_t> Mo(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::uint8_t> mo;
    const auto word = [&mo](std::size_t w) {
        for (int k = 0; k < 4; ++k) mo.push_back(static_cast<std::uint8_t>(w >> (8 * k)));
    };
    const std::size_t n = entries.size();
    const std::size_t strings = 28 + 16 * n;
    word(0x950412DE);
    word(0);
    word(n);
    word(28);
    word(28 + 8 * n);
    word(0);
    word(0);
    std::string text;
    for (const bool translation : {false, true}) {
        for (const auto& [english, translated] : entries) {
            const std::string& s = translation ? translated : english;
            word(s.size());
            word(strings + text.size());
            text += s + '\0';
        }
    }
    mo.insert(mo.end(), text.begin(), text.end());
    return mo;
}

TEST(MessagesTest, ACatalogueIsReadWhateverOrderItsEntriesComeIn) {
    using namespace std::string_literals;
    const std::vector<std::uint8_t> mo = Mo({{"", "Language: nl\n"},
                                             {"zebra", "zebra's"},
                                             {"%s word\0%s words"s, "%s woord\0%s woorden"s},
                                             {"ctx\x04word", "other"},
                                             {"apple", "appel"}});
    const Catalogue catalogue(mo);
    EXPECT_EQ(catalogue.size(), 3u);
    EXPECT_STREQ(catalogue.Text("apple"), "appel");
    EXPECT_STREQ(catalogue.Text("zebra"), "zebra's");
    EXPECT_STREQ(catalogue.Text("word"), "word");
    EXPECT_STREQ(catalogue.Plural("%s word", "%s words", 1), "%s woord");
    EXPECT_STREQ(catalogue.Plural("%s word", "%s words", 3), "%s woorden");
    // The header is no message.
    EXPECT_STREQ(catalogue.Text(""), "");
}

// A damaged catalogue translates nothing, and is never read outside its bytes.
TEST(MessagesTest, ADamagedCatalogueTranslatesNothing) {
    const std::vector<std::uint8_t> good = Mo({{"apple", "appel"}});
    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::ptrdiff_t size = 0; size < std::ssize(good); ++size) damaged.emplace_back(good.begin(), good.begin() + size);
    std::vector<std::uint8_t> magic = good;
    magic[0] ^= 1;
    damaged.push_back(magic);
    std::vector<std::uint8_t> noNul = good;
    noNul.back() = 'x';
    damaged.push_back(noNul);
    std::vector<std::uint8_t> count = good;
    count[8] = 0xFF;
    count[11] = 0x7F;
    damaged.push_back(count);
    std::vector<std::uint8_t> offset = good;
    offset[28 + 12] = 0xF0;  // the translation's offset
    damaged.push_back(offset);
    for (const std::vector<std::uint8_t>& bytes : damaged) {
        const Catalogue catalogue(bytes);
        EXPECT_EQ(catalogue.size(), 0u) << bytes.size();
        EXPECT_STREQ(catalogue.Text("apple"), "apple");
    }
}

#ifndef __EMSCRIPTEN__
// What the page reads in its catalogue is what gettext reads in the one
// the command line installs, message by message and form by form.
TEST(MessagesTest, ThePageReadsTheCatalogueAsGettextDoes) {
    const std::string mo = std::string(LJ_LOCALE_OUT) + "/nl/LC_MESSAGES/letterjagt.mo";
    std::ifstream in(mo, std::ios::binary);
    ASSERT_TRUE(in) << mo;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The English of every entry, from the catalogue itself.
    const Catalogue catalogue(bytes);
    ASSERT_GT(catalogue.size(), 40u);
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "nl_NL.UTF-8"), nullptr) << "the tests need a Dutch locale (Debian's locales-all)";
    bindtextdomain("letterjagt", LJ_LOCALE_OUT);
    const auto word = [&bytes](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
               std::uint32_t{bytes[at + 3]} << 24;
    };
    std::size_t compared = 0;
    for (std::uint32_t i = 0; i < word(8); ++i) {
        const std::uint32_t at = word(12) + 8 * i;
        const std::string key(reinterpret_cast<const char*>(bytes.data()) + word(at + 4), word(at));
        if (key.empty()) continue;
        const std::size_t nul = key.find('\0');
        const std::string english = key.substr(0, nul);
        if (nul == std::string::npos) {
            EXPECT_STREQ(catalogue.Text(english.c_str()), dgettext("letterjagt", english.c_str())) << english;
            EXPECT_STREQ(Dutch().Text(english.c_str()), dgettext("letterjagt", english.c_str())) << english;
        } else {
            const std::string plural = key.substr(nul + 1);
            for (const unsigned long n : {0ul, 1ul, 2ul, 11ul}) {
                EXPECT_STREQ(Dutch().Plural(english.c_str(), plural.c_str(), n),
                             dngettext("letterjagt", english.c_str(), plural.c_str(), n))
                    << english << " " << n;
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, catalogue.size());
    std::setlocale(LC_ALL, saved.c_str());
}
#endif

}  // namespace
}  // namespace lj
