// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real binary in a pseudo-terminal, read through a real terminal
// emulator: what the player sees, the keys, resizing, suspending, and the
// terminal given back as it was however the program ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "backends/realtime/realtime_clock.h"
#include "backends/terminal/terminal.h"
#include "console/screen_dump.h"
#include "pty_session.h"

namespace lj::e2e {
namespace {

constexpr int kTimeoutMs = 5000;
const std::string kMenuPrompt = "Kies een mogelijkheid";

std::string GoldenText(const std::string& name) {
    std::ifstream in(std::string(LJ_GOLDEN_DIR) + "/" + name + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text rows of a golden screen (its first 25 lines).
std::string GoldenRows(const std::string& name) {
    const std::string all = GoldenText(name);
    std::size_t at = 0;
    for (int r = 0; r < kRows && at != std::string::npos; ++r) at = all.find('\n', at + 1);
    return all.substr(0, at == std::string::npos ? all.size() : at + 1);
}

std::string ScreenRows(const Screen& screen, int top = 0, int left = 0) {
    std::string out;
    for (int r = 0; r < kRows; ++r) out += screen.Text(top + r, left, kColumns) + "\n";
    return out;
}

// Waits tick by tick, as the game's loops wait, until a key comes.
void TickUntilAKey(Backend& backend) {
    std::vector<std::string> keys;
    for (std::int64_t tick = 1; keys.empty(); ++tick) {
        backend.WaitUntil(StartOfTick(tick));
        backend.ReadKeys(keys);
    }
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

TEST(E2eTerminal, TitleScreenShowsTheConsoleCellsAndColours) {
    struct Case {
        const char* term;
        bool boldIsBright;
        int shadeFg;  // the terminal colour of white on the shaded frame
        bool shadeBold;
        bool altScreen;  // the console of Linux has none
    };
    // The Linux console's description names no size: the game takes the
    // terminal's own.
    for (const Case& c : {Case{"xterm-256color", false, 15, false, true}, Case{"xterm", true, 7, true, true},
                          Case{"linux", true, 7, true, false}}) {
        SCOPED_TRACE(c.term);
        Spawn spawn;
        spawn.env = {std::string("TERM=") + c.term};
        Session s(LJ_BINARY, spawn);
        // Every cell and every colour as the console holds them (where a
        // hidden cursor stands cannot be seen, so it is left out).
        const auto cells = [](const std::string& dump) { return dump.substr(0, dump.find("-- cursor")); };
        const std::string golden = cells(GoldenText("main_menu_colour"));
        s.Until([&] { return cells(DumpScreen(s.screen.AsPcScreen(0, 0, c.boldIsBright))) == golden; });
        EXPECT_EQ(cells(DumpScreen(s.screen.AsPcScreen(0, 0, c.boldIsBright))), golden);
        EXPECT_FALSE(s.screen.cursorVisible);
        // PC colour 4 (red) is the terminal's colour 1, PC 1 (blue) its 4.
        const auto shade = s.screen.At(0, 0);
        EXPECT_EQ(shade.ch, U'\u2591');
        EXPECT_EQ(shade.fg, c.shadeFg);
        EXPECT_EQ(shade.bg, 1);
        EXPECT_EQ(shade.bold, c.shadeBold);
        EXPECT_EQ(s.screen.At(2, 10).bg, 4);
        EXPECT_EQ(s.screen.altScreen, c.altScreen);
        s.pty.Write("9");
        EXPECT_EQ(s.Exit(), 0);
    }
}

TEST(E2eTerminal, MonochromeDisplaysUseAttributesOnly) {
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"NO_COLOR=1"}, std::vector<std::string>{"TERM=xterm-mono"},
          std::vector<std::string>{"--mono"}}) {
        SCOPED_TRACE(env[0]);
        Spawn spawn;
        if (env[0] == "--mono")
            spawn.args = env;
        else
            spawn.env = env;
        Session s(LJ_BINARY, spawn);
        s.Until([&] { return ScreenRows(s.screen) == GoldenRows("main_menu_mono"); });
        EXPECT_EQ(ScreenRows(s.screen), GoldenRows("main_menu_mono"));
        for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 3}, std::pair{14, 30}, std::pair{23, 30}}) {
            const auto cell = s.screen.At(row, column);
            EXPECT_EQ(cell.fg, -1);
            EXPECT_EQ(cell.bg, -1);
            EXPECT_TRUE(cell.bold);  // white is the bright colour
        }
        s.pty.Write("9");
        EXPECT_EQ(s.Exit(), 0);
    }
}

