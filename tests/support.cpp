// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Helpers shared by the tests.
#include "support.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/safe_text.h"
#include "console/screen_dump.h"
#include "game/letter_field.h"
#include "game/program.h"
#include "game/word_file.h"
#include "game/word_list.h"
#include "screens/game_screen.h"

namespace lj::test {

// Puts a headless game into a known state and turns what it showed or played into values a test
// can compare. Table sets the defaults and loads the words; PrepareRound then takes such a Table
// on to a drawn screen with a word and a grid. The screen helpers read a ScreenImage with rows and
// columns counted from 1, and the tone helpers read the backend's record of tones. The checks
// return an AssertionResult or a string that names the first mismatch, so a failure explains
// itself.
Table::Table(HeadlessBackend::Options options) : backend(options) {
    SetDefaults(con, gs);
    LoadWordList(gs);
}

std::string RowText(const ScreenImage& screen, int row, int column, int length) {
    std::string s;
    // Stops at the right edge: from column 5, the default length gives kColumns - 4 characters.
    for (int c = column; c < column + length && c <= kColumns; ++c) s += static_cast<char>(screen.at(row, c).ch);
    return s;
}

::testing::AssertionResult RowAttr(const ScreenImage& screen, int row, int column, int length, int attr) {
    // Unlike RowText this does not stop at kColumns, so the stretch must lie within the row.
    for (int c = column; c < column + length; ++c) {
        if (screen.at(row, c).attr != attr) {
            return ::testing::AssertionFailure() << "row " << row << " column " << c << " has attribute 0x" << std::hex
                                                 << int(screen.at(row, c).attr) << ", expected 0x" << attr;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGolden(const ScreenImage& screen, const std::string& name) {
    return MatchesGoldenText(DumpScreen(screen), name);
}

::testing::AssertionResult MatchesGoldenText(const std::string& actual, const std::string& name) {
    const std::string path = std::string(LJ_GOLDEN_DIR) + "/" + name + ".txt";
    // Only the first character counts: "1" writes the file and passes without comparing, while "0"
    // or an empty value compares.
    if (const char* update = std::getenv("LJ_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no golden file " << path << " (LJ_UPDATE_GOLDEN=1 writes it); it would hold:\n"
                                             << actual;
    std::stringstream expected;
    // An empty golden file sets failbit here, but str() still gives "", so the comparison holds.
    expected << in.rdbuf();
    if (expected.str() == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path << "\n--- expected\n"
                                         << expected.str() << "--- actual\n"
                                         << actual;
}

std::ostream& operator<<(std::ostream& out, const ToneAt& t) {
    return out << "{" << t.tick << ", " << t.hz << " Hz, " << t.length << "/32}";
}

std::vector<ToneAt> TonesOf(const HeadlessBackend& backend) {
    std::vector<ToneAt> out;
    // Dividing by 32 is exact in a double, so ticks can be compared with ==: a start of 80 becomes
    // 2.5.
    for (const auto& t : backend.Tones()) out.push_back({static_cast<double>(t.start) / kSubTicksPerTick, t.hz, t.length});
    return out;
}

std::vector<ToneAt> TonesOfHz(const HeadlessBackend& backend, int hz) {
    std::vector<ToneAt> out;
    for (const auto& t : TonesOf(backend)) {
        if (t.hz == hz) out.push_back(t);
    }
    return out;
}

int Clicks(const HeadlessBackend& backend) {
    int n = 0;
    for (const auto& t : backend.Tones()) n += (t.hz == 200 && t.length == 2 * kSubTicksPerTick);
    return n;
}

HeadlessBackend::KeySource Capture(const HeadlessBackend& backend, ScreenImage& into, std::string keys) {
    // The screen is copied when the source is called, not now, so backend and into must outlive
    // it.
    return [&backend, &into, keys = std::move(keys)] {
        into = backend.Presented();
        return keys;
    };
}

std::string Printable(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        if (!out.empty()) out += ' ';
        // Tested first because the loop below would show the two bytes apart, as <0><72> instead
        // of <0,72>.
        if (key::IsExtended(k)) {
            out += "<0," + std::to_string(static_cast<unsigned char>(k[1])) + ">";
            continue;
        }
        for (const char c : k) {
            const auto b = static_cast<unsigned char>(c);
            // A space becomes <32>, since plain spaces separate the keys.
            out += b > 32 && b < 127 ? std::string(1, c) : "<" + std::to_string(b) + ">";
        }
    }
    return out;
}

std::string PrintableRun(const std::string& run) { return Printable(key::Split(run)); }

std::string FieldMismatch(const ScreenImage& screen, const GameState& gs) {
    // Grid is read from index 1 in both directions; row 0 and column 0 are not looked at.
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= gs.GridWidth; ++column) {
            const auto [r, c] = CellScreenPosition(gs, row, column);
            const char letter = gs.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (screen.at(r, c) != Cell{static_cast<std::uint8_t>(letter), 0x1F}) {
                return "field cell " + std::to_string(row) + "," + std::to_string(column);
            }
        }
    }
    return "";
}

// Leaves the cursor hidden and moved from where it was.
int CurrentAttr(Console& con) {
    con.SetCursor(25, 1, Cursor::Hidden);
    con.PutText(" ");
    return con.CellAttr(25, 1);
}

std::string SmallLetters(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

void PrepareRound(Table& t, int players, int level, double seed, const std::string& word) {
    t.gs.PlayerCount = players;
    t.gs.Level = level;
    t.con.SetColours(15, 0);
    t.con.ClearScreen();
    DrawGameScreen(t.con, t.gs);
    // Seeded right before the choice, so random numbers drawn earlier cannot change the word or
    // the grid.
    t.con.SeedRandom(seed);
    ChooseWord(t.con, t.gs);
    // Replaced after ChooseWord, so BuildGrid starts at the same point of the random sequence with
    // or without a given word, and hides this one.
    if (!word.empty()) t.gs.HiddenWord = word;
    BuildGrid(t.con, t.gs);
}

TempDir::TempDir(const std::string& name) {
    // A name nobody else has, made by mkdtemp: two runs at once never share it.
    std::string pattern = (std::filesystem::temp_directory_path() / ("lj_" + name + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing a filesystem_error, which would end
    // the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
    const std::string file = (path / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller gets the path.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

::testing::AssertionResult SafeOnATerminal(const std::string& text) {
    for (std::size_t start = 0; start < text.size();) {
        // Without a further newline, find gives npos and min makes it the end of the text.
        // "ab\ncd" gives lines at 0 to 2 and 3 to 5.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
            // In UTF-8 the C1 controls are 0xC2 followed by 0x80 to 0x9F, so 0xC2 0x9B fails here
            // and 0xC2 0xA0 does not. A tab fails too.
            if (b < 0x20 || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F))
                return ::testing::AssertionFailure() << "byte " << int(b) << " in " << ShownSafely(line);
        }
        // Whatever ShownSafely would change is not plain printable UTF-8.
        if (ShownSafely(line) != line) return ::testing::AssertionFailure() << "unsafe: " << ShownSafely(line);
        start = end + 1;
    }
    return ::testing::AssertionSuccess();
}

const vga::Font& DebianFont() {
    // Loaded once, on the first call. If that fails, the failure is recorded in the test that
    // called first, and later calls return the same empty font.
    static const vga::Font font = [] {
        std::string error;
        auto f = vga::LoadFont(vga::kDefaultFontPath, error);
        if (!f) ADD_FAILURE() << error << " (console-data provides it; scripts/ensure-deps installs it)";
        return f.value_or(vga::Font{});
    }();
    return font;
}

}  // namespace lj::test
