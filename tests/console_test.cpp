// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The console's operations, on the headless backend.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "console/keys.h"

namespace lj {
namespace {

struct ConsoleTest : ::testing::Test {
    HeadlessBackend backend;
    Console con{backend};

    std::string Row(int row) {
        std::string s;
        for (int c = 1; c <= kColumns; ++c) s += static_cast<char>(con.CellChar(row, c));
        return s;
    }
};

TEST_F(ConsoleTest, PutTextWrapsBeforeAStringThatDoesNotFit) {
    struct Case {
        int column;
        std::string text;
        int expectRow;  // where the first character lands
        int expectColumn;
    };
    const std::vector<Case> cases = {
        {1, std::string(80, 'x'), 3, 1},  // exactly fits: stays on the row
        {2, std::string(80, 'x'), 4, 1},  // one too long: next row first
        {71, "0123456789", 3, 71},        // ends in column 80
        {72, "0123456789", 4, 1},
    };
    for (const auto& c : cases) {
        con.SetColours(7, 0);
        con.ClearScreen();
        con.SetCursor(3, c.column);
        con.PutText(c.text);
        EXPECT_EQ(con.CellChar(c.expectRow, c.expectColumn), c.text[0]) << c.column << " " << c.text.size();
    }
    // 80 characters from column 1 leave the cursor on the next row.
    con.SetCursor(3, 1);
    con.PutText(std::string(80, 'y'));
    EXPECT_EQ(con.CursorRow(), 4);
    EXPECT_EQ(con.CursorColumn(), 1);
}

TEST_F(ConsoleTest, TheBottomRowNeverScrolls) {
    con.ClearScreen();
    con.SetCursor(1, 1);
    con.PutText("top");
    for (int column : {79, 80}) {
        con.SetCursor(25, column);
        con.PutText("Z");
        EXPECT_EQ(con.CellChar(25, column), 'Z');
    }
    EXPECT_EQ(Row(1).substr(0, 3), "top");
    EXPECT_EQ(con.CursorRow(), 25);
    con.NewLine();
    EXPECT_EQ(con.CursorRow(), 25);
    EXPECT_EQ(Row(1).substr(0, 3), "top");
    EXPECT_EQ(Row(24), std::string(80, ' '));
}

TEST_F(ConsoleTest, NumbersAndFormats) {
    struct Case {
        std::string format;  // empty: PutNumber
        long long n;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", 3, " 3 "},  {"", 0, " 0 "},        {"", -12, "-12 "},     {"", 300, " 300 "},
        {"##", 5, " 5"}, {"##", 15, "15"},      {"###", 0, "  0"},     {"LETTERJAGT niveau##", 3, "LETTERJAGT niveau 3"},
        {"#", 2, "2"},   {"####", 120, " 120"}, {"(##).", 7, "( 7)."},  // the text around the run stands as it is
    };
    for (const auto& c : cases) {
        con.ClearScreen();
        con.SetCursor(5, 10);
        if (c.format.empty()) {
            con.PutNumber(c.n);
        } else {
            con.PutFormatted(c.format, c.n);
        }
        EXPECT_EQ(Row(5).substr(9, c.shown.size() + 1), c.shown + " ") << c.format << " " << c.n;
        EXPECT_EQ(con.CursorColumn(), 10 + static_cast<int>(c.shown.size()));
    }
}

TEST_F(ConsoleTest, ColoursAndTheBlinkBit) {
    struct Case {
        int fg, bg;
        int attr;
    };
    const std::vector<Case> cases = {
        {7, 0, 0x07}, {15, 1, 0x1F}, {31, 1, 0x9F}, {16, 0, 0x80}, {0, 7, 0x70}, {15, 12, 0x4F}, {14, 8, 0x0E},
    };
    for (const auto& c : cases) {
        con.SetColours(c.fg, c.bg);
        con.SetCursor(2, 2);
        con.PutText("A");
        EXPECT_EQ(con.CellAttr(2, 2), c.attr) << c.fg << " on " << c.bg;
    }
    con.SetColours(15, 1);
    con.SetColours(std::nullopt, 4);
    con.ClearScreen();
    EXPECT_EQ(con.CellAttr(25, 80), 0x4F);
    EXPECT_EQ(con.CursorRow(), 1);
    EXPECT_EQ(con.CursorColumn(), 1);
}

TEST_F(ConsoleTest, ReadCellsAndWriteCellsCopyEveryCellAndMoveNothing) {
    for (int r = 1; r <= kRows; ++r) {
        con.SetColours(16 + r % 16, r % 8);
        con.SetCursor(r, 1);
        con.PutText(std::string(r == 25 ? 79 : 80, static_cast<char>('A' + r)));
    }
    std::array<std::uint8_t, 4000> buffer{};
    con.SetColours(3, 5);
    con.SetCursor(7, 9);
    con.ReadCells(buffer);
    EXPECT_EQ(buffer[0], 'B');
    EXPECT_EQ(buffer[1], con.CellAttr(1, 1));
    EXPECT_EQ(buffer[2 * 80 * 2], 'D');
    const ScreenImage before = con.Image();
    con.SetColours(7, 0);
    con.ClearScreen();
    con.SetColours(3, 5);
    con.SetCursor(7, 9);
    con.WriteCells(buffer);
    EXPECT_EQ(con.Image().cells, before.cells);
    EXPECT_EQ(con.CursorRow(), 7);
    EXPECT_EQ(con.CursorColumn(), 9);
    con.PutText("x");
    EXPECT_EQ(con.CellAttr(7, 9), 0x53);
}

TEST_F(ConsoleTest, PollKeyReturnsKeysInTypedOrder) {
    backend.At(0, "a" + key::Left + key::Enter + "\xe9");
    EXPECT_EQ(con.PollKey(), "a");
    EXPECT_EQ(con.PollKey(), key::Left);
    EXPECT_EQ(con.PollKey(), key::Enter);
    EXPECT_EQ(con.PollKey(), "\xe9");
    EXPECT_EQ(con.PollKey(), "");
}

TEST_F(ConsoleTest, PollKeyWithNothingTypedReturnsAtOnceThenWaitsOneTick) {
    backend.At(50, "k");
    EXPECT_EQ(con.PollKey(), "");
    EXPECT_EQ(con.Tick(), 0);  // the first empty poll does not wait
    EXPECT_EQ(con.PollKey(), "");
    EXPECT_EQ(con.Tick(), 1);  // further empty polls wait for the next tick
    std::string k;
    while ((k = con.PollKey()).empty()) {
    }
    EXPECT_EQ(k, "k");
    EXPECT_EQ(con.Tick(), 50);
}

TEST_F(ConsoleTest, PauseConvertsSecondsToTicksHalvesToEven) {
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    const std::vector<Case> cases = {
        {0.05, 1}, {0.3, 5}, {0.5, 9}, {1.0, 18}, {25.0, 455}, {0.0, 0}, {2.5 / kTicksPerSecond, 2}, {3.5 / kTicksPerSecond, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecondsToTicks(c.seconds), c.ticks) << c.seconds;
        const auto before = backend.Now();
        con.Pause(c.seconds);
        EXPECT_EQ(TickOf(backend.Now()) - TickOf(before), c.ticks) << c.seconds;
    }
}

TEST_F(ConsoleTest, APauseOfNTicksLastsBetweenNMinusOneAndNTicks) {
    // Start in the middle of a tick: the first change comes early.
    backend.At(0, "");
    con.Pause(0.05);
    const SubTicks start = backend.Now();
    ASSERT_EQ(start % kSubTicksPerTick, 0);
    con.Tone(100, 0.5);  // moves nothing; the pause below starts on a boundary
    con.Pause(0.5);
    EXPECT_EQ(backend.Now() - start, 9 * kSubTicksPerTick);
    // Truly from the middle of a tick: the 34th of a run of half-tick tones
    // waits until the second one starts, half a tick in.
    for (int i = 0; i < 34; ++i) con.Tone(440, 0.5);
    const SubTicks mid = backend.Now();
    ASSERT_EQ(mid % kSubTicksPerTick, kSubTicksPerTick / 2);
    con.Pause(0.05);
    EXPECT_EQ(backend.Now(), mid + kSubTicksPerTick / 2) << "one tick change: half a tick";
    con.Pause(0.5);
    EXPECT_EQ(backend.Now(), mid + kSubTicksPerTick / 2 + 9 * kSubTicksPerTick);
}

TEST_F(ConsoleTest, ToneDurationsInThirtySecondsOfATick) {
    const std::vector<std::pair<double, SubTicks>> cases = {{0.3, 10}, {0.5, 16}, {1, 32}, {2, 64}, {0.1, 3}, {0, 1}, {0.01, 1}};
    for (const auto& [ticks, units] : cases) {
        backend.ClearTones();
        con.Tone(440, ticks);
        ASSERT_EQ(backend.Tones().size(), 1u);
        EXPECT_EQ(backend.Tones()[0].length, units) << ticks;
        con.Pause(5);
    }
}

TEST_F(ConsoleTest, ThirtyFourTonesTheLastWaitsForTheFirstToFinish) {
    for (int i = 0; i < 33; ++i) con.Tone(1000 + i, 1);
    EXPECT_EQ(backend.Now(), 0);  // one sounding, 32 waiting: nobody waited
    con.Tone(2000, 1);
    EXPECT_EQ(backend.Now(), 1 * kSubTicksPerTick);
    const auto& tones = backend.Tones();
    ASSERT_EQ(tones.size(), 34u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].start, static_cast<SubTicks>(i) * kSubTicksPerTick);  // back to back, never overlapping
    }
}

