// SDL keyboard events to PC keys.
#include "console/backends/window_keys.h"

namespace lj::win {
namespace {

// The xterm modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
int ModifierParameter(bool shift, bool alt, bool ctrl) { return 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0); }

std::string Csi(int first, int modifiers, char final) {
    return "\x1b[" + std::to_string(first) + ";" + std::to_string(modifiers) + final;
}

// The sequence of a key of the grey block or the function row; empty for
// other keys.
std::string SpecialSequence(SDL_Keycode sym, int m) {
    switch (sym) {
        case SDLK_UP: return Csi(1, m, 'A');
        case SDLK_DOWN: return Csi(1, m, 'B');
        case SDLK_RIGHT: return Csi(1, m, 'C');
        case SDLK_LEFT: return Csi(1, m, 'D');
        case SDLK_HOME: return Csi(1, m, 'H');
        case SDLK_END: return Csi(1, m, 'F');
        case SDLK_INSERT: return Csi(2, m, '~');
        case SDLK_DELETE: return Csi(3, m, '~');
        case SDLK_PAGEUP: return Csi(5, m, '~');
        case SDLK_PAGEDOWN: return Csi(6, m, '~');
        case SDLK_F1: return Csi(1, m, 'P');
        case SDLK_F2: return Csi(1, m, 'Q');
        case SDLK_F3: return Csi(1, m, 'R');
        case SDLK_F4: return Csi(1, m, 'S');
        case SDLK_F5: return Csi(15, m, '~');
        case SDLK_F6: return Csi(17, m, '~');
        case SDLK_F7: return Csi(18, m, '~');
        case SDLK_F8: return Csi(19, m, '~');
        case SDLK_F9: return Csi(20, m, '~');
        case SDLK_F10: return Csi(21, m, '~');
        case SDLK_F11: return Csi(23, m, '~');
        case SDLK_F12: return Csi(24, m, '~');
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Csi(13, m, 'u');
        case SDLK_TAB: return Csi(9, m, 'u');
        case SDLK_ESCAPE: return Csi(27, m, 'u');
        case SDLK_BACKSPACE: return Csi(127, m, 'u');
        default: return {};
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
    if (std::string seq = SpecialSequence(sym, ModifierParameter(shift, alt, ctrl)); !seq.empty()) {
        Decode(seq, out);
        return;
    }
    // A character key: text input types it, unless Ctrl or the left Alt
    // makes it a key of its own.
    const bool leftAlt = (key.mod & KMOD_LALT) != 0;
    if (sym >= 0x20 && sym < 0x7F && (ctrl || leftAlt)) {
        Decode(Csi(static_cast<int>(sym), ModifierParameter(shift, leftAlt, ctrl), 'u'), out);
        dropText_ = true;
    }
}

void KeyMapper::Text(const char* utf8, std::vector<std::string>& out) {
    // Text is characters only: a control byte an input method let through
    // must not act as a key (or start a sequence).
    std::string text;
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0x20 && b != 0x7F) text += *p;
    }
    if (!text.empty()) Decode(text, out);
}

void KeyMapper::Decode(const std::string& bytes, std::vector<std::string>& out) {
    // Every event is complete in itself: nothing waits for more bytes.
    decoder_.Feed(bytes, out);
    decoder_.Flush(out);
}

}  // namespace lj::win
