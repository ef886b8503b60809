// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The program in a browser page: the settings from the page's address, the
// font packed in at build time, the web backend, the words the page chose,
// and the end of the program shown on the page.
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
extern const std::uint8_t kLetterjagtFont[];
extern const std::size_t kLetterjagtFontSize;

namespace {

// The search part of the page's address.
// clang-format off
EM_JS(int, lj_page_query_length, (), { return lengthBytesUTF8(location.search); });
EM_JS(void, lj_page_query, (char* out, int cap), { stringToUTF8(location.search, out, cap); });
// clang-format on

std::string PageQuery() {
    std::string s(static_cast<std::size_t>(lj_page_query_length()) + 1, '\0');
    lj_page_query(s.data(), static_cast<int>(s.size()));
    s.pop_back();
    return s;
}

}  // namespace

int main() {
    lj::web::PageOptions page;
    // Whatever the address holds, the game starts; what it left out is told.
    if (const std::vector<std::string> notices = lj::web::ParsePageOptions(PageQuery(), page); !notices.empty())
        lj::ShowNotices(notices);
    std::string error;
    const std::optional<lj::vga::Font> font = lj::vga::ParsePsf(std::span(kLetterjagtFont, kLetterjagtFontSize), error);
    if (!font) {
        // The page's own fault, not the address's: status 3, as for any
        // internal fault, so the page does not offer to drop the settings.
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
