// How a monochrome display shows an attribute byte. The terminal's
// monochrome styles and the VGA picture both take the rule from here, so a
// monochrome screen looks the same in every backend.
#pragma once

#include <cstdint>

#include "console/types.h"

namespace lj {

// Blinking is separate (Blinking()); it applies on top of any look.
struct MonoLook {
    bool invisible = false;  // dark on dark: only the background shows
    bool reverse = false;    // dark on a background: a dark glyph on a lit cell
    bool underline = false;  // colour 1 on black
    bool bright = false;     // the intensity bit
    friend bool operator==(const MonoLook&, const MonoLook&) = default;
};

// A monochrome adapter looks at the low three bits of the foreground only,
// and at the background only to tell reverse video from invisible text.
constexpr MonoLook MonochromeLook(std::uint8_t attr) {
    const int fg = Foreground(attr) & 7;
    const int bg = Background(attr);
    MonoLook look;
    look.invisible = fg == 0 && bg == 0;
    look.reverse = fg == 0 && bg != 0;
    look.underline = fg == 1 && bg == 0;
    look.bright = (Foreground(attr) & 8) != 0;
    return look;
}

}  // namespace lj