TEST(E2eTerminal, WithoutUtf8TheFrameIsDrawnWithLineGraphics) {
    Spawn spawn;
    spawn.env = {"LC_ALL=C"};
    Session s(LJ_BINARY, spawn);
    ASSERT_TRUE(s.UntilText(kMenuPrompt)) << ScreenRows(s.screen);
    EXPECT_EQ(s.screen.At(1, 3).ch, U'\u250C');  // the double corner as a single one
    EXPECT_EQ(s.screen.At(1, 10).ch, U'\u2500');
    EXPECT_EQ(s.screen.At(5, 3).ch, U'\u2502');
    EXPECT_EQ(s.screen.At(0, 0).ch, U'\u2592');  // the shade
    EXPECT_NE(s.screen.At(4, 14).ch, U' ');      // the banner's blocks
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) EXPECT_GE(s.screen.At(r, c).ch, U' ');
    }
    s.pty.Write("9");
    EXPECT_EQ(s.Exit(), 0);
}

// However the program ends, the terminal is as it was: the modes, the main
// screen with what stood on it, the cursor shown.
TEST(E2eTerminal, EveryEndingGivesTheTerminalBack) {
    struct Case {
        const char* name;
        std::function<void(Pty&)> end;
        bool signalled;
        int status;  // exit status, or the signal
    };
    const Case cases[] = {
        {"9", [](Pty& p) { p.Write("9"); }, false, 0},
        {"Ctrl+C", [](Pty& p) { p.Write("\x03"); }, false, 130},
        {"SIGINT", [](Pty& p) { kill(p.pid(), SIGINT); }, false, 130},
        {"SIGTERM", [](Pty& p) { kill(p.pid(), SIGTERM); }, false, 143},
        {"SIGHUP", [](Pty& p) { kill(p.pid(), SIGHUP); }, false, 129},
        {"SIGSEGV", [](Pty& p) { kill(p.pid(), SIGSEGV); }, true, SIGSEGV},
        {"SIGABRT", [](Pty& p) { kill(p.pid(), SIGABRT); }, true, SIGABRT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(LJ_BINARY, {}, "prompt$ ");
        ASSERT_TRUE(s.UntilText(kMenuPrompt)) << ScreenRows(s.screen);
        EXPECT_FALSE(SameModes(s.pty.Modes(), s.before));  // raw while playing
        c.end(s.pty);
        const int status = s.Exit();
        ASSERT_NE(status, -1) << "did not end";
        if (c.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.status);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.status);
        }
        EXPECT_TRUE(SameModes(s.pty.Modes(), s.before));
        EXPECT_FALSE(s.screen.altScreen);
        EXPECT_TRUE(s.screen.cursorVisible);
        EXPECT_EQ(s.screen.Text(0, 0, 8), "prompt$ ");
        // The keyboard's modes were never touched: no application cursor
        // keys or keypad switched on and left behind.
        EXPECT_EQ(s.output.find("\x1b[?1h"), std::string::npos);
        EXPECT_EQ(s.output.find("\x1b="), std::string::npos);
    }
}

TEST(E2eTerminal, TooSmallShowsANoticeAndLargerCentresTheScreen) {
    Session s(LJ_BINARY);
    ASSERT_TRUE(s.UntilText(kMenuPrompt));
    s.screen.Resize(20, 60);
    s.pty.Resize(20, 60);
    ASSERT_TRUE(s.UntilText("80 x 25, nu: 60 x 20")) << ScreenRows(s.screen);
    EXPECT_TRUE(s.screen.Contains("te klein"));
    EXPECT_FALSE(s.screen.Contains(kMenuPrompt));
    // Narrower than its longest line: the notice wraps, nothing is cut.
    s.screen.Resize(10, 50);
    s.pty.Resize(10, 50);
    ASSERT_TRUE(s.UntilText("80 x 25, nu: 50 x 10")) << ScreenRows(s.screen);
    EXPECT_TRUE(s.Until([&] {
        return s.screen.Contains("Het spel staat stil tot het venster groot genoeg") && s.screen.Text(6, 23, 3) == "is.";
    })) << ScreenRows(s.screen);

    s.screen.Resize(30, 100);
    s.pty.Resize(30, 100);
    const int top = (30 - kRows) / 2;
    const int left = (100 - kColumns) / 2;
    s.Until([&] { return ScreenRows(s.screen, top, left) == GoldenRows("main_menu_colour"); });
    // Repainted whole: the full title screen, in the middle.
    EXPECT_EQ(ScreenRows(s.screen, top, left), GoldenRows("main_menu_colour"));
    EXPECT_EQ(s.screen.Text(top - 1, left, kColumns), std::string(kColumns, ' '));
    EXPECT_EQ(s.screen.Text(top, left - 1, 1), " ");

    s.pty.Write("9");
    EXPECT_EQ(s.Exit(), 0);
}