// The end of the program waits for what someone can hear: the game's own
// tones (and the clicks queued before them), of a run of clicks behind them
// only the one sounding; where nobody hears anything, nothing at all.
TEST(ConsolePlayOut, TheEndWaitsOnlyForTonesSomeoneHears) {
    constexpr SubTicks kTick = kSubTicksPerTick;
    struct Case {
        const char* name;
        bool audible;
        std::function<void(Console&)> queue;
        SubTicks waited;  // from the call until the backend is told to finish
    };
    const auto clicks = [](int n) {
        return [n](Console& c) {
            for (int i = 0; i < n; ++i) c.Click(200, 2);
        };
    };
    const auto verdict = [](Console& c) {
        c.Tone(1000, 1);
        c.Tone(30000, 1);
    };
    const Case cases[] = {
        {"nothing queued", true, [](Console&) {}, 0},
        {"a flood of clicks, heard", true, clicks(40), 2 * kTick},  // the queue full, one click starting
        {"a flood of clicks, unheard", false, clicks(40), 0},
        {"a verdict, heard", true, verdict, 2 * kTick},
        {"a verdict, unheard", false, verdict, 0},
        {"clicks behind a verdict", true,
         [&](Console& c) {
             verdict(c);
             clicks(20)(c);
         },
         2 * kTick},
        {"a verdict behind clicks", true,
         [&](Console& c) {
             clicks(5)(c);
             verdict(c);
         },
         12 * kTick},
        {"a tone too long to wait for", true, [](Console& c) { c.Tone(440, 65535); }, 190 * kTick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend({.audible = c.audible});
        Console con(backend);
        c.queue(con);
        const SubTicks start = backend.Now();
        con.PlayOutTones();
        EXPECT_TRUE(backend.Finished());
        EXPECT_EQ(backend.Now() - start, c.waited);
    }
}

// The PC's day: ticks counted from midnight up to 0x1800B0 (1573040), where
// the count starts again; the game reads them as seconds at 18.20648193359375
// ticks a second.
TEST_F(ConsoleTest, ClockSecondsAdvancesInWholeTicksAndWrapsAtMidnight) {
    constexpr double kSecondsPerTick = 1 / 18.20648193359375;
    HeadlessBackend late({.tickOfDayAtStart = 0x1800B0 - 2});
    Console c(late);
    EXPECT_DOUBLE_EQ(c.ClockSeconds(), 1573038 * kSecondsPerTick);
    c.Pause(0.05);
    EXPECT_DOUBLE_EQ(c.ClockSeconds(), 1573039 * kSecondsPerTick);
    EXPECT_NEAR(c.ClockSeconds(), 86399.9, 0.1) << "the last tick of the day";
    c.Pause(0.05);
    EXPECT_DOUBLE_EQ(c.ClockSeconds(), 0.0);
    c.Pause(0.05);
    EXPECT_DOUBLE_EQ(c.ClockSeconds(), kSecondsPerTick);

    HeadlessBackend noon({.tickOfDayAtStart = 786520});  // 12:00:00
    Console d(noon);
    EXPECT_NEAR(d.ClockSeconds(), 12 * 3600, 0.1);
}

TEST_F(ConsoleTest, RandomIsRepeatableFromItsSeedAndInRange) {
    con.SeedRandom(1234.5);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(con.Random());
        ASSERT_GE(first.back(), 0.0);
        ASSERT_LT(first.back(), 1.0);
    }
    con.SeedRandom(1234.5);
    for (double v : first) EXPECT_EQ(con.Random(), v);
    con.SeedRandom(1234.6);
    EXPECT_NE(con.Random(), first[0]);
}

