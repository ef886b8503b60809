// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The three pages of instructions inside the menu frame, turned with PgDn
// and PgUp and left with Esc.
#include "screens/instructions.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "screens/key_click.h"
#include "screens/title_screen.h"

namespace lj {
namespace {

// One line of text at a 1-based screen position. The text goes to the console without conversion,
// so each byte fills one cell; from column 19 there is room for 57 characters before the frame's
// right edge at column 76.
struct PageLine {
    int row;
    int column;
    std::string_view text;
};

// Rows must stay within 4 to 21, the part ShowPage clears. The array size is written out, so it
// has to follow the number of entries: a size too large adds entries with row 0 and column 0,
// which ShowPage would try to place as well.
constexpr std::array<PageLine, 14> kPage1 = {{
    {5, 6, "ALGEMEEN   : Dit spel kan gespeeld worden met 1, 2 of 3 spelers."},
    {7, 19, "Op het scherm verschijnt een veld met letters, waarin"},
    {8, 19, "een woord verstopt zit."},
    {9, 19, "Dit woord is tussen de 9 en 12 letters lang."},
    {10, 19, "U heeft 30 sekonden de tijd om het woord te raden."},
    {11, 19, "Na 15 en na 25 sekonden wordt er een letter aangegeven."},
    {13, 19, "Er zijn 6 spelniveau's mogelijk."},
    {14, 19, "Op niveau 1 en 2 is het speelveld 12 bij 12 letters,"},
    {15, 19, "op niveau 3 en 4 is 24 bij 12 letters, en op de hogere"},
    {16, 19, "niveau's 36 bij 12 letters groot."},
    {17, 19, "Het gezochte woord zit bij niveau's 1, 3 en 5 verstopt"},
    {18, 19, "van links naar rechts, van boven naar beneden, of van"},
    {19, 19, "linksboven naar rechtsonder. Op niveau's 2, 4 en 6 kan"},
    {20, 19, "het woord ook in alle andere richtingen lopen."},
}};

constexpr std::array<PageLine, 10> kPage2 = {{
    {6, 19, "Hoe sneller de speler het woord raadt, des te meer"},
    {7, 19, "punten verdient hij daarmee."},
    {9, 19, "Als een speler een woord onjuist raadt, krijgen de"},
    {10, 19, "tegenstanders de punten."},
    {12, 19, "Iedere speler speelt mee met ieder woord, wie het"},
    {13, 19, "eerst drukt op zijn toets heeft 25 seconden de tijd"},
    {14, 19, "om het juiste woord in te tikken."},
    {16, 19, "Er worden 10 ronden gespeeld."},
    {17, 19, "Wie na deze 10 ronden de meeste punten heeft, is"},
    {18, 19, "winnaar van het spel."},
}};

constexpr std::array<PageLine, 10> kPage3 = {{
    {6, 6, "BEDIENING COMPUTER:"},
    {8, 19, "Iedere speler moet op zijn eigen toets drukken als hij"},
    {9, 19, "het woord weet: speler 1 drukt op [1] of [SPATIE],"},
    {10, 19, "speler 2 drukt op [2] of [ENTER], en speler 3 drukt"},
    {11, 19, "op [3] of [TAB]."},
    {13, 19, "Vervolgens heeft hij 25 seconden de tijd om het woord"},
    {14, 19, "in te toetsen, gevolgd door [ENTER]."},
    {16, 19, "Het spel kan afgebroken worden door op de [Escape]-toets"},
    {17, 19, "te drukken."},
    {19, 19, "Wij wensen U veel plezier met LETTERJAGT."},
}};

// The spans point into constants that live as long as the program, so returning them is valid. Any
// number other than 1 or 2 gives the third page; ShowInstructions keeps the number within 1 to 3.
std::span<const PageLine> LinesOf(int page) {
    switch (page) {
        case 1: return kPage1;
        case 2: return kPage2;
        default: return kPage3;
    }
}

void ShowPage(Console& con, int page) {
    con.SetColours(15, 1);
    // Blanks the whole text area first, because the pages use different rows and the old lines
    // would show through. Rows 3 and 22 are left out: they hold the heading and the key help,
    // which are drawn once.
    for (int r = 4; r <= 21; ++r) {
        con.SetCursor(r, 5, Cursor::Hidden);
        con.PutText(std::string(71, ' '));
    }
    for (const PageLine& line : LinesOf(page)) {
        con.SetCursor(line.row, line.column, Cursor::Hidden);
        con.PutText(line.text);
    }
}

}  // namespace

// Draws the fixed parts once, then redraws only the text area for each page. Returning on Esc
// leaves the last page on the screen, so the caller has to draw its own.
void ShowInstructions(Console& con, GameState& gs) {
    DrawMenuFrame(con, gs);
    if (gs.ColourDisplay) {
        con.SetColours(15, 2);
    } else {
        // Without colours the two bars stand out as reverse text, black on light grey.
        con.SetColours(0, 7);
    }
    con.SetCursor(3, 5, Cursor::Hidden);
    // 23 characters and 48 blanks make 71, the full inner width from column 5 to 75.
    con.PutText(" INSTRUKTIES LETTERJAGT" + std::string(48, ' '));
    con.SetCursor(22, 5, Cursor::Hidden);
    con.PutText(" [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ");
    con.SetColours(15, 1);

    int page = 1;
    while (true) {
        ShowPage(con, page);
        // A key held down turns one page per page drawn, never one unseen.
        while (!con.PollKey().empty()) {
        }
        std::string k;
        while (true) {
            k = con.PollKey();
            // PgUp on page 1 and PgDn on page 3 fail this test and get the click like any unknown
            // key, which keeps the page in range.
            if ((k == key::PgUp && page > 1) || (k == key::PgDn && page < 3) || k == key::Esc) break;
            if (!k.empty()) KeyClick(con);
        }
        if (k == key::Esc) return;
        // Only an accepted PgUp or PgDn gets here, so whatever is not PgDn means one page back:
        // from 2 to 3, or from 2 to 1.
        page += k == key::PgDn ? 1 : -1;
    }
}

}  // namespace lj
