// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The answer field: every key of the editor, its quirks, and how it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/answer.h"
#include "screens/line_editor.h"
#include "support.h"

namespace lj {
namespace {

using test::RowAttr;
using test::RowText;
using test::Table;
using test::TonesOf;

constexpr int kRow = 21;
constexpr int kOrigin = 28;

int EditorTones(const HeadlessBackend& backend) {
    int n = 0;
    for (const auto& t : TonesOf(backend)) n += (t.hz == 100 && t.length == 3);
    return n;
}

// What the field showed after the keys, just before the Enter that ends
// the entry.
struct Seen {
    std::string field;
    int cursorColumn = 0;
    bool cursorVisible = false;
};

struct Edit {
    std::string initial;
    int width;
    std::string keys;
    std::string result;  // as returned, after the Enter
    int cursor;          // editing position before the Enter: the cursor stands at origin + cursor - 1
};

std::string Pad(std::string s, int width) {
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

TEST(LineEditorTest, KeysOfTheEditor) {
    using key::Extended;
    const std::string full12 = "ABCDEFGHIJKL";
    const std::vector<Edit> cases = {
        // typing, always overtyping, small letters as capitals
        {"", 12, "woord", "WOORD", 6},
        {"", 12, "ABCDEFGHIJKLMN", full12, 13},  // past a full field only the tone
        {"", 12, "", "", 1},
        {"", 9, "ABC" + key::Left + key::Left + "x", "AXC", 3},
        {"", 12, "\x7f\x80\xe9\xff", "\x7f\x80\xe9\xff", 5},
        {"", 12, "A" + key::Tab + key::Up + key::Down + key::PgUp + key::PgDn + key::F1 + "\x01" + "B", "AB", 3},
        // Left, Right, Home, End
        {"", 12, "ABC" + key::Home + key::Left + "Z", "ZBC", 2},
        {"", 12, "AB" + key::Right + "C", "AB C", 5},  // Right past the end types a blank
        {"", 12, "ABC" + key::Home + key::Right + key::Right + "X", "ABX", 4},
        {"", 12, full12 + key::Right, full12, 13},
        {"", 12, "ABC" + key::Home + "X", "XBC", 2},
        {"", 12, "ABC" + key::Home + key::End + "D", "ABCD", 5},
        // Backspace
        {"", 12, "ABC" + key::Backspace, "AB", 3},
        {"", 12, "ABC" + key::Left + key::Backspace, "AC", 2},
        {"", 12, key::Backspace, "", 1},
        {"", 12, "ABC" + key::Home + key::Backspace, "ABC", 1},
        {"", 12, full12 + key::Backspace, "ABCDEFGHIJK", 12},
        {"", 12, full12 + key::Home + key::Backspace, full12, 1},
        // Del: the character under the cursor; the cursor stays
        {"", 12, "ABC" + key::Left + key::Del, "AB", 3},
        {"", 12, "ABC" + key::Home + key::Del, "BC", 1},
        {"", 12, "ABC" + key::Del, "ABC", 4},  // just past the end: nothing
        {"", 12, key::Del, "", 1},
        {"", 12, full12 + key::Del, full12, 13},
        {"", 12, full12 + key::Left + key::Del, "ABCDEFGHIJK", 12},
        // Ins: a blank at the cursor; the cursor stays on it
        {"", 12, key::Ins + key::Right + "B", " B", 3},
        {"", 12, key::Ins + key::End + "B", " B", 3},  // the blank is there without Right typing one
        {"", 12, "ABC" + key::Left + key::Ins + "X", "ABXC", 4},
        {"", 12, "ABC" + key::Ins + "D", "ABCD", 5},  // just past the end: nothing
        {"", 12, full12 + key::Home + key::Ins, " ABCDEFGHIJK", 1},
        // The scan-code byte is turned to capitals too.
        {"", 12, "ABC" + key::Home + key::CtrlLeft, "BC", 1},          // 0,115 as Del
        {"", 12, "ABC" + Extended(103) + "X", "XBC", 2},               // Ctrl+F10 as Home
        {"", 12, "ABC" + Extended(107) + "X", "ABX", 4},               // Alt+F4 as Left
        {"", 12, "AB" + Extended(109) + "C", "AB C", 5},               // Alt+F6 as Right
        {"", 12, "ABC" + key::Home + Extended(111) + "D", "ABCD", 5},  // Alt+F8 as End
        {"", 12, "ABC" + key::Home + Extended(114), " ABC", 1},        // Ctrl+PrtSc as Ins
        // An initial text: a full one is replaced by the first character
        // typed and kept by any other first key; a shorter one is overtyped.
        {"ABCDEFGHI", 9, "x", "X", 2},
        {"ABCDEFGHI", 9, key::Left + "Z", "ZBCDEFGHI", 2},
        {"ABCDEFGHI", 9, key::End + key::Backspace, "ABCDEFGH", 9},
        {"AB", 9, "X", "XB", 2},
        {"AB", 9, key::End + "C", "ABC", 4},
    };
    for (const Edit& c : cases) {
        SCOPED_TRACE("initial \"" + c.initial + "\", keys " + test::PrintableRun(c.keys));
        Table t;
        t.con.SetColours(0, 7);
        t.con.SetCursor(kRow, kOrigin, Cursor::Hidden);
        Seen seen;
        t.backend.At(1, c.keys);
        t.backend.After(1, HeadlessBackend::KeySource([&] {
                            const ScreenImage& s = t.backend.Presented();
                            seen = {RowText(s, kRow, kOrigin, c.width), s.cursorColumn, s.cursorVisible};
                            EXPECT_EQ(s.cursorRow, kRow);
                            return key::Enter;
                        }));
        std::string text = "junk";
        EditLine(t.con, t.gs, text, c.width, c.initial);

        EXPECT_EQ(text, Pad(c.result, c.width));
        EXPECT_EQ(seen.field, Pad(c.result, c.width));
        EXPECT_EQ(seen.cursorColumn, kOrigin + c.cursor - 1);
        EXPECT_TRUE(seen.cursorVisible);
        // Every key sounds, the Enter included.
        EXPECT_EQ(EditorTones(t.backend), static_cast<int>(key::Split(c.keys).size()) + 1);
        // The field is drawn in the caller's colours, and nothing past it.
        EXPECT_TRUE(RowAttr(t.con.Image(), kRow, kOrigin, c.width, 0x70));
        EXPECT_EQ(t.con.Image().at(kRow, kOrigin + c.width), (Cell{' ', 0x07}));
        EXPECT_EQ(t.con.Image().at(kRow, kOrigin - 1), (Cell{' ', 0x07}));
        // Back at the origin, hidden.
        EXPECT_EQ(t.con.CursorRow(), kRow);
        EXPECT_EQ(t.con.CursorColumn(), kOrigin);
        EXPECT_FALSE(t.con.Image().cursorVisible);
    }
}

TEST(LineEditorTest, TheFieldStartsBlankWithTheCursorOnItsFirstCellAndTypeAheadIsDropped) {
    Table t;
    t.con.SetCursor(kRow, kOrigin);
    t.con.PutText("XXXXXXXXXXXX");  // whatever stood there before
    t.con.SetColours(0, 7);
    t.con.SetCursor(kRow, kOrigin, Cursor::Hidden);
    Seen seen;
    t.backend.At(0, "1");  // the player's buzzer key, still in the buffer
    t.backend.After(5, HeadlessBackend::KeySource([&] {
                        const ScreenImage& s = t.backend.Presented();
                        seen = {RowText(s, kRow, kOrigin, 12), s.cursorColumn, s.cursorVisible};
                        return std::string("ok") + key::Enter;
                    }));
    std::string text;
    EditLine(t.con, t.gs, text, 9, "");
    EXPECT_EQ(seen.field, "         XXX");
    EXPECT_EQ(seen.cursorColumn, kOrigin);
    EXPECT_TRUE(seen.cursorVisible);
    EXPECT_EQ(text, "OK       ");
    EXPECT_EQ(RowText(t.con.Image(), kRow, kOrigin, 12), "OK       XXX");
}

TEST(LineEditorTest, TheFieldTakesTheCallersColoursAndLeavesThemCurrent) {
    Table t;
    t.con.SetColours(14, 1);
    t.con.SetCursor(kRow, kOrigin, Cursor::Hidden);
    t.backend.At(1, "ab" + key::Backspace + key::Home + key::Ins + key::Enter);
    std::string text;
    EditLine(t.con, t.gs, text, 9, "");
    EXPECT_EQ(text, " A       ");
    EXPECT_EQ(RowText(t.con.Image(), kRow, kOrigin, 9), " A       ");
    EXPECT_TRUE(RowAttr(t.con.Image(), kRow, kOrigin, 9, 0x1E));
    EXPECT_EQ(t.con.Image().at(kRow, kOrigin + 9), (Cell{' ', 0x07}));
    t.con.SetCursor(1, 1);
    t.con.PutText("x");
    EXPECT_EQ(t.con.CellAttr(1, 1), 0x1E);
}

TEST(LineEditorTest, EscOpensThePromptNGoesOnWhereItStoodJReturnsTheTextUnpadded) {
    const auto promptOpen = test::kAbortPrompt;
    for (const bool abandon : {false, true}) {
        Table t;
        t.con.SetColours(0, 7);
        t.con.SetCursor(kRow, kOrigin, Cursor::Hidden);
        Seen afterPrompt;
        t.backend.At(1, "AB" + key::Left + key::Esc);
        t.backend.When(promptOpen, abandon ? "J" : "N", 5);
        t.backend.After(3, HeadlessBackend::KeySource([&] {
                            const ScreenImage& s = t.backend.Presented();
                            afterPrompt = {RowText(s, kRow, kOrigin, 9), s.cursorColumn, s.cursorVisible};
                            return "X" + key::Enter;
                        }));
        std::string text;
        EditLine(t.con, t.gs, text, 9, "");
        EXPECT_EQ(t.gs.AbortRequested, abandon);
        if (abandon) {
            EXPECT_EQ(text, "AB");
            EXPECT_EQ(t.backend.Pending(), 1u);  // nothing more was read
        } else {
            EXPECT_EQ(afterPrompt.field, "AB       ");
            EXPECT_EQ(afterPrompt.cursorColumn, kOrigin + 1);
            EXPECT_TRUE(afterPrompt.cursorVisible);
            EXPECT_EQ(text, "AX       ");
        }
    }
}

// AnswerTimedOut ends the entry as if Enter was pressed, the text padded as
// usual and the cursor hidden. The time runs out in tick 18.
TEST(LineEditorTest, AnswerTimedOutEndsTheEntryAsIfEnterWasPressed) {
    struct Case {
        const char* name;
        bool setAtTheCall;
        std::string early;  // typed in tick 1
        std::string late;   // typed in tick 18
        int width;
        std::string text;
        std::int64_t endTick;
        int tones;
        std::string unread;  // the first key left for after the entry
    };
    const Case cases[] = {
        // Becoming set while the editor waits: the key read in the poll that
        // reached the tick the time ran out is dropped, the ones after it stay
        // unread.
        {"set while typing", false, "ab", "cd", 9, "AB       ", 18, 3, "d"},
        {"set while nothing is typed", false, "ab", "", 9, "AB       ", 18, 3, ""},
        // Already set: the field is drawn, one tone, and it ends.
        {"set at the call", true, "", "", 10, std::string(10, ' '), 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.con.SetColours(0, 7);
        t.con.SetCursor(kRow, kOrigin, Cursor::Hidden);
        t.con.TimeoutArm(1, [&] { AnswerTimeUp(t.con, t.gs); });  // 18 ticks
        t.con.TimeoutEnable();
        t.gs.AnswerTimedOut = c.setAtTheCall;
        if (!c.early.empty()) t.backend.At(1, c.early);
        if (!c.late.empty()) t.backend.At(18, c.late);
        std::string text;
        EditLine(t.con, t.gs, text, c.width, "");
        t.con.TimeoutDisable();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(t.con.Tick(), c.endTick);
        EXPECT_EQ(EditorTones(t.backend), c.tones);
        EXPECT_TRUE(RowAttr(t.con.Image(), kRow, kOrigin, c.width, 0x70));
        EXPECT_FALSE(t.con.Image().cursorVisible);
        EXPECT_EQ(t.con.PollKey(), c.unread);
    }
}

}  // namespace
}  // namespace lj
