// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The benchmarks' floor in a window: a bare SDL program that opens a
// window, shows one picture and then waits for events - or, with "ticks",
// wakes once per tick of 65536/1193182 s as the game's search does,
// drawing nothing. Closing the window or any key ends it.
#include <SDL.h>

#include <cstdint>
#include <cstring>

int main(int argc, char** argv) {
    const bool ticks = argc > 1 && std::strcmp(argv[1], "ticks") == 0;
    // Drawn as the game draws: in software, no GL to start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // In a corner: the game's window, centred, may be open beside it.
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 720, 540, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 170, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const std::uint64_t hz = SDL_GetPerformanceFrequency();
    for (std::uint64_t tick = 1;; ++tick) {
        SDL_Event e;
        int got = 0;
        if (!ticks) {
            got = SDL_WaitEvent(&e);
        } else {
            // Deadlines from the tick's index, so that nothing drifts.
            const std::uint64_t due = start + tick * 65536 * hz / 1193182;
            const std::uint64_t now = SDL_GetPerformanceCounter();
            const int ms = due > now ? static_cast<int>((due - now) * 1000 / hz + 1) : 0;
            got = SDL_WaitEventTimeout(&e, ms);
        }
        if (got != 0 && (e.type == SDL_QUIT || e.type == SDL_KEYDOWN)) break;
        if (got != 0 && e.type == SDL_WINDOWEVENT) SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