// The generator is the game's own (xoshiro256**, its state filled by
// splitmix64 from the seed's 64 bits), so a seed gives these numbers on
// every machine and in the page alike: each as its 53 bits (r x 2^53).
TEST_F(ConsoleTest, RandomGivesTheSameNumbersFromASeedEverywhere) {
    struct Case {
        double seed;
        std::vector<std::uint64_t> bits;
    };
    const std::vector<Case> cases = {
        {0.0, {5415695640260286, 6735350249106120, 927921571702396, 3752300831360421}},
        {1234.5, {500066761821144, 4311897190497386, 2935686350745489, 6152321814182210}},
        {202603143.0, {4043310738624309, 4884187990101186, 156455267347367, 3625799476566174}},
        {-0.0, {7322194789569843, 4274409139334433, 2444033742286960, 8085568043226452}},
    };
    for (const Case& c : cases) {
        con.SeedRandom(c.seed);
        std::vector<std::uint64_t> bits;
        for (std::size_t i = 0; i < c.bits.size(); ++i) bits.push_back(static_cast<std::uint64_t>(con.Random() * 0x1p53));
        EXPECT_EQ(bits, c.bits) << c.seed;
    }
}

TEST_F(ConsoleTest, TimeoutEventFiresEveryPeriodBetweenStepsWhileEnabled) {
    std::vector<std::int64_t> fired;
    con.TimeoutArm(25, [&] { fired.push_back(con.Tick()); });
    con.Pause(1);  // armed, not enabled: nothing counts
    const auto start = con.Tick();
    con.TimeoutEnable();
    while (con.Tick() < start + 1000) con.PollKey();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], start + 455);
    EXPECT_EQ(fired[1], start + 910);
    // Disabling stops the count where it stands; enabling goes on from there.
    con.TimeoutDisable();
    con.Pause(100);
    con.TimeoutEnable();
    const auto resumed = con.Tick();
    while (fired.size() < 3) con.PollKey();
    EXPECT_EQ(fired[2], resumed + (start + 1365 - (start + 1000)));
}

