// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads, joysticks and quiz buzzers in the window, as players' keys
// (see realtime/pad_players.h): SDL's game controllers, and the joysticks
// it does not know as controllers by their buttons, plugged in and out
// while the game runs.
//
// While no pad is connected they cost nothing (see PadWake).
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

// When the pads wake the window. A pad's coming and going is noticed on
// the folder of input devices (inotify), a connected pad's input on a
// descriptor of its device node; SDL is asked about the pads when either
// wakes the window. Some pads report many times a frame whether or not
// anything changed (over hidraw): after a report the pads' descriptors
// rest until the next frame, so a pad wakes the window at most once a
// frame. A pad without a device node (SDL's virtual ones) is looked at
// once a frame while it is connected, and so are all for a few seconds
// after the folder changed, while a new device is set up (and where there
// is no udev, SDL looks for new devices every 3 s unless asked).
class PadWake {
public:
    // Watches `devices` (none when it is missing: nothing can be plugged in).
    explicit PadWake(const std::string& devices);
    ~PadWake();
    PadWake(const PadWake&) = delete;
    PadWake& operator=(const PadWake&) = delete;

    // A pad connected, with its device node's descriptor (non-blocking,
    // ours from now on; -1 for none); a pad gone.
    void Add(int pad, int fd);
    void Remove(int pad);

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
    struct Node {
        int pad;
        int fd;  // -1: none, or gone bad
    };
    int devices_ = -1;                 // inotify on the folder
    std::int64_t settleUntilNs_ = -1;  // after the folder changed
    std::int64_t restUntilNs_ = -1;    // the pads' descriptors are not watched till then
    std::vector<Node> nodes_;
};

class Pads {
public:
    // SDL's game controllers and joysticks, plugged in and out of
    // `devices`; without them (SDL cannot start them here) simply no pads.
    explicit Pads(const std::string& devices = "/dev/input");
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Takes a joystick or controller event (plugged in, unplugged, a
    // button pressed); the key a press gives goes to `keys`. False for
    // any other event.
    bool Handle(const SDL_Event& event, Awaited awaited, std::vector<std::string>& keys);
    // See PadPlayers::TakeNews.
    std::string TakeNews() { return players_.TakeNews(); }

    // As PadWake's.
    void Watch(std::vector<pollfd>& fds, std::int64_t nowNs) const { wake_.Watch(fds, nowNs); }
    void Reported(std::span<const pollfd> fds, std::int64_t nowNs) { wake_.Reported(fds, nowNs); }
    bool Looking(std::int64_t nowNs) const { return wake_.Looking(nowNs); }
    std::int64_t NextLook(std::int64_t nowNs) const { return wake_.NextLook(nowNs); }

private:
    struct Open {
        SDL_JoystickID id;
        SDL_GameController* controller;  // null for a plain joystick
        SDL_Joystick* joystick;
    };
    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id);
    void Press(SDL_JoystickID id, int button, bool controllerButton, Awaited awaited, std::vector<std::string>& keys);

    bool started_ = false;
    PadWake wake_;
    std::vector<Open> open_;
    realtime::PadPlayers players_;
};

}  // namespace lj::win
