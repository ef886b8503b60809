// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real binary in a pseudo-terminal, played through its keys: a round
// as players play it (Space, Enter and Tab buzz for players 1, 2 and 3, the
// answer is typed in small letters, the verdict and the points follow), and
// the Esc delay the player may set with ESCDELAY.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "pty_session.h"
#include "support.h"

namespace lj::e2e {
namespace {

// One word only, so that the test knows what is hidden.
constexpr const char* kWord = "kerstboom";

struct WordFile {
    test::TempDir dir{"e2e_round"};
    std::filesystem::path path = dir.Write("words.txt", std::string(kWord) + "\n");
};

std::string Rows(const Screen& screen) {
    std::string out;
    for (int r = 0; r < 25; ++r) out += screen.Text(r, 0, 80) + "\n";
    return out;
}

// The game played with the one word, silent, in a terminal of its own.
struct OneWordGame {
    static Spawn Silent(const WordFile& words) {
        Spawn spawn;
        spawn.args = {"--mute", "--woorden", words.path.string()};
        return spawn;
    }
    WordFile words;
    Session session{LJ_BINARY, Silent(words)};
};

// From the main menu into the search of a game of three (or `players`) on
// level 1 (or `level`).
void StartGame(Session& s, int players = 3, int level = 1) {
    s.Write("1");
    ASSERT_TRUE(s.UntilText("Kies het aantal spelers")) << Rows(s.screen);
    s.Write(std::to_string(players));
    ASSERT_TRUE(s.UntilText("Kies het spelniveau")) << Rows(s.screen);
    s.Write(std::to_string(level));
    ASSERT_TRUE(s.UntilText("DRUK OP DE VOLGENDE TOETS")) << Rows(s.screen);
}

// From a game: Esc and J leave it for the main menu, 9 ends the program.
void LeaveAndEnd(Session& s) {
    s.Write("\x1b");
    ASSERT_TRUE(s.UntilText("Spel afbreken? (J/N)")) << Rows(s.screen);
    s.Write("j");
    ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
    s.Write("9");
    EXPECT_EQ(s.Exit(), 0);
}

TEST(E2ePlay, SpaceEnterAndTabBuzzAndTheTypedAnswerIsJudged) {
    OneWordGame game;
    Session& s = game.session;
    ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);

    // Space and Enter: the answer box opens for player 1 and player 2; Esc
    // and J leave the game for the main menu.
    const struct {
        const char* bytes;
        const char* player;
    } buzzers[] = {{" ", "Speler 1"}, {"\r", "Speler 2"}};
    for (const auto& b : buzzers) {
        SCOPED_TRACE(b.player);
        StartGame(s);
        s.Write(b.bytes);
        ASSERT_TRUE(s.Until([&] { return s.screen.Text(18, 25, 8) == b.player && s.screen.Text(20, 20, 6) == "Woord:"; }))
            << Rows(s.screen);
        s.Write("\x1b");
        ASSERT_TRUE(s.UntilText("Spel afbreken? (J/N)")) << Rows(s.screen);
        s.Write("j");
        ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
    }

    // Tab for player 3, who types the word: G O E D, and the points at stake
    // when he pressed go to him alone.
    StartGame(s);
    s.Write("\t");
    ASSERT_TRUE(s.Until([&] { return s.screen.Text(18, 25, 8) == "Speler 3"; })) << Rows(s.screen);
    const std::string value = s.screen.Text(22, 67, 2);
    ASSERT_TRUE(value == "30" || value == "29") << value;  // pressed within the first step or two
    s.Write(kWord);
    ASSERT_TRUE(s.Until([&] { return s.screen.Text(20, 27, 9) == "KERSTBOOM"; })) << Rows(s.screen);
    s.Write("\r");
    ASSERT_TRUE(s.UntilText("G O E D", 15000)) << Rows(s.screen);
    ASSERT_TRUE(s.Until([&] { return s.screen.Text(19, 60, 16) == "Speler 3 .... " + value; })) << Rows(s.screen);
    EXPECT_EQ(s.screen.Text(17, 60, 16), "Speler 1 ....  0");
    EXPECT_EQ(s.screen.Text(18, 60, 16), "Speler 2 ....  0");