TEST_F(ConsoleTest, ArmingSetsAFullCountAndLeavesTheEnabledFlagAsItIs) {
    std::vector<std::int64_t> fired;
    const auto handler = [&] { fired.push_back(con.Tick()); };
    // A count part run down and stopped starts afresh when armed again.
    con.TimeoutArm(2, handler);
    con.TimeoutEnable();
    con.Pause(1);
    con.TimeoutDisable();
    con.TimeoutArm(2, handler);
    con.Pause(1);
    EXPECT_TRUE(fired.empty()) << "arming does not enable";
    auto start = con.Tick();
    con.TimeoutEnable();
    while (fired.empty()) con.PollKey();
    EXPECT_EQ(fired[0], start + 36);
    // Armed again while enabled: still enabled, a full period from now.
    con.Pause(1);
    start = con.Tick();
    con.TimeoutArm(2, handler);
    while (fired.size() < 2) con.PollKey();
    EXPECT_EQ(fired[1], start + 36);
    con.TimeoutDisable();
}

TEST_F(ConsoleTest, RunOutsDuringOneOperationRunTheHandlerOnceAndKeepThePhase) {
    std::vector<std::int64_t> fired;
    con.TimeoutArm(1, [&] { fired.push_back(con.Tick()); });  // 18 ticks
    const auto start = con.Tick();
    con.TimeoutEnable();
    con.Pause(2.5);  // 46 ticks: the count runs out at 18 and at 36 inside it
    while (con.Tick() < start + 80) con.PollKey();
    EXPECT_EQ(fired, (std::vector<std::int64_t>{start + 46, start + 54, start + 72}));
    con.TimeoutDisable();
}

