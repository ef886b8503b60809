// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The title screen: the menu frame, the banner and the credit line.
#include "screens/title_screen.h"

#include <array>
#include <string>

#include "console/cp437.h"

namespace lj {
namespace {

// LETTERJAGT in block letters: ten letters of 4 x 5 cells, one blank column
// between neighbours.
const std::array<const char*, 5> kBanner = {
    "█    ████ ████ ████ ████ ███▄    █ ▄██▄ ▄██▄ ████", "█    █     ▐▌   ▐▌  █    █  █    █ █  █ █     ▐▌ ",
    "█    ███   ▐▌   ▐▌  ███  ███▀    █ ████ █ ▄▄  ▐▌ ", "█    █     ▐▌   ▐▌  █    █ ▀▄ █  █ █  █ █  █  ▐▌ ",
    "████ ████  ▐▌   ▐▌  ████ █  █ ▀██▀ █  █ ▀██▀  ▐▌ ",
};

// The banner is stored as UTF-8, where a block character takes three bytes; the console wants one
// code page 437 byte per cell.
std::string Glyphs(const char* utf8) { return cp437::FromUtf8(utf8); }

}  // namespace

// Clears the screen and builds a frame 79 columns wide: 3 of shade, the edge, 71 inside, the edge
// and 3 of shade. The inside is columns 5 to 75 of rows 3 to 22, which callers then write over.
void DrawMenuFrame(Console& con, GameState& gs) {
    const std::string shade(79, '\xB0');
    const std::string edge(71, '\xCD');
    con.SetColours(15, 0);
    con.ClearScreen();
    // Red behind the frame on a colour display, black otherwise.
    con.SetColours(15, gs.ColourDisplay ? 4 : 0);
    con.SetCursor(1, 1, Cursor::Hidden);
    con.PutText(shade);
    con.SetCursor(2, 1, Cursor::Hidden);
    con.PutText("\xB0\xB0\xB0\xC9" + edge + "\xBB\xB0\xB0\xB0");
    for (int r = 3; r <= 22; ++r) {
        con.SetCursor(r, 1, Cursor::Hidden);
        con.PutText("\xB0\xB0\xB0\xBA");
        // Column 76 follows the 71 inner cells that start at column 5.
        con.SetCursor(r, 76, Cursor::Hidden);
        con.PutText("\xBA\xB0\xB0\xB0");
    }
    con.SetCursor(23, 1, Cursor::Hidden);
    con.PutText("\xB0\xB0\xB0\xC8" + edge + "\xBC\xB0\xB0\xB0");
    con.SetCursor(24, 1, Cursor::Hidden);
    con.PutText(shade);
    con.SetColours(15, 1);
    for (int r = 3; r <= 22; ++r) {
        con.SetCursor(r, 5, Cursor::Hidden);
        con.PutText(std::string(71, ' '));
    }
}

void DrawBanner(Console& con, GameState& gs) {
    (void)gs;
    con.SetColours(15, 1);
    for (int k = 1; k <= 5; ++k) {
        // Rows 5 to 9, from column 15; 49 characters a row end at column 63.
        con.SetCursor(4 + k, 15, Cursor::Hidden);
        con.PutText(Glyphs(kBanner[static_cast<std::size_t>(k - 1)]));
        con.NewLine();
    }
}

void DrawCreditLine(Console& con, GameState& gs) {
    (void)gs;
    con.SetColours(15, 0);
    con.SetCursor(24, 27, Cursor::Hidden);
    // 24 characters and a blank on either side cover columns 27 to 52 of the lower shade row.
    con.PutText(" " + std::string(kCreditText) + " ");
}

// The frame has to come first: it clears the screen and fills the cells that the banner and the
// credit overwrite.
void ShowTitleScreen(Console& con, GameState& gs) {
    DrawMenuFrame(con, gs);
    DrawBanner(con, gs);
    DrawCreditLine(con, gs);
}

}  // namespace lj
