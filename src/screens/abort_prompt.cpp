// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The abort prompt "Spel afbreken? (J/N)", which Esc opens over any screen
// of a game, and the copy of the whole screen that lets N put everything
// back as it was.
#include "screens/abort_prompt.h"

#include <array>
#include <string>

#include "console/keys.h"
#include "screens/boxes.h"
#include "screens/key_click.h"

namespace lj {
namespace {

// Row 25, column 79: a cell the game never uses, written once to learn the
// current colours from its attribute byte.
constexpr int kProbeRow = 25;
constexpr int kProbeColumn = 79;

// The prompt box in code page 437.
constexpr int kPromptWidth = kAbortPromptBox.width;
const std::array<std::string, 5> kPromptBox = {
    box::Top(kPromptWidth),    box::Middle(kPromptWidth), box::Row("  Spel afbreken? (J/N)  "),
    box::Middle(kPromptWidth), box::Bottom(kPromptWidth),
};

}  // namespace

void SaveScreen(Console& con, GameState& gs, int& row, int& column, int& background, int& foreground) {
    row = con.CursorRow();
    column = con.CursorColumn();
    // The console offers no way to ask for the current colours, so write a
    // blank with them and read its attribute back.
    con.SetCursor(kProbeRow, kProbeColumn);
    con.PutText(" ");
    const int attr = con.CellAttr(kProbeRow, kProbeColumn);
    foreground = attr % 16;
    background = (attr - foreground) / 16;
    con.SetColours(7, 0);
    con.SetCursor(kProbeRow, kProbeColumn);
    con.PutText(" ");
    con.ReadCells(gs.ScreenSaveBuffer);
}

void RestoreScreen(Console& con, GameState& gs, int row, int column, int background, int foreground) {
    con.WriteCells(gs.ScreenSaveBuffer);
    con.SetCursor(row, column);
    con.SetColours(foreground, background);
}

void AskAbort(Console& con, GameState& gs) {
    int row = 0, column = 0, background = 0, foreground = 0;
    SaveScreen(con, gs, row, column, background, foreground);
    // The prompt is answered with the menus' keys, whatever was awaited.
    const Awaited awaited = con.AwaitedKeys();
    con.AwaitKeys(Awaited::MenuKeys);

    con.SetColours(15, 3);
    for (std::size_t i = 0; i < kPromptBox.size(); ++i) {
        con.SetCursor(kAbortPromptBox.top + static_cast<int>(i), kAbortPromptBox.column, Cursor::Hidden);
        con.PutText(kPromptBox[i]);
    }

    // Keys typed before the question was on the screen cannot answer it.
    while (!con.PollKey().empty()) {
    }
    std::string k;
    while (k != "J" && k != "N") {
        k = key::Capitals(con.PollKey());
        if (!k.empty() && k != "J" && k != "N") KeyClick(con);
    }
    if (k == "J") gs.AbortRequested = true;

    RestoreScreen(con, gs, row, column, background, foreground);
    con.AwaitKeys(awaited);
}

}  // namespace lj
