// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The program from its first step to its last: start-up, the main loop,
// the error trap and the shutdown.
#include "game/program.h"

#include <new>

#include "console/messages.h"
#include "game/game_loop.h"
#include "game/game_menus.h"
#include "game/main_menu.h"
#include "game/word_list.h"
#include "screens/instructions.h"
#include "screens/title_screen.h"

namespace lj {

void PrepareConsole(Console& con, GameState& gs) {
    // The console is an 80x25 text screen without a function-key line from
    // the start, and its function keys carry no text: nothing to set there.
    con.SetColours(0, 0);
    con.ClearScreen();
    while (!con.PollKey().empty()) {
    }
    // The display probe: a marker in the top-left cell, black on black,
    // compared with what the monochrome adapter's memory holds there.
    con.SetCursor(1, 1, Cursor::Hidden);
    con.PutText("M");
    con.NewLine();
    gs.ColourDisplay = con.CellChar(1, 1) != con.MonochromeTextByte();
    con.SetColours(7, 0);
    con.ClearScreen();
    con.SeedRandom(con.ClockSeconds());
}

void SetDefaults(Console& con, GameState& gs) {
    con.InstallErrorTrap([&con, &gs](int code, std::uint32_t place) { ErrorTrap(con, gs, code, place); });
    gs.WordCount = kBuiltInWordCount;
    gs.RoundsPerGame = 10;
    gs.QuitRequested = false;
    gs.AbortRequested = false;
    gs.GridBackground = 1;
}

void ErrorTrap(Console& con, GameState& gs, int code, std::uint32_t place) {
    (void)gs;
    if (code == kFaultDamagedStorage) throw ProgramEnd(1, N_("damaged storage (error 242)"));
    con.SetCursor(25, 1, Cursor::Hidden);
    con.PutText("Fout");
    con.PutNumber(code);
    con.PutText("op adres");
    con.PutNumber(place);
}

namespace {

// The words of the next game, from `words` or built in.
void LoadWords(GameState& gs, const WordSource& words) {
    const std::vector<std::string> own = words ? words() : std::vector<std::string>{};
    if (own.empty()) {
        gs.WordCount = kBuiltInWordCount;
        LoadWordList(gs);
    } else {
        LoadOwnWordList(gs, own);
    }
}

// The last step: the screen cleared in 7 on 0, the tones played out.
void EndProgram(Console& con) {
    con.SetColours(7, 0);
    con.ClearScreen();
    con.PlayOutTones();
}

}  // namespace

int RunProgram(Console& con, GameState& gs, const WordSource& words, const Games& games) try {
    PrepareConsole(con, gs);
    SetDefaults(con, gs);
    LoadWords(gs, words);
    ShowTitleScreen(con, gs);
    while (!gs.QuitRequested) {
        gs.AbortRequested = false;
        AskMenuChoice(con, gs);
        switch (gs.MenuChoice) {
            case 1:
                AskPlayerCount(con, gs);
                if (!gs.AbortRequested) AskLevel(con, gs);
                if (!gs.AbortRequested) {
                    LoadWords(gs, words);
                    PlayGame(con, gs, SetupOfGame(games, gs));
                }
                ShowTitleScreen(con, gs);
                break;
            case 2:
                ShowInstructions(con, gs);
                ShowTitleScreen(con, gs);
                break;
            default: gs.QuitRequested = true; break;
        }
    }
    EndProgram(con);
    return 0;
} catch (const CloseRequested&) {
    // The window was closed: the program ends as after choice 9, wherever
    // the game was.
    gs.QuitRequested = true;
    con.TimeoutDisable();
    EndProgram(con);
    return 0;
}

ProgramOutcome RunProgramOn(Backend& backend, const WordSource& words, const Games& games) {
    try {
        Console console(backend);
        GameState state;
        return {RunProgram(console, state, words, games), {}};
    } catch (const ProgramEnd& end) {
        return {end.status(), end.what()};
    } catch (const std::bad_alloc&) {
        return {1, N_("out of memory (error 242)")};
    }
}

}  // namespace lj