TEST_F(ConsoleTest, TimeoutHandlerIsNeverReentered) {
    int depth = 0, maxDepth = 0, runs = 0;
    con.TimeoutArm(1, [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        con.Pause(3);  // longer than the period: the event falls due inside
        --depth;
    });
    con.TimeoutEnable();
    for (int i = 0; i < 200; ++i) con.PollKey();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GT(runs, 1);
}

TEST_F(ConsoleTest, ArgumentsOutOfRangeGoToTheTrapAndDoNothing) {
    std::vector<std::pair<int, std::uint32_t>> faults;
    con.InstallErrorTrap([&](int code, std::uint32_t place) { faults.emplace_back(code, place); });
    con.SetCursor(3, 4);
    con.SetCursor(26, 1);
    con.SetCursor(1, 81);
    con.SetColours(32, 0);
    con.Tone(20, 1);
    con.Pause(-1);
    EXPECT_EQ(con.CellChar(0, 1), 0);
    con.SetColours(0, 16);
    con.Tone(32768, 1);
    EXPECT_EQ(con.CellAttr(1, 81), 0);
    ASSERT_EQ(faults.size(), 9u);
    for (const auto& f : faults) EXPECT_EQ(f.first, kFaultIllegalCall);
    EXPECT_NE(faults[0].second, faults[1].second);  // the place tells the call
    EXPECT_EQ(con.CursorRow(), 3);
    EXPECT_EQ(con.CursorColumn(), 4);
    EXPECT_TRUE(backend.Tones().empty());
    // The ends of every range are allowed.
    con.SetCursor(25, 80);
    con.SetCursor(1, 1);
    con.SetColours(31, 15);
    con.SetColours(0, 0);
    con.Tone(37, 1);
    con.Tone(32767, 1);
    EXPECT_EQ(con.CellAttr(25, 80), 0x07);
    EXPECT_EQ(faults.size(), 9u);
}

TEST_F(ConsoleTest, AFaultWithoutATrapOrInsideTheTrapEndsTheProgram) {
    EXPECT_THROW(con.SetCursor(0, 0), ProgramEnd);
    con.InstallErrorTrap([&](int, std::uint32_t) { con.SetCursor(99, 99); });
    EXPECT_THROW(con.SetColours(-1, 0), ProgramEnd);
}

