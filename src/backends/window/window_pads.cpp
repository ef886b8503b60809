// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Gamepads in the window.
#include "backends/window/window_pads.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "backends/realtime/realtime_clock.h"

namespace lj::win {
namespace {

using realtime::PadButton;

// How long a change of the input devices keeps the pads looked at: a new
// device node is there before udev has set it up and told SDL.
constexpr std::int64_t kSettleNs = 3'500'000'000;

PadButton ControllerMeaning(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::First;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::Second;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::Third;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        default: return PadButton::Other;
    }
}

std::int64_t NextFrame(std::int64_t ns) { return realtime::StartOfFrame(realtime::FramesIn(ns) + 1); }

// A joystick's buttons have numbers only: the first three are the menus'.
PadButton JoystickMeaning(int button) {
    constexpr PadButton kFirst[] = {PadButton::First, PadButton::Second, PadButton::Third};
    return button >= 0 && button < 3 ? kFirst[button] : PadButton::Other;
}

// Reads what is waiting on a non-blocking descriptor, for nothing; false
// when it has gone bad (the device was unplugged).
bool Discard(int fd) {
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n > 0) continue;
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

}  // namespace

PadWake::PadWake(const std::string& devices) {
    devices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (devices_ >= 0 &&
        inotify_add_watch(devices_, devices.c_str(), IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        // No such folder (a machine without input devices): nothing can
        // be plugged in that SDL would see.
        close(devices_);
        devices_ = -1;
    }
}

PadWake::~PadWake() {
    for (const Node& n : nodes_) {
        if (n.fd >= 0) close(n.fd);
    }
    if (devices_ >= 0) close(devices_);
}

void PadWake::Add(int pad, int fd) {
    Remove(pad);
    nodes_.push_back({pad, fd});
}

void PadWake::Remove(int pad) {
    std::erase_if(nodes_, [pad](const Node& n) {
        if (n.pad != pad) return false;
        if (n.fd >= 0) close(n.fd);
        return true;
    });
}

void PadWake::Watch(std::vector<pollfd>& fds, std::int64_t nowNs) const {
    if (devices_ >= 0) fds.push_back({devices_, POLLIN, 0});
    if (nowNs < restUntilNs_) return;
    for (const Node& n : nodes_) {
        if (n.fd >= 0) fds.push_back({n.fd, POLLIN, 0});
    }
}

void PadWake::Reported(std::span<const pollfd> fds, std::int64_t nowNs) {
    for (const pollfd& p : fds) {
        if (p.revents == 0) continue;
        if (p.fd == devices_) {
            Discard(devices_);
            settleUntilNs_ = nowNs + kSettleNs;
            continue;
        }
        restUntilNs_ = NextFrame(nowNs);
        for (Node& n : nodes_) {
            // Unplugged: the device node reports its end at every poll
            // until SDL sees it go; it is looked at once a frame till then.
            if (n.fd == p.fd && ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 || !Discard(n.fd))) {
                close(n.fd);
                n.fd = -1;
            }
        }
    }
}

bool PadWake::Looking(std::int64_t nowNs) const {
    return nowNs < settleUntilNs_ || std::any_of(nodes_.begin(), nodes_.end(), [](const Node& n) { return n.fd < 0; });
}

std::int64_t PadWake::NextLook(std::int64_t nowNs) const {
    if (Looking(nowNs)) return NextFrame(nowNs);
    // The end of a rest: the pads' descriptors are watched again.
    return nowNs < restUntilNs_ ? restUntilNs_ : realtime::kNeverNs;
}

Pads::Pads(const std::string& devices) : wake_(devices) {
    // The players hold their pads, not the keyboard: a window that lost
    // the focus (to a notice, say) still hears them.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The pads already plugged in arrive as events like those plugged in later.
}

Pads::~Pads() {
    if (!started_) return;
    while (!open_.empty()) Remove(open_.back().id);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Pads::Add(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || std::any_of(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; })) return;
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    const realtime::PadSplit split =
        realtime::SplitOf(SDL_JoystickGetDeviceVendor(deviceIndex), SDL_JoystickGetDeviceProduct(deviceIndex), name ? name : "");
    // A split buzzer set is taken by its buttons' numbers, even where SDL
    // would make a controller of it.
    Open o{id, nullptr, nullptr};
    if (split.buttonsEach == 0 && SDL_IsGameController(deviceIndex)) {
        o.controller = SDL_GameControllerOpen(deviceIndex);
        if (o.controller != nullptr) o.joystick = SDL_GameControllerGetJoystick(o.controller);
    } else {
        o.joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (o.joystick == nullptr) return;  // gone again, or not ours to open
    int fd = -1;
#if SDL_VERSION_ATLEAST(2, 24, 0)
    if (const char* path = SDL_JoystickPath(o.joystick)) fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    open_.push_back(o);
    wake_.Add(id, fd);
    players_.Connect(id, split);
}

void Pads::Remove(SDL_JoystickID id) {
    const auto at = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
    if (at == open_.end()) return;
    wake_.Remove(id);
    if (at->controller != nullptr) {
        SDL_GameControllerClose(at->controller);
    } else {
        SDL_JoystickClose(at->joystick);
    }
    open_.erase(at);
    players_.Disconnect(id);
}

void Pads::Press(SDL_JoystickID id, int button, bool controllerButton, Awaited awaited, std::vector<std::string>& keys) {
    const auto at = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
    // A controller's buttons come as a controller's and again as its
    // joystick's: the first only.
    if (at == open_.end() || (at->controller != nullptr) != controllerButton) return;
    const PadButton meaning = controllerButton ? ControllerMeaning(button) : JoystickMeaning(button);
    if (std::string k = players_.Press(id, button, meaning, awaited); !k.empty()) keys.push_back(std::move(k));
}

bool Pads::Handle(const SDL_Event& event, Awaited awaited, std::vector<std::string>& keys) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED: Add(event.jdevice.which); return true;
        case SDL_JOYDEVICEREMOVED: Remove(event.jdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN: Press(event.cbutton.which, event.cbutton.button, true, awaited, keys); return true;
        case SDL_JOYBUTTONDOWN: Press(event.jbutton.which, event.jbutton.button, false, awaited, keys); return true;
        default: return false;
    }
}

}  // namespace lj::win
