// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads, joysticks and quiz buzzers in the window, as players' keys
// (see realtime/pad_players.h): SDL's game controllers, and the joysticks
// it does not know as controllers by their buttons, plugged in and out
// while the game runs.
//
// While no pad is connected they cost nothing: SDL's joystick devices
// cannot be watched, so a pad's coming and going is noticed on /dev/input
// (inotify) and a connected pad's input on a descriptor of our own on its
// device node; SDL reads its events when that wakes the window. Only a pad
// without a device node that can be opened (SDL's virtual ones) is looked
// at once a frame while it is connected, and every pad for a few seconds
// after /dev/input changed, while the new device is being set up. A pad
// wakes the window at most once a frame.
#pragma once

#include <SDL.h>
#include <poll.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backends/realtime/pad_players.h"
#include "console/backend.h"

namespace lj::win {

class Pads {
public:
    // SDL's game controllers and joysticks; without them (SDL cannot start
    // them here) simply no pads.
    Pads();
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Takes a joystick or controller event (plugged in, unplugged, a
    // button pressed); the key a press gives goes to `keys`. False for
    // any other event.
    bool Handle(const SDL_Event& event, Awaited awaited, std::vector<std::string>& keys);

    // The descriptors a wait at `nowNs` must watch besides its own
    // (appended), and taking in what they reported after the poll (`fds`
    // as appended).
    void Watch(std::vector<pollfd>& fds, std::int64_t nowNs) const;
    void Reported(std::span<const pollfd> fds, std::int64_t nowNs);
    // True when SDL must be asked about the pads at `nowNs` whether or not
    // anything woke the wait; and the next moment at which the wait must
    // wake for the pads (realtime::kNeverNs while none needs it).
    bool Looking(std::int64_t nowNs) const;
    std::int64_t NextLook(std::int64_t nowNs) const;

private:
    struct Open {
        SDL_JoystickID id;
        SDL_GameController* controller;  // null for a plain joystick
        SDL_Joystick* joystick;
        int fd;  // ours on its device node; -1 when there is none
    };
    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id);
    void Press(SDL_JoystickID id, int button, bool controllerButton, Awaited awaited, std::vector<std::string>& keys);

    bool started_ = false;
    int devices_ = -1;                 // inotify on /dev/input
    std::int64_t settleUntilNs_ = -1;  // after /dev/input changed
    std::int64_t restUntilNs_ = -1;    // the pads' descriptors are not watched till then
    std::vector<Open> open_;
    realtime::PadPlayers players_;
};

}  // namespace lj::win
