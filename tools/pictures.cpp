// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
//
// The game's pictures for the README, the AppStream metadata and the
// desktop: screenshots of a real game played on the headless console, and
// the icons, drawn from the title's block letters. Everything goes through
// the VGA renderer, so the pictures are exactly what the window shows.
//
//   letterjagt_pictures [--font FILE] screenshots DIR
//   letterjagt_pictures [--font FILE] icons DIR     (DIR/hicolor/NxN/apps/letterjagt.png)
//   letterjagt_pictures [--font FILE] icon SIZE FILE   (one icon, for the page)
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "console/keys.h"
#include "game/program.h"
#include "render/font.h"
#include "render/icon.h"
#include "render/png.h"
#include "render/vga.h"
#include "screens_shown.h"
#include "state/game_state.h"

namespace {

using lj::HeadlessBackend;
using lj::ScreenImage;

using lj::test::kAnswerBox;
using lj::test::kCountMenu;
using lj::test::kLevelMenu;
using lj::test::kMainMenu;
using lj::test::kResults;
using lj::test::kSearching;

bool HintBlinks(const ScreenImage& s) {
    return std::any_of(s.cells.begin(), s.cells.end(), [](const lj::Cell& c) { return lj::Blinking(c.attr); });
}

// A test that keeps the first screen it accepts in `into`.
HeadlessBackend::ScreenTest Keep(HeadlessBackend::ScreenTest test, ScreenImage& into) {
    return [test = std::move(test), &into](const ScreenImage& s) {
        if (!test(s)) return false;
        into = s;
        return true;
    };
}

std::string Small(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

struct Screens {
    ScreenImage title, search, answer, results;
};

// One whole game of three players on level 5, played by a script, with
// the four moments the screenshots show.
std::optional<Screens> PlayTheGame(std::string& error) {
    HeadlessBackend backend;
    lj::Console con(backend);
    lj::GameState gs;
    Screens shots;
    backend.When(Keep(kMainMenu, shots.title), "1", 5).When(kCountMenu, "3", 5).When(kLevelMenu, "5", 5);
    // Ten rounds, each player quicker or slower, right or wrong; in the
    // fifth, player 2 waits for the first hint and is caught typing the word.
    struct Turn {
        char who;
        int delay;
        bool right;
    };
    constexpr std::array<Turn, 9> kTurns{{{'1', 90, true},
                                          {'3', 200, true},
                                          {'2', 60, false},
                                          {'1', 150, true},
                                          {'2', 120, true},
                                          {'3', 300, false},
                                          {'1', 40, true},
                                          {'2', 250, true},
                                          {'3', 100, true}}};
    for (std::size_t round = 1; round <= 10; ++round) {
        if (round == 5) {
            backend.When(Keep([](const ScreenImage& s) { return kSearching(s) && HintBlinks(s); }, shots.search), "2", 4)
                .When(
                    kAnswerBox, [&gs] { return Small(gs.HiddenWord.substr(0, 6)); }, 3)
                .When(
                    Keep([&gs](const ScreenImage& s) { return HeadlessBackend::RowContains(21, gs.HiddenWord.substr(0, 6))(s); },
                         shots.answer),
                    [&gs] { return Small(gs.HiddenWord.substr(6)) + lj::key::Enter; }, 8);
            continue;
        }
        const Turn& t = kTurns[round < 5 ? round - 1 : round - 2];
        backend.When(kSearching, std::string(1, t.who), t.delay);
        backend.When(
            kAnswerBox, [&gs, right = t.right] { return (right ? gs.HiddenWord : gs.HiddenWord.substr(0, 5)) + lj::key::Enter; },
            10);
    }
    backend.When(Keep(kResults, shots.results), "x", 5).When(kMainMenu, "9", 5);
    try {
        if (lj::RunProgram(con, gs) != 0 || backend.Pending() != 0) {
            error = "the scripted game did not end as planned";
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        error = std::string("the scripted game went astray: ") + e.what();
        return std::nullopt;
    }
    return shots;
}

bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// ---- animated PNG ----
// The blinking hint only shows as a blink: the search screenshot is an
// APNG of the two blink phases. Viewers without APNG show the first frame,
// the complete field.

// The screen of the time was 4:3: the files tell viewers that can show it.
constexpr lj::vga::Aspect kShape = lj::vga::Aspect::FourThirds;

bool WriteScreenshots(const lj::vga::Font& font, const std::filesystem::path& dir, std::string& error) {
    const auto shots = PlayTheGame(error);
    if (!shots) return false;
    const lj::vga::Phase shown{.blinkShown = true, .cursorShown = true};
    const lj::vga::Phase hidden{.blinkShown = false, .cursorShown = true};
    const auto still = [&](const ScreenImage& s, const char* name) {
        return WriteFile(dir / name,
                         lj::vga::EncodePng(lj::vga::Render(s, font, shown), lj::vga::kWidth, lj::vga::kHeight, kShape), error);
    };
    // Half a blink cycle (16 of 32 frames at 70 Hz) for each phase.
    const auto blink = lj::vga::EncodeApng(
        std::vector<lj::vga::Picture>{lj::vga::Render(shots->search, font, shown), lj::vga::Render(shots->search, font, hidden)},
        lj::vga::kWidth, lj::vga::kHeight, 16, 70, kShape);
    return still(shots->title, "title.png") && WriteFile(dir / "search.png", blink, error) &&
           still(shots->answer, "answer.png") && still(shots->results, "results.png");
}

// ---- icons ----

bool WriteIcons(const lj::vga::Font& font, const std::filesystem::path& dir, std::string& error) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const auto at = dir / "hicolor" / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(at, ec);
        if (!WriteFile(at / "letterjagt.png", lj::vga::EncodePng(lj::vga::DrawIcon(font, size), size, size), error)) return false;
    }
    return true;
}

// The size of one icon, from 1 to 1024 pixels, or 0.
int IconSize(std::string_view text) {
    int size = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    return ec == std::errc{} && end == text.data() + text.size() && size >= 1 && size <= 1024 ? size : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath = lj::vga::kDefaultFontPath;
    int i = 1;
    if (argc > 2 && std::string_view(argv[1]) == "--font") {
        fontPath = argv[2];
        i = 3;
    }
    const std::string_view command = argc > i ? argv[i] : "";
    const int size = command == "icon" && argc == i + 3 ? IconSize(argv[i + 1]) : 0;
    if (command == "icon" ? size == 0 : argc != i + 2 || (command != "screenshots" && command != "icons")) {
        std::fputs(
            "usage: letterjagt_pictures [--font FILE] screenshots|icons DIR\n"
            "       letterjagt_pictures [--font FILE] icon SIZE FILE\n",
            stderr);
        return 2;
    }
    std::string error;
    const auto font = lj::vga::LoadFont(fontPath, error);
    if (!font) {
        std::fprintf(stderr, "letterjagt_pictures: %s\n", error.c_str());
        return 1;
    }
    bool ok = false;
    if (command == "icon") {
        ok = WriteFile(argv[i + 2], lj::vga::EncodePng(lj::vga::DrawIcon(*font, size), size, size), error);
    } else {
        const std::filesystem::path dir = argv[i + 1];
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        ok = command == "screenshots" ? WriteScreenshots(*font, dir, error) : WriteIcons(*font, dir, error);
    }
    if (!ok) {
        std::fprintf(stderr, "letterjagt_pictures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
