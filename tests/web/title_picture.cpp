// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Writes the picture the page must show once it has loaded: the title
// screen with its menu, as the game draws it on the headless console and
// the renderer makes it, with the font the page has packed in. The page's
// end-to-end test compares the canvas with it.
//   node title_picture.js [--mono] OUT    OUT gets 720x400 RGBA bytes, row by row
// (--mono: as on a monochrome display, which the page shows with ?mono).
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "game/program.h"
#include "render/font.h"
#include "render/vga.h"
#include "state/game_state.h"

namespace lj {
extern const std::uint8_t kLetterjagtFont[];
extern const std::size_t kLetterjagtFontSize;
}  // namespace lj

int main(int argc, char** argv) {
    const bool mono = argc == 3 && std::string_view(argv[1]) == "--mono";
    if (argc != 2 && !mono) {
        std::fputs("usage: title_picture [--mono] OUT\n", stderr);
        return 2;
    }
    const char* path = argv[argc - 1];
    std::string error;
    const auto font = lj::vga::ParsePsf(std::span(lj::kLetterjagtFont, lj::kLetterjagtFontSize), error);
    if (!font) {
        std::fprintf(stderr, "title_picture: %s\n", error.c_str());
        return 1;
    }
    lj::HeadlessBackend backend(lj::HeadlessBackend::Options{.monochrome = mono});
    lj::ScreenImage menu;
    bool seen = false;
    backend.When(lj::HeadlessBackend::RowContains(20, "Kies een mogelijkheid"), [&] {
        menu = backend.Presented();
        seen = true;
        return std::string("9");
    });
    lj::Console console(backend);
    lj::GameState state;
    lj::RunProgram(console, state);
    if (!seen) {
        std::fputs("title_picture: the menu never showed\n", stderr);
        return 1;
    }
    const lj::vga::Picture picture =
        lj::vga::Render(menu, *font, lj::vga::Phase{}, mono ? lj::vga::Display::Monochrome : lj::vga::Display::Colour);
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr || std::fwrite(picture.data(), 4, picture.size(), out) != picture.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "title_picture: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