// While the notice stands, the game's clock stands still: a backend that
// shows, tick by tick, how far its clock has fallen behind real time. Until
// the terminal is too small, not at all; then by at least as long as the
// notice was seen, and by no more than the time since the terminal shrank.
// A busy machine (the sanitizer builds run side by side) may put a few
// milliseconds between two readings: kSlackMs, far below the notice's time.
TEST(E2eTerminal, TheClockStandsStillWhileTheTerminalIsTooSmall) {
    Session s({}, [] {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::string error;
        auto backend = OpenTerminal({}, error);
        if (!backend) return 1;
        const std::int64_t startNs = realtime::MonoNs();
        const SubTicks start = backend->Now();
        std::vector<std::string> keys;
        for (SubTicks at = start; keys.empty(); at += kSubTicksPerTick) {
            backend->WaitUntil(at);
            const std::int64_t ranNs = realtime::NsFromSubTicks(backend->Now() - start);
            const std::string line = "held " + std::to_string((realtime::MonoNs() - startNs - ranNs) / 1'000'000) + " ms";
            ScreenImage image;
            for (std::size_t i = 0; i < line.size(); ++i)
                image.at(1, 1 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(line[i]), 0x07};
            backend->Present(image);
            backend->ReadKeys(keys);
        }
        return 0;
    });
    const auto heldMs = [&]() -> std::optional<long> {
        const std::string text = s.screen.Text(0, 0, 20);
        if (text.rfind("held ", 0) != 0) return std::nullopt;
        return std::stol(text.substr(5));
    };
    constexpr long kSlackMs = 30;
    ASSERT_TRUE(s.Until([&] { return heldMs().has_value(); })) << ScreenRows(s.screen);
    EXPECT_LE(*heldMs(), kSlackMs);

    const std::int64_t shrunk = NowNs();
    s.screen.Resize(20, 60);
    s.pty.Resize(20, 60);
    ASSERT_TRUE(s.UntilText("te klein"));
    const std::int64_t noticed = NowNs();
    s.Idle(4 * kSlackMs);
    // The game may end its hold as soon as the size is back.
    const long least = static_cast<long>((NowNs() - noticed) / 1'000'000);
    s.screen.Resize(25, 80);
    s.pty.Resize(25, 80);
    ASSERT_TRUE(s.Until([&] { return heldMs().value_or(0) >= least; }, 2000))
        << "held less than the " << least << " ms of the notice: " << s.screen.Text(0, 0, 20);
    EXPECT_LE(*heldMs(), (NowNs() - shrunk) / 1'000'000 + kSlackMs);
    s.Write("q");
    EXPECT_EQ(s.Exit(), 0);
}

