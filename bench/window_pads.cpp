// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What gamepads cost the waiting window: a still screen waited on for 10 s
// without a pad (the floor: the game's own waiting), then with a pad that
// has no device node to wake the window and is looked at once a frame
// instead (SDL's virtual one; a real pad wakes the window only when it
// reports), as CPU time and as the times the process went to sleep. Needs
// a display (`Xvfb :99 & DISPLAY=:99 build/bench_window_pads`).
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/window/window.h"
#include "console/console.h"

namespace {

constexpr int kSeconds = 10;

struct Cost {
    double cpuMs;
    long sleeps;
};

// CPU time and voluntary context switches of the process so far.
Cost Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return {ms(u.ru_utime) + ms(u.ru_stime), u.ru_nvcsw};
}

Cost Waiting(lj::Backend& window) {
    window.WaitUntil(window.Now() + 2 * lj::kSubTicksPerTick);  // settled
    const Cost before = Now();
    window.WaitUntil(window.Now() + lj::StartOfTick(lj::SecondsToTicks(kSeconds)));
    const Cost after = Now();
    return {after.cpuMs - before.cpuMs, after.sleeps - before.sleeps};
}

}  // namespace

int main() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::puts("bench_window_pads needs a display: run it with DISPLAY set (Xvfb will do)");
        return 0;
    }
    std::string error;
    std::unique_ptr<lj::WindowBackend> window = lj::WindowBackend::Open(lj::WindowOptions{}, error);
    if (!window) {
        std::printf("bench_window_pads: %s\n", error.c_str());
        return 1;
    }
    window->Present(lj::ScreenImage{});  // nothing blinks, no cursor
    const Cost none = Waiting(*window);

#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    if (SDL_JoystickAttachVirtualEx(&desc) < 0) {
        std::printf("bench_window_pads: no virtual pad: %s\n", SDL_GetError());
        return 1;
    }
#else
    std::puts("bench_window_pads: SDL before 2.24 makes no virtual pads");
    return 0;
#endif
    // A real pad is noticed on /dev/input; this one when the window next
    // asks SDL, which a new size makes it do.
    window->SetWindowSize(720, 400);
    const Cost looked = Waiting(*window);

    std::printf(
        "window waiting %d s: no pad %.1f ms CPU, %ld sleeps; a pad looked at once a frame %.1f ms CPU, %ld sleeps "
        "(%.0f a second); pad/no pad %.1f\n",
        kSeconds, none.cpuMs, none.sleeps, looked.cpuMs, looked.sleeps, static_cast<double>(looked.sleeps) / kSeconds,
        none.cpuMs > 0 ? looked.cpuMs / none.cpuMs : 0.0);
    return 0;
}
