// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's own word list: UTF-8 lines made into the game's alphabet
// (capitals A-Z, the Dutch IJ as Y, accents dropped), or a clear reason per
// line why not. Every message may land on a terminal, so nothing from the
// file or its name is printed raw unless it is a printable character.
#include "game/word_file.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/messages.h"
#include "console/safe_text.h"
#include "console/utf8.h"

namespace lj {
namespace {

constexpr std::size_t kMinLetters = 9;
constexpr std::size_t kMaxLetters = 12;

std::string CodePoint(char32_t cp) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(cp));
    return buffer.data();
}

// A bad line in quotes, safely and cut, as its message shows it.
std::string Quoted(std::string_view line) { return "\"" + ShownWord(line) + "\""; }

// The capitals a letter stands for; empty for anything that is not one.
// The accented Latin letters lose their accents; a few that are not A-Z
// with an accent are written the way they are spelt out without them.
std::string_view Capitals(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(cp - 'A', 1);
    if (cp >= 'a' && cp <= 'z') return Capitals(cp - 'a' + 'A');
    // U+00C0..U+00FF; '*' spelt out below, '-' not a letter (x and division sign).
    constexpr std::string_view kLatin1 = "AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY**AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY*Y";
    // U+0100..U+017F; '*' spelt out below.
    constexpr std::string_view kExtendedA =
        "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII**JJKKKLLLLLLLLLLNNNNNNNNNOOOOOO**"
        "RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
    static_assert(kLatin1.size() == 64 && kExtendedA.size() == 128);
    switch (cp) {
        case 0xC6:
        case 0xE6: return "AE";  // ae ligature
        case 0xDE:
        case 0xFE: return "TH";  // thorn
        case 0xDF: return "SS";  // sharp s
        case 0x132:
        case 0x133: return "IJ";  // the Dutch ij as one letter
        case 0x152:
        case 0x153: return "OE";  // oe ligature
        default: break;
    }
    char c = '-';
    if (cp >= 0xC0 && cp <= 0xFF) c = kLatin1[cp - 0xC0];
    if (cp >= 0x100 && cp <= 0x17F) c = kExtendedA[cp - 0x100];
    return c == '-' ? std::string_view{} : Capitals(static_cast<char32_t>(c));
}

// Why the character `cp` in `line` cannot be in a word.
std::string NotALetter(char32_t cp, std::string_view line, const Messages& m) {
    if (cp < 0x80 && Printable(cp))
        return Format(m.Text("not a letter: '%s' in %s"), {std::string(1, static_cast<char>(cp)), Quoted(line)});
    if (!Printable(cp)) return Format(m.Text("not a letter: %s in %s"), {CodePoint(cp), Quoted(line)});
    // The character itself, then its number: a letter of another alphabet
    // may look exactly like one of A to Z.
    std::string shown;
    utf8::Append(shown, cp);
    return Format(m.Text("not a letter A to Z: '%s' (%s) in %s"), {shown, CodePoint(cp), Quoted(line)});
}

// Why `line`, which is played as `word`, has too few letters or too many.
std::string WrongLength(std::string_view line, const std::string& word, const Messages& m) {
    const std::size_t n = word.size();
    std::string typed;
    for (const char c : line) typed += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::string count = std::to_string(n);
    // The word as the game would play it, where that is not what was typed.
    if (typed != word) {
        return Format(n < kMinLetters ? m.Plural("too short: %s has %s letter (%s); a word has 9 to 12",
                                                 "too short: %s has %s letters (%s); a word has 9 to 12", n)
                                      : m.Plural("too long: %s has %s letter (%s); a word has 9 to 12",
                                                 "too long: %s has %s letters (%s); a word has 9 to 12", n),
                      {Quoted(line), count, ShownWord(word)});
    }
    return Format(
        n < kMinLetters
            ? m.Plural("too short: %s has %s letter; a word has 9 to 12", "too short: %s has %s letters; a word has 9 to 12", n)
            : m.Plural("too long: %s has %s letter; a word has 9 to 12", "too long: %s has %s letters; a word has 9 to 12", n),
        {Quoted(line), count});
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// One line of the file, without its line end.
struct WordLine {
    enum class Kind { Word, Ignored, Bad };
    Kind kind = Kind::Ignored;
    std::string word;    // Word: 9 to 12 capitals A-Z
    std::string reason;  // Bad: why not, safe to print on a terminal
};

WordLine ReadWordLine(std::string_view line, const Messages& m) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') return {};
    const auto bad = [](std::string reason) { return WordLine{WordLine::Kind::Bad, {}, std::move(reason)}; };

    // A line that is not UTF-8 says more about the file than about the
    // word: usually it was saved in another encoding.
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::DecodeAt(text, i);
        if (!d.valid) {
            return bad(Format(m.Text("invalid UTF-8: %s in %s (is the file saved as UTF-8?)"),
                              {ShownSafely(text.substr(i, d.length)), Quoted(text)}));
        }
        i += d.length;
    }

    std::string letters;
    bool afterLetter = false;
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::DecodeAt(text, i);
        i += d.length;
        if (d.cp == ' ' || d.cp == '\t') return bad(Format(m.Text("a blank inside the word: %s"), {Quoted(text)}));
        // An accent written as a mark of its own after the letter.
        if (afterLetter && d.cp >= 0x300 && d.cp <= 0x36F) continue;
        const std::string_view capitals = Capitals(d.cp);
        if (capitals.empty()) return bad(NotALetter(d.cp, text, m));
        letters += capitals;
        afterLetter = true;
    }

    // The Dutch ij, however it is written, is the one letter Y.
    std::string word;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == 'I' && i + 1 < letters.size() && letters[i + 1] == 'J') {
            word += 'Y';
            ++i;
        } else {
            word += letters[i];
        }
    }

    if (word.size() < kMinLetters || word.size() > kMaxLetters) return bad(WrongLength(text, word, m));
    return {WordLine::Kind::Word, std::move(word), {}};
}

