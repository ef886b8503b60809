// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The program in a browser page: the settings the player chose on the page
// and those of its address, the font packed in at build time, the web
// backend, the words the page chose, and the end of the program shown on
// the page.
#include <emscripten.h>
#include <emscripten/console.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/local_date.h"
#include "app/web_words.h"
#include "backends/web/web.h"
#include "backends/web/web_options.h"
#include "console/messages.h"
#include "game/program.h"
#include "render/font.h"
#include "screens/abort_prompt.h"
#include "screens/game_screen.h"

// The PSF font of console-data, unpacked at build time (font_data.cpp).
namespace lj {
extern const std::uint8_t kLetterjagtFont[];
extern const std::size_t kLetterjagtFontSize;
}  // namespace lj

namespace {

// The search part of the page's address, and the settings the player chose
// in the page's settings panel, written as an address writes them
// (web/settings_panel.js).
// clang-format off
EM_JS(int, lj_page_query_length, (int chosen), {
    return lengthBytesUTF8(chosen ? Module.page.chosenSettings() : location.search);
});
EM_JS(void, lj_page_query, (int chosen, char* out, int cap), {
    stringToUTF8(chosen ? Module.page.chosenSettings() : location.search, out, cap);
});
// The settings in force, every one named as an address names it.
EM_JS(void, lj_page_settings_in_force, (const char* query), { Module.page.settingsInForce(UTF8ToString(query)); });
// clang-format on

std::string PageQuery(bool chosen) {
    std::string s(static_cast<std::size_t>(lj_page_query_length(chosen ? 1 : 0)) + 1, '\0');
    lj_page_query(chosen ? 1 : 0, s.data(), static_cast<int>(s.size()));
    s.pop_back();
    return s;
}

}  // namespace

int main() {
    // The player's choices first, then the address's, which win for this
    // visit. The panel keeps only choices the game knows: should one still
    // be left out, the game starts without them.
    lj::web::PageOptions page;
    if (!lj::web::ParsePageOptions(PageQuery(true), page).empty()) page = {};
    // Whatever the address holds, the game starts; what it left out is told.
    if (const std::vector<std::string> notices = lj::web::ParsePageOptions(PageQuery(false), page); !notices.empty())
        lj::ShowNotices(notices);
    lj_page_settings_in_force(lj::web::PageOptionsQuery(page).c_str());
    std::string error;
    const std::optional<lj::vga::Font> font = lj::vga::ParsePsf(std::span(lj::kLetterjagtFont, lj::kLetterjagtFontSize), error);
    if (!font) {
        // The page's own fault: status 3, as for any internal fault, so
        // the page offers a fresh copy of itself.
        // What is wrong with the font is for the console.
        emscripten_console_error(("letterjagt: the font packed into the page is damaged: " + error).c_str());
        lj::ShowProgramEnd(3, lj::Dutch().Text("the font packed into the page is damaged"));
        return 3;
    }

    lj::ProgramOutcome outcome;
    {
        const lj::WebOptions options{
            .forceMonochrome = page.monochrome,
            .steady = page.steady,
            .mute = page.mute,
            .volume = page.volume,
            .gamepads = page.gamepads,
            .reader = {.field = lj::kFieldFrame, .prompt = lj::kAbortPromptBox, .points = lj::kValueBox},
        };
        std::unique_ptr<lj::Backend> backend = lj::OpenWeb(options, *font);
        const lj::Games games{.choice = page.game, .today = lj::LocalDate, .share = lj::OfferResult};
        outcome = lj::RunProgramOn(*backend, lj::PageWordList, games);
    }
    // The message is the program's English; the page shows its Dutch.
    lj::ShowProgramEnd(outcome.status, outcome.message.empty() ? "" : lj::Dutch().Text(outcome.message.c_str()));
    return outcome.status;
}