    LeaveAndEnd(s);  // in the pause before the next round
}

// The first field of a game at level 3, as the terminal shows it.
std::vector<std::string> FirstField(const Spawn& spawn) {
    Session s(LJ_BINARY, spawn);
    std::vector<std::string> rows;
    EXPECT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
    StartGame(s, 1, 3);
    // 24 letters a row in every second column from column 17, rows 4 to 15.
    for (int row = 3; row < 15; ++row) {
        std::string letters;
        for (int c = 0; c < 24; ++c) letters += s.screen.Text(row, 16 + 2 * c, 1);
        rows.push_back(letters);
    }
    LeaveAndEnd(s);
    return rows;
}

// A chosen game is the same in the terminal as on the headless console and
// the page; the game of the day is that of the terminal's local date.
TEST(E2ePlay, AChosenGameAndTheGameOfTheDay) {
    Spawn chosen;
    chosen.args = {"--mute", "--zaad", "2026"};
    EXPECT_EQ(FirstField(chosen), test::kGame2026Level3);
    // Where it is 14 hours ahead of UTC and where it is 12 behind, the date
    // is never the same: each plays its own date's game.
    const auto dayNumber = [](int hoursAhead) {
        const std::time_t then = std::time(nullptr) + hoursAhead * 3600;
        std::tm tm{};
        gmtime_r(&then, &tm);
        return std::to_string((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday);
    };
    for (const auto& [zone, hours] : std::vector<std::pair<std::string, int>>{{"TZ=<+14>-14", 14}, {"TZ=<-12>+12", -12}}) {
        SCOPED_TRACE(zone);
        Spawn spawn;
        spawn.args = {"--mute", "--dag"};
        spawn.env = {zone};
        std::string number;
        std::vector<std::string> day;
        do {
            number = dayNumber(hours);
            day = FirstField(spawn);
        } while (dayNumber(hours) != number);  // midnight passed there meanwhile: again
        Spawn numbered;
        numbered.args = {"--mute", "--zaad", number};
        EXPECT_EQ(day, FirstField(numbered));
    }
}

// A screen reader on the console reads where the terminal's cursor is:
// while the answer is typed, the cursor is shown and stands just after the
// last letter typed, and moves as the line is edited.
TEST(E2ePlay, TheCursorStandsWhereTheAnswerIsTyped) {
    OneWordGame game;
    Session& s = game.session;
    ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
    StartGame(s);
    EXPECT_FALSE(s.screen.cursorVisible);  // nothing to type while searching
    s.Write("\t");
    ASSERT_TRUE(s.Until([&] { return s.screen.Text(20, 20, 6) == "Woord:" && s.screen.cursorVisible; })) << Rows(s.screen);
    // The answer's field starts in column 28 of row 21.
    const auto at = [&](int row, int column) { return s.screen.cursor.row == row && s.screen.cursor.col == column; };
    EXPECT_TRUE(at(20, 27)) << s.screen.cursor.row << "," << s.screen.cursor.col;
    const struct {
        const char* keys;
        const char* answer;
        int column;  // 0-based, as the emulator counts
    } steps[] = {
        {"ker", "KER", 30},           {"\x1b[D\x1b[D", "KER", 28},  // two to the left
        {"\x1b[F", "KER", 30},                                      // End
        {"\x7f", "KE ", 29},                                        // Backspace
        {"rstboom", "KERSTBOOM", 36},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.answer);
        s.Write(step.keys);
        ASSERT_TRUE(s.Until([&] {
            return s.screen.Text(20, 27, static_cast<int>(std::strlen(step.answer))) == step.answer && at(20, step.column);
        })) << Rows(s.screen)
            << s.screen.cursor.row << "," << s.screen.cursor.col;
        EXPECT_TRUE(s.screen.cursorVisible);
    }
    // Answered: nothing more to type.
    s.Write("\r");
    ASSERT_TRUE(s.Until([&] { return !s.screen.cursorVisible; })) << Rows(s.screen);
    LeaveAndEnd(s);
}

// Each frame reaches the terminal whole, in one write: its cells, then the
// cursor's place, then whether the cursor shows; bracketed as synchronized
// output where the terminal has that (it answers the question, or its
// description says so). Every prefix of what the game wrote is a moment
// some read of the terminal may show: in none does a shown cursor stand
// anywhere but in the answer's field, and where frames are bracketed no
// byte comes outside them and none shows the answer box half drawn or
// without its cursor.
TEST(E2ePlay, EachFrameArrivesWholeWithTheCursorInItsPlace) {
    // xterm's description with synchronized output added.
    const test::TempDir terminfo("e2e_terminfo");
    const std::string source = terminfo.Write(
        "lj-sync.src",
        "lj-sync|xterm-256color with synchronized output,\n\tSync=\\E[?2026%?%p1%{1}%-%tl%eh%;,\n\tuse=xterm-256color,\n");
    ASSERT_EQ(std::system(("tic -x -o '" + terminfo.path.string() + "' '" + source + "'").c_str()), 0);
    const std::string question = "\x1b[?2026$p";
    const std::string begin = "\x1b[?2026h";
    const std::string end = "\x1b[?2026l";

    const struct {
        const char* name;
        bool sync;       // the terminal has synchronized output
        bool described;  // its description says so
    } cases[] = {{"without synchronized output", false, false}, {"asked", true, false}, {"described", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordFile words;
        Spawn spawn = OneWordGame::Silent(words);
        spawn.synchronizedOutput = c.sync;
        if (c.described) spawn.env = {"TERMINFO=" + terminfo.path.string(), "TERM=lj-sync"};
        Session s(LJ_BINARY, spawn);
        ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
        StartGame(s);
        s.Write("\t");
        ASSERT_TRUE(s.Until([&] { return s.screen.Text(20, 20, 6) == "Woord:" && s.screen.cursorVisible; })) << Rows(s.screen);
        for (const auto& [keys, column] : {std::pair{"ker", 30}, std::pair{"\x1b[D", 29}}) {
            s.Write(keys);
            ASSERT_TRUE(s.Until([&] { return s.screen.cursor.col == column; })) << Rows(s.screen);
        }
        const std::string out = s.output;
        LeaveAndEnd(s);

        // Asked once, unless the description tells; bracketed only where
        // the terminal has it, from the first frame after it said so.
        EXPECT_EQ(out.find(question) == 0, !c.described);
        EXPECT_EQ(out.find(question, 1), std::string::npos);
        const std::size_t first = out.find(begin);
        ASSERT_EQ(first != std::string::npos, c.sync);
        if (c.sync) {
            EXPECT_LT(first, out.find("DRUK OP DE VOLGENDE"));
            for (std::size_t at = first; at < out.size();) {
                ASSERT_EQ(out.compare(at, begin.size(), begin), 0)
                    << "outside a frame: " << testing::PrintToString(out.substr(at, 80));
                const std::size_t close = out.find(end, at);
                ASSERT_NE(close, std::string::npos);
                const std::size_t next = out.find(begin, at + begin.size());
                ASSERT_TRUE(next == std::string::npos || next > close) << "a frame begun in a frame";
                at = close + end.size();
            }
        }

        // Byte by byte, from the first moment the game hid the cursor.
        Screen replay(25, 80);
        replay.synchronizedOutput = c.sync;
        bool playing = false;
        int frames = -1;
        for (std::size_t i = 0; i < out.size(); ++i) {
            replay.Feed(std::string_view(out).substr(i, 1));
            playing = playing || !replay.cursorVisible;
            if (!playing) continue;
            const bool word = replay.Text(20, 20, 6) == "Woord:";
            if (replay.cursorVisible) {
                ASSERT_TRUE(word && replay.cursor.row == 20 && replay.cursor.col >= 27 && replay.cursor.col <= 36)
                    << "the cursor shown at " << replay.cursor.row << "," << replay.cursor.col << " after byte " << i << " of "
                    << out.size() << "\n"
                    << Rows(replay);
            }
            if (!c.sync || replay.frameMarks() == frames) continue;
            frames = replay.frameMarks();
            const bool player = replay.Text(18, 25, 6) == "Speler";
            // The box whole, with its cursor shown in the same frame.
            if (player || word) {
                ASSERT_TRUE(player && word && replay.Text(18, 32, 1) == "3" && !replay.Contains("DRUK OP") &&
                            replay.cursorVisible)
                    << "half a frame after byte " << i << "\n"
                    << Rows(replay);
            }
        }
        EXPECT_TRUE(playing);
    }
}

// The rest of a key's sequence a third of a second after its Esc: still
// one key when ESCDELAY allows a second, Esc and three more keys when the
// default 40 ms hold.
TEST(E2ePlay, EscdelayIsHowLongAnEscWaitsForTheRestOfASequence) {
    for (const bool longDelay : {true, false}) {
        SCOPED_TRACE(longDelay ? "ESCDELAY=1000" : "no ESCDELAY");
        Spawn spawn;
        spawn.args = {"--mute"};
        if (longDelay) spawn.env = {"ESCDELAY=1000"};
        Session s(LJ_BINARY, spawn);
        ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
        s.Write("2");
        ASSERT_TRUE(s.UntilText("ALGEMEEN")) << Rows(s.screen);
        s.Write("\x1b");
        s.Idle(300);
        s.Write("[6~");  // with the Esc: PgDn
        if (longDelay) {
            ASSERT_TRUE(s.UntilText("Hoe sneller de speler")) << Rows(s.screen);
            s.Write("\x1b");
        } else {
            ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
            s.Idle(100);
            EXPECT_FALSE(s.screen.Contains("Hoe sneller")) << Rows(s.screen);
        }
        ASSERT_TRUE(s.UntilText("Kies een mogelijkheid")) << Rows(s.screen);
        s.Write("9");
        EXPECT_EQ(s.Exit(), 0);
    }
}

}  // namespace
}  // namespace lj::e2e