// The words taken so far, each by its letters packed into one number (at
// most 12 capitals A-Z, base 27, never 0), in one flat table sized for the
// whole file at once. A set of strings would chase a pointer for every
// word and outgrow the caches: 100000 words took twenty times as long as
// 10000.
class SeenWords {
public:
    explicit SeenWords(std::size_t most) {
        std::size_t size = 16;
        while (size < 2 * most) size *= 2;
        slots_.assign(size, 0);
    }

    // False when the word was there already.
    bool Insert(std::string_view word) {
        std::uint64_t key = 0;
        for (const char c : word) key = key * 27 + static_cast<std::uint64_t>(c - 'A' + 1);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                return true;
            }
        }
    }

private:
    // Neighbouring words end up far apart (splitmix64's finaliser).
    static std::size_t Spread(std::uint64_t x) {
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
        return static_cast<std::size_t>(x ^ (x >> 31));
    }

    std::vector<std::uint64_t> slots_;
};

}  // namespace

std::string TooLargeFault(std::string_view name, const Messages& m) {
    return Format(m.Text("%s: larger than 1 MB; a list of words is far smaller"), {ShownName(name)});
}

WordFile ParseWordFile(std::string_view name, std::string_view bytes, const Messages& m) {
    WordFile file;
    const std::string shownName = ShownName(name);
    if (bytes.size() > kWordFileMaxBytes) {
        file.fault = TooLargeFault(name, m);
        return file;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

    std::size_t lines = 0;
    for (const char c : bytes) lines += c == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++lines;
    if (lines > kWordFileMaxLines) {
        file.fault = Format(m.Text("%s: more than 100000 lines; a list of words is far shorter"), {shownName});
        return file;
    }

    SeenWords seen(lines);
    file.words.reserve(lines);
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        WordLine read = ReadWordLine(line, m);
        if (read.kind == WordLine::Kind::Bad) {
            if (++file.badLines <= kWordFileShownProblems) {
                file.problems.push_back(shownName + ":" + std::to_string(number) + ": " + read.reason);
            }
        } else if (read.kind == WordLine::Kind::Word && seen.Insert(read.word)) {
            file.words.push_back(std::move(read.word));
        }
    }
    if (file.badLines == 0 && file.words.empty()) {
        file.fault = Format(m.Text("%s: no words in it (only blank lines and lines starting with #)"), {shownName});
    }
    return file;
}

std::string WordFileReport(std::string_view name, const WordFile& file, const Messages& m, ReportFor reader) {
    // The program's name before the lines that are not about one line.
    const std::string program = reader == ReportFor::Program ? "letterjagt: " : "";
    if (!file.fault.empty()) return program + file.fault + "\n";
    if (file.badLines == 0) return {};
    std::string report;
    for (const std::string& problem : file.problems) report += problem + "\n";
    const std::size_t count = file.badLines;
    if (count > kWordFileShownProblems) {
        const std::size_t rest = count - kWordFileShownProblems;
        report += Format(m.Plural("... and %s more line", "... and %s more lines", rest), {std::to_string(rest)}) + "\n";
    }
    // The game plays the built-in words on the page, or did not start.
    const char* closing = reader == ReportFor::Program ? m.Plural("%s: %s line cannot be a word; the game did not start",
                                                                  "%s: %s lines cannot be words; the game did not start", count)
                                                       : m.Plural("%s: %s line cannot be a word; the list is not used",
                                                                  "%s: %s lines cannot be words; the list is not used", count);
    report += program + Format(closing, {ShownName(name), std::to_string(count)}) + "\n";
    return report;
}

}  // namespace lj
