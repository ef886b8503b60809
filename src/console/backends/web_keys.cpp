// Browser keyboard events to PC keys.
#include "console/backends/web_keys.h"

#include <array>
#include <utility>

#include "console/backends/key_decoder.h"

namespace lj::web {
namespace {

// The xterm modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
int ModifierParameter(bool shift, bool alt, bool ctrl) { return 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0); }

std::string Csi(int first, int modifiers, char final) {
    return "\x1b[" + std::to_string(first) + ";" + std::to_string(modifiers) + final;
}

struct Named {
    std::string_view name;
    int first;
    char final;
};

// The keys that type no character, by their KeyboardEvent.key name. F11
// and F12 are not here: the game has no use for them and the browser has
// (full screen, developer tools).
constexpr std::array<Named, 24> kNamed{{
    {"ArrowUp", 1, 'A'},   {"ArrowDown", 1, 'B'}, {"ArrowRight", 1, 'C'}, {"ArrowLeft", 1, 'D'},
    {"Home", 1, 'H'},      {"End", 1, 'F'},       {"Insert", 2, '~'},     {"Delete", 3, '~'},
    {"PageUp", 5, '~'},    {"PageDown", 6, '~'},  {"F1", 1, 'P'},         {"F2", 1, 'Q'},
    {"F3", 1, 'R'},        {"F4", 1, 'S'},        {"F5", 15, '~'},        {"F6", 17, '~'},
    {"F7", 18, '~'},       {"F8", 19, '~'},       {"F9", 20, '~'},        {"F10", 21, '~'},
    {"Enter", 13, 'u'},    {"Tab", 9, 'u'},       {"Escape", 27, 'u'},    {"Backspace", 127, 'u'},
}};

// KeyboardEvent.key is one character (one code point in UTF-8); names of
// keys are longer.
bool IsOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return length == key.size();
}

std::vector<std::string> Decode(const std::string& bytes) {
    // Every event is complete in itself: nothing waits for more bytes.
    rt::KeyDecoder decoder;
    std::vector<std::string> out;
    decoder.Feed(bytes, out);
    decoder.Flush(out);
    return out;
}

}  // namespace

KeyResult MapKey(const KeyEvent& e) {
    // Cmd belongs to the system and the browser; an input method's
    // composition types its text when it is done.
    if (e.meta || e.composing) return {};
    for (const Named& n : kNamed) {
        if (e.key == n.name) return {true, Decode(Csi(n.first, ModifierParameter(e.shift, e.alt, e.ctrl), n.final))};
    }
    if (!IsOneCharacter(e.key)) return {};  // Shift, Dead, Unidentified, media keys ...
    const auto c = static_cast<unsigned char>(e.key[0]);
    if (c < 0x20 || c == 0x7F) return {};  // no character at all
    // AltGr (reported as Ctrl+Alt on some systems) types the character.
    if (e.altGraph) return {true, Decode(std::string(e.key))};
    if (e.ctrl) return {};  // the browser's: copy, paste, close the tab ...
    if (e.alt) {
        // Alt with a letter or digit is a key of its own, as on the PC; the
        // key is taken so that Alt+F does not open the browser's menu.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
        if (c < 0x80) return {true, Decode(Csi(static_cast<unsigned char>(lower), ModifierParameter(e.shift, true, false), 'u'))};
    }
    return {true, Decode(std::string(e.key))};
}

}  // namespace lj::web