TEST(E2eTerminal, CtrlZSuspendsWithTheTerminalRestoredAndRepaintsOnReturn) {
    Spawn spawn;
    spawn.jobControl = true;
    Session s(LJ_BINARY, spawn, "prompt$ ");
    ASSERT_TRUE(s.UntilText(kMenuPrompt));
    s.pty.Write("\x1a");
    ASSERT_TRUE(s.WaitStopped());
    EXPECT_FALSE(s.screen.altScreen);
    EXPECT_TRUE(s.screen.cursorVisible);
    EXPECT_TRUE(SameModes(s.pty.Modes(), s.before));
    EXPECT_EQ(s.screen.Text(0, 0, 8), "prompt$ ");

    const std::size_t bytesBefore = s.screen.bytes();
    s.pty.Continue();
    s.Until([&] { return s.screen.altScreen && ScreenRows(s.screen) == GoldenRows("main_menu_colour"); });
    EXPECT_EQ(ScreenRows(s.screen), GoldenRows("main_menu_colour"));
    EXPECT_GE(s.screen.bytes() - bytesBefore, std::size_t{kCells});  // all of it, not just what changed
    EXPECT_FALSE(SameModes(s.pty.Modes(), s.before));
    s.pty.Write("9");
    const int status = s.Exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A stop from outside (SIGSTOP: a debugger, kill -STOP) cannot be caught.
// Meanwhile the shell may set the terminal's modes back and write over the
// screen; at the SIGCONT the game takes the terminal again and paints it
// whole.
TEST(E2eTerminal, AStopFromOutsideRepaintsOnContinue) {
    Session s(LJ_BINARY);
    ASSERT_TRUE(s.UntilText(kMenuPrompt));
    const termios playing = s.pty.Modes();
    const pid_t pid = s.pty.pid();
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    const int tty = open(ptsname(s.pty.master()), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(tty, 0);
    ASSERT_EQ(tcsetattr(tty, TCSANOW, &s.before), 0);
    close(tty);
    s.screen.Feed("\x1b[2J\x1b[Hprompt$ ");

    ASSERT_EQ(kill(pid, SIGCONT), 0);
    s.Until([&] { return ScreenRows(s.screen) == GoldenRows("main_menu_colour"); });
    EXPECT_EQ(ScreenRows(s.screen), GoldenRows("main_menu_colour"));
    EXPECT_TRUE(SameModes(s.pty.Modes(), playing));
    s.pty.Write("9");
    EXPECT_EQ(s.Exit(), 0);
}

TEST(E2eTerminal, InstructionsTurnWithPgDnPgUpAndEscLeaves) {
    Session s(LJ_BINARY);
    ASSERT_TRUE(s.UntilText(kMenuPrompt));
    s.pty.Write("2");
    ASSERT_TRUE(s.UntilText("ALGEMEEN")) << ScreenRows(s.screen);
    s.pty.Write("\x1b[6~");  // PgDn
    ASSERT_TRUE(s.UntilText("Hoe sneller de speler")) << ScreenRows(s.screen);
    s.pty.Write("\x1b[6~");
    ASSERT_TRUE(s.UntilText("BEDIENING COMPUTER")) << ScreenRows(s.screen);
    s.pty.Write("\x1b[5~");  // PgUp
    ASSERT_TRUE(s.UntilText("Hoe sneller de speler")) << ScreenRows(s.screen);
    s.pty.Write("\x1b");  // Esc, alone: taken as Esc after the short delay
    ASSERT_TRUE(s.UntilText(kMenuPrompt)) << ScreenRows(s.screen);
    EXPECT_FALSE(s.screen.Contains("Hoe sneller"));
    s.pty.Write("9");
    EXPECT_EQ(s.Exit(), 0);
}

TEST(E2eTerminal, WithoutATerminalTheProgramSaysSoAndExits2) {
    // Standard input from /dev/null and standard output into a pipe.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        execl(LJ_BINARY, LJ_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    pollfd p{out[0], POLLIN, 0};
    while (poll(&p, 1, kTimeoutMs) > 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(text.find("must be a terminal"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// The backend blinks by itself: a blinking cell alternates between its
// glyph and its background every 16 frames of 70 Hz (0.229 s), as the PC's
// text does, and only that cell is sent.
TEST(E2eTerminal, BlinkingCellsBlinkAndOnlyTheyAreResent) {
    const auto driver = [] {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::string error;
        auto backend = OpenTerminal({}, error);
        if (!backend) return 1;
        ScreenImage image;
        image.at(5, 10) = Cell{'X', 0x9E};  // yellow on blue, blinking
        image.at(5, 12) = Cell{'Y', 0x1E};  // the same, steady
        backend->Present(image);
        TickUntilAKey(*backend);
        return 0;
    };
    Session s({}, driver);
    const Screen& screen = s.screen;
    const auto until = [&](char32_t ch) { return s.Until([&] { return screen.At(4, 9).ch == ch; }, 2000); };
    ASSERT_TRUE(until(U'X'));
    EXPECT_EQ(screen.At(4, 9).fg, 11);
    EXPECT_EQ(screen.At(4, 9).bg, 4);
    // Four halves after the first change: the time between two changes is
    // read over all of them, so that a late read costs little.
    constexpr int kHalves = 4;
    std::vector<std::int64_t> changes;
    for (int half = 0; half <= kHalves; ++half) {
        const std::size_t before = s.output.size();
        ASSERT_TRUE(until(half % 2 == 0 ? U' ' : U'X')) << half;
        changes.push_back(NowNs());
        EXPECT_LT(s.output.size() - before, 40u) << half << ": " << testing::PrintToString(s.output.substr(before));
        EXPECT_EQ(screen.At(4, 9).bg, 4);  // the background stays
        EXPECT_EQ(screen.At(4, 11).ch, U'Y');
    }
    const double halfMs = static_cast<double>(changes[kHalves] - changes[0]) / kHalves / 1e6;
    EXPECT_NEAR(halfMs, 16 * 1000.0 / 70, 0.1 * 16 * 1000.0 / 70);
    s.Write("q");
    EXPECT_EQ(s.Exit(), 0);
}

// Steady: bit 7 is the background's intensity, as SGR says it to a
// terminal of 16 colours, of 8 (reverse: no bright backgrounds there) and
// of none; nothing blinks, so nothing is sent again.
TEST(E2eTerminal, SteadyCellsStandOnABrightBackgroundInTheirSgr) {
    struct Look {
        int fg, bg;
        bool bold, reverse;
    };
    struct Case {
        const char* term;
        Look hint, white, plain;  // 0x9F the hint letter, 0xF0, 0x1F
    };
    const Case cases[] = {
        {"xterm-256color", {15, 12, false, false}, {0, 15, false, false}, {15, 4, false, false}},
        {"xterm", {7, 4, true, true}, {0, 7, false, true}, {7, 4, true, false}},
        {"xterm-mono", {-1, -1, true, true}, {-1, -1, true, true}, {-1, -1, true, false}},
    };
    // The three terminals side by side, over the same blink's half.
    std::vector<std::unique_ptr<Session>> sessions;
    for (const Case& c : cases) {
        sessions.push_back(std::make_unique<Session>(Spawn{}, [term = c.term] {
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            std::string error;
            auto backend = OpenTerminal({.blinkBit = BlinkBit::BrightBackground}, error);
            if (!backend) return 1;
            ScreenImage image;
            image.at(5, 10) = Cell{'X', 0x9F};
            image.at(5, 12) = Cell{'Y', 0xF0};
            image.at(5, 14) = Cell{'Z', 0x1F};
            backend->Present(image);
            TickUntilAKey(*backend);
            return 0;
        }));
    }
    std::vector<std::size_t> drawn;
    for (int half = 0; half < 2; ++half) {
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.term);
            Session& s = *sessions[i];
            const Screen& screen = s.screen;
            if (half == 0) {
                ASSERT_TRUE(s.Until([&] { return screen.At(4, 13).ch == U'Z'; }, 2000));
                drawn.push_back(s.output.size());
            }
            s.Poll();
            const auto expect = [&](int column, char32_t ch, const Look& look) {
                const auto cell = screen.At(4, column);
                EXPECT_EQ(cell.ch, ch);
                EXPECT_EQ(cell.fg, look.fg) << int(ch);
                EXPECT_EQ(cell.bg, look.bg) << int(ch);
                EXPECT_EQ(cell.bold, look.bold) << int(ch);
                EXPECT_EQ(cell.reverse, look.reverse) << int(ch);
            };
            expect(9, U'X', c.hint);
            expect(11, U'Y', c.white);
            expect(13, U'Z', c.plain);
            EXPECT_EQ(s.output.size(), drawn[i]) << testing::PrintToString(s.output.substr(drawn[i]));
        }
        if (half == 0) sessions.back()->Idle(300);  // longer than a blink's half
    }
    for (auto& s : sessions) {
        s->Write("q");
        EXPECT_EQ(s->Exit(), 0);
    }
}

// Nothing written to standard error while the game holds the terminal (a
// sound library's complaint, say) reaches the screen; after a crash it is
// shown, once the terminal is back, to explain what happened.
TEST(E2eTerminal, LibraryMessagesNeverLandOnTheGameScreen) {
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "crash" : "normal end");
        Spawn spawn;
        spawn.stderrToTerminal = true;
        Session s(spawn, [crash] {
            setenv("TERM", "xterm-256color", 1);
            {
                std::string error;
                auto backend = OpenTerminal({}, error);
                if (!backend) return 1;
                ScreenImage image;
                image.at(1, 1) = Cell{'G', 0x1F};
                backend->Present(image);
                std::fputs("LIBRARY NOISE", stderr);
                std::fflush(stderr);
                backend->WaitUntil(StartOfTick(2));
                if (crash) raise(SIGSEGV);
            }
            std::fputs("AFTER", stderr);
            return 0;
        });
        const int status = s.Exit();
        const std::string& output = s.output;
        ASSERT_NE(status, -1);
        EXPECT_FALSE(s.screen.altScreen);
        const std::size_t back = output.rfind("\x1b[?1049l");
        ASSERT_NE(back, std::string::npos);
        const std::size_t noise = output.find("LIBRARY NOISE");
        if (crash) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
            EXPECT_NE(noise, std::string::npos);
            EXPECT_GT(noise, back);  // only after the game's screen is gone
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(noise, std::string::npos);
            EXPECT_GT(output.find("AFTER"), back);
        }
    }
}

}  // namespace
}  // namespace lj::e2e
