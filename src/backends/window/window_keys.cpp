// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// SDL keyboard events to PC keys.
#include "backends/window/window_keys.h"

#include <optional>
#include <utility>

namespace lj::win {
namespace {

// The PC key of a key of the grey block, the function row, Enter, Tab,
// Esc or Backspace; none for other keys.
std::optional<key::Named> Named(SDL_Keycode sym) {
    using K = key::Named;
    switch (sym) {
        case SDLK_UP: return K::Up;
        case SDLK_DOWN: return K::Down;
        case SDLK_RIGHT: return K::Right;
        case SDLK_LEFT: return K::Left;
        case SDLK_HOME: return K::Home;
        case SDLK_END: return K::End;
        case SDLK_INSERT: return K::Ins;
        case SDLK_DELETE: return K::Del;
        case SDLK_PAGEUP: return K::PgUp;
        case SDLK_PAGEDOWN: return K::PgDn;
        case SDLK_F1: return K::F1;
        case SDLK_F2: return K::F2;
        case SDLK_F3: return K::F3;
        case SDLK_F4: return K::F4;
        case SDLK_F5: return K::F5;
        case SDLK_F6: return K::F6;
        case SDLK_F7: return K::F7;
        case SDLK_F8: return K::F8;
        case SDLK_F9: return K::F9;
        case SDLK_F10: return K::F10;
        case SDLK_F11: return K::F11;
        case SDLK_F12: return K::F12;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return K::Enter;
        case SDLK_TAB: return K::Tab;
        case SDLK_ESCAPE: return K::Esc;
        case SDLK_BACKSPACE: return K::Backspace;
        default: return std::nullopt;
    }
}

// The editing key of a keypad key while Num Lock is off (SDLK_UNKNOWN for
// none: the 5 and the operators).
SDL_Keycode KeypadEditingKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_KP_8: return SDLK_UP;
        case SDLK_KP_2: return SDLK_DOWN;
        case SDLK_KP_6: return SDLK_RIGHT;
        case SDLK_KP_4: return SDLK_LEFT;
        case SDLK_KP_7: return SDLK_HOME;
        case SDLK_KP_1: return SDLK_END;
        case SDLK_KP_9: return SDLK_PAGEUP;
        case SDLK_KP_3: return SDLK_PAGEDOWN;
        case SDLK_KP_0: return SDLK_INSERT;
        case SDLK_KP_PERIOD: return SDLK_DELETE;
        default: return SDLK_UNKNOWN;
    }
}

bool IsKeypadDigitKey(SDL_Keycode sym) { return (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) || sym == SDLK_KP_PERIOD; }

}  // namespace

void KeyMapper::Feed(const SDL_Event& event, std::vector<std::string>& out) {
    if (event.type == SDL_KEYDOWN) {
        KeyDown(event.key.keysym, out);
    } else if (event.type == SDL_TEXTINPUT) {
        if (dropText_) {
            dropText_ = false;
            return;
        }
        Text(event.text.text, out);
    }
}

void KeyMapper::KeyDown(const SDL_Keysym& key, std::vector<std::string>& out) {
    dropText_ = false;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    SDL_Keycode sym = key.sym;
    if (IsKeypadDigitKey(sym)) {
        // With Num Lock on the digit arrives as text. Off, the key is an
        // editing key; Shift turns the digit on for a moment, and the text
        // that comes with it must not be typed too.
        if ((key.mod & KMOD_NUM) != 0) return;
        sym = KeypadEditingKey(sym);
        if (sym == SDLK_UNKNOWN) return;
        dropText_ = true;
    }
    if (const auto named = Named(sym)) {
        out.push_back(realtime::PcKey(*named, {shift, alt, ctrl}));
        return;
    }
    // A character key: text input types it, unless Ctrl or the left Alt
    // makes it a key of its own.
    const bool leftAlt = (key.mod & KMOD_LALT) != 0;
    if (sym >= 0x20 && sym < 0x7F && (ctrl || leftAlt)) {
        if (auto k = realtime::CharacterKey(static_cast<char32_t>(sym), {shift, leftAlt, ctrl})) out.push_back(std::move(*k));
        dropText_ = true;
    }
}

void KeyMapper::Text(const char* utf8, std::vector<std::string>& out) {
    // Text is characters only: a control byte an input method let through
    // must not act as a key (or start a sequence).
    for (std::string& k : realtime::TextKeys(utf8)) out.push_back(std::move(k));
}

}  // namespace lj::win