// What the console asks the backend to wait for: in a run of empty polls
// only a key or the timeout event can change anything (a tone that is
// still sounding does not), so the backend may sleep until then.
TEST(ConsoleWaitTest, EmptyPollsWaitForAKeyOrTheTimeoutEventOnly) {
    struct Recorder : Backend {
        HeadlessBackend inner;
        std::vector<SubTicks> deadlines;
        SubTicks Now() override { return inner.Now(); }
        std::int64_t TickOfDayAtStart() override { return 0; }
        bool Monochrome() override { return false; }
        void Present(const ScreenImage& s) override { inner.Present(s); }
        void ReadKeys(std::vector<std::string>& out) override { inner.ReadKeys(out); }
        void WaitUntil(SubTicks deadline) override {
            deadlines.push_back(deadline);
            inner.WaitUntil(deadline);
        }
    } backend;
    Console con(backend);
    backend.inner.At(50, "x");
    con.Tone(440, 30);
    con.PollKey();
    EXPECT_TRUE(backend.deadlines.empty()) << "the first empty poll returns at once";
    while (con.PollKey().empty()) {
    }
    EXPECT_EQ(backend.inner.NowTick(), 50);
    ASSERT_FALSE(backend.deadlines.empty());
    for (const SubTicks d : backend.deadlines) EXPECT_EQ(d, kNoDeadline);

    backend.deadlines.clear();
    con.TimeoutArm(2, [] {});
    con.TimeoutEnable();
    const std::int64_t due = con.Tick() + 36;
    con.PollKey();
    con.PollKey();
    ASSERT_FALSE(backend.deadlines.empty());
    EXPECT_EQ(backend.deadlines.front(), StartOfTick(due));
    // Disabled, it is due no more.
    con.TimeoutDisable();
    backend.deadlines.clear();
    backend.inner.After(5, "y");
    while (con.PollKey().empty()) {
    }
    for (const SubTicks d : backend.deadlines) EXPECT_EQ(d, kNoDeadline);
}

// What a colour display shows of a cell, at a tick in the glyph's half of
// the blink cycle (0) and at one in the other half (5: frame 19 of 70 Hz).
TEST(HeadlessTest, ReportsWhatADisplayShowsOfEachCellBlinkingOrSteady) {
    struct Case {
        std::uint8_t attr;
        BlinkBit bit;
        ColourLook atTick0, atTick5;
    };
    using B = BlinkBit;
    const Case cases[] = {
        {0x1F, B::Blinks, {15, 1, true}, {15, 1, true}},
        {0x9F, B::Blinks, {15, 1, true}, {15, 1, false}},  // the hint letter blinks
        {0xF0, B::Blinks, {0, 7, true}, {0, 7, false}},
        {0x1F, B::BrightBackground, {15, 1, true}, {15, 1, true}},
        {0x9F, B::BrightBackground, {15, 9, true}, {15, 9, true}},  // steady, on light blue
        {0xF0, B::BrightBackground, {0, 15, true}, {0, 15, true}},
        {0x80, B::BrightBackground, {0, 8, true}, {0, 8, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attr) << (c.bit == B::Blinks ? " blinks" : " steady"));
        HeadlessBackend backend({.blinkBit = c.bit});
        ScreenImage image;
        image.at(4, 7) = Cell{'A', c.attr};
        backend.Present(image);
        EXPECT_EQ(backend.Shown(4, 7), c.atTick0);
        while (backend.NowTick() < 5) backend.WaitUntil(StartOfTick(5));
        EXPECT_EQ(backend.Shown(4, 7), c.atTick5);
        EXPECT_EQ(backend.Shown(4, 8), (ColourLook{7, 0, true}));
    }
}

TEST(HeadlessTest, AScriptThatRunsOutFailsWithAScreenDump) {
    HeadlessBackend backend({.idleLimitTicks = 100});
    Console con(backend);
    con.PutText("STILL WAITING");
    backend.At(3, "x");
    try {
        while (true) con.PollKey();
        FAIL();
    } catch (const ScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("STILL WAITING"), std::string::npos);
        EXPECT_LT(backend.NowTick(), 200);
    }
}

}  // namespace
}  // namespace lj
