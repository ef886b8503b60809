// Writes the picture the page must show once it has loaded: the title
// screen with its menu, as the game draws it on the headless console and
// the renderer makes it, with the font the page has packed in. The page's
// end-to-end test compares the canvas with it.
//   node title_picture.js OUT    OUT gets 720x400 RGBA bytes, row by row
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "console/backends/headless.h"
#include "console/console.h"
#include "game/game_state.h"
#include "game/program.h"
#include "render/font.h"
#include "render/vga.h"

extern const std::uint8_t kLetterjagtFont[];
extern const std::size_t kLetterjagtFontSize;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: title_picture OUT\n", stderr);
        return 2;
    }
    std::string error;
    const auto font = lj::vga::ParsePsf(std::span(kLetterjagtFont, kLetterjagtFontSize), error);
    if (!font) {
        std::fprintf(stderr, "title_picture: %s\n", error.c_str());
        return 1;
    }
    lj::HeadlessBackend backend;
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
    const lj::vga::Picture picture = lj::vga::Render(menu, *font, lj::vga::Phase{});
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(picture.data(), 4, picture.size(), out) != picture.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "title_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
