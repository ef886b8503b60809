// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The benchmarks' floor in a window: a bare SDL program that opens a
// window, shows one picture (drawn into the window's surface, as the game
// draws) and then waits for events. With "ticks" it wakes once per tick of
// 65536/1193182 s as the game's search does, drawing nothing; with "blink"
// it changes one cell's worth of the picture (an 80th of the width, a 25th
// of the height) 8.75 times a second, as the answer box's cursor blinks,
// and shows only that. "fullscreen" opens it over the whole screen. Closing
// the window or any key ends it.
#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace {

bool Asked(int argc, char** argv, const char* word) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], word) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ticks = Asked(argc, argv, "ticks");
    const bool blink = Asked(argc, argv, "blink");
    // Drawn as the game draws: in software, no GL to start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // In a corner: the game's window, centred, may be open beside it.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (Asked(argc, argv, "fullscreen") ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 720, 540, flags);
    if (window == nullptr) return 1;
    const auto showAll = [window] {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s == nullptr) return;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 170));
        SDL_UpdateWindowSurface(window);
    };
    showAll();
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const std::uint64_t hz = SDL_GetPerformanceFrequency();
    // The cursor's phase changes every 8 frames of 70 Hz.
    const std::uint64_t period = blink ? 8 : 65536;
    const std::uint64_t per = blink ? 70 : 1193182;
    for (std::uint64_t n = 1;;) {
        SDL_Event e;
        int got = 0;
        if (!ticks && !blink) {
            got = SDL_WaitEvent(&e);
        } else {
            // Deadlines from the index, so that nothing drifts.
            const std::uint64_t due = start + n * period * hz / per;
            const std::uint64_t now = SDL_GetPerformanceCounter();
            if (now >= due) {
                SDL_Surface* s = blink ? SDL_GetWindowSurface(window) : nullptr;
                if (s != nullptr) {
                    SDL_Rect cell{s->w / 2, s->h / 2, s->w / 80, s->h / 25};
                    SDL_FillRect(s, &cell, n % 2 == 0 ? SDL_MapRGB(s->format, 0, 0, 170) : SDL_MapRGB(s->format, 255, 255, 255));
                    SDL_UpdateWindowSurfaceRects(window, &cell, 1);
                }
                ++n;
                continue;
            }
            got = SDL_WaitEventTimeout(&e, static_cast<int>((due - now) * 1000 / hz + 1));
        }
        if (got != 0 && (e.type == SDL_QUIT || e.type == SDL_KEYDOWN)) break;
        if (got != 0 && e.type == SDL_WINDOWEVENT) showAll();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
