// Glyphs, colours and cell painting of the window backend.
#include "console/backends/window_render.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>

#include "console/backends/terminal_render.h"
#include "console/cp437.h"

namespace lj::win {
namespace {

// The arms of 0xB3..0xDA, up down left right.
constexpr std::string_view kArms[] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // B3..BC
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // BD..C6
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // C7..D0
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D1..DA
};
constexpr std::uint8_t kFirstLine = 0xB3;
constexpr std::uint8_t kLastLine = 0xDA;

// Where DejaVu Sans Mono lives on the common distributions. The bold face
// comes closest to the heavy strokes of the PC's own characters.
constexpr const char* kFontDirectories[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/dejavu-sans-mono-fonts/",
    "/usr/share/fonts/dejavu/",
};
constexpr const char* kFontFiles[] = {"DejaVuSansMono-Bold.ttf", "DejaVuSansMono.ttf"};

// The shades: a 25 % pattern of dots in rows that alternate by half a
// period, a checkerboard, and the inverse of the first.
bool LightDot(int x, int y) { return x % 4 == (y % 2) * 2; }

Rgb Mix(Rgb paper, Rgb ink, unsigned a) {
    if (a == 0) return paper;
    if (a == 255) return ink;
    Rgb out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned p = (paper >> shift) & 0xFF;
        const unsigned i = (ink >> shift) & 0xFF;
        out |= static_cast<Rgb>((p * (255 - a) + i * a + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

Layout LayoutFor(int windowWidth, int windowHeight) {
    Layout l;
    l.cellHeight = std::max(2, std::min(windowHeight / kRows, windowWidth / kColumns * 2));
    l.cellWidth = l.cellHeight / 2;
    l.left = std::max(0, (windowWidth - l.Width()) / 2);
    l.top = std::max(0, (windowHeight - l.Height()) / 2);
    return l;
}

Look LookOf(std::uint8_t attr, bool monochrome, bool blinkShown) {
    Look look;
    if (!monochrome) {
        look.ink = kPalette[static_cast<std::size_t>(Foreground(attr))];
        look.paper = kPalette[static_cast<std::size_t>(Background(attr))];
        look.glyph = !(Blinking(attr) && !blinkShown);
        return look;
    }
    // As a monochrome display shows the attribute: the same rules as the
    // terminal's monochrome mode, in the grey and white of its phosphor.
    const term::Style s = term::StyleFor(attr, term::ColourMode::Monochrome, blinkShown);
    constexpr Rgb kGrey = 0xAAAAAA;
    constexpr Rgb kBright = 0xFFFFFF;
    if (s.reverse) {
        look.ink = 0x000000;
        look.paper = kGrey;
    } else {
        look.ink = s.bold ? kBright : kGrey;
        look.paper = 0x000000;
    }
    look.glyph = !s.blank;
    look.underline = s.underline && !s.blank;
    return look;
}

Arms ArmsOf(std::uint8_t code) {
    if (code < kFirstLine || code > kLastLine) return {};
    const std::string_view a = kArms[code - kFirstLine];
    return Arms{a[0] - '0', a[1] - '0', a[2] - '0', a[3] - '0'};
}

// ---------------------------------------------------------------- font

struct Font::Impl {
    TTF_Font* font = nullptr;
    int ascent = 0;
    int height = 0;
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (font != nullptr) TTF_CloseFont(font);
        TTF_Quit();
    }
};

Font::Font(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::OpenDefault(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("the font library does not start: ") + TTF_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();  // from here on it owns the TTF_Init
    for (const char* file : kFontFiles) {
        for (const char* directory : kFontDirectories) {
            if (impl->font == nullptr) impl->font = TTF_OpenFont((std::string(directory) + file).c_str(), 16);
        }
    }
    if (impl->font == nullptr) {
        error = "no font for the window: DejaVu Sans Mono is needed (Debian package fonts-dejavu-core)";
        return nullptr;
    }
    TTF_SetFontKerning(impl->font, 0);
    auto font = std::make_unique<Font>(Key{}, std::move(impl));
    font->FitTo(8, 16);
    return font;
}

void Font::FitTo(int w, int h) {
    TTF_Font* f = impl_->font;
    // The largest size at which the lines fit the cell's height and the
    // advance its width.
    for (int size = std::max(1, h); size >= 1; --size) {
        if (TTF_SetFontSize(f, size) != 0) continue;
        int advance = 0;
        if (TTF_GlyphMetrics32(f, U'M', nullptr, nullptr, nullptr, nullptr, &advance) != 0) continue;
        if ((TTF_FontHeight(f) <= h && advance <= w) || size == 1) break;
    }
    impl_->ascent = TTF_FontAscent(f);
    impl_->height = TTF_FontHeight(f);
}

std::vector<std::uint8_t> Font::Render(char32_t u, int w, int h) {
    TTF_Font* f = impl_->font;
    if (!TTF_GlyphIsProvided32(f, u)) return {};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, u, SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return {};
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w * h), 0);
    // Blended glyphs come as ARGB8888 whatever the font: the alpha is the
    // coverage.
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
        const int dx = (w - s->w) / 2;
        const int dy = (h - impl_->height) / 2;
        for (int y = 0; y < s->h; ++y) {
            const int cy = y + dy;
            if (cy < 0 || cy >= h) continue;
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const int cx = x + dx;
                if (cx < 0 || cx >= w) continue;
                mask[static_cast<std::size_t>(cy * w + cx)] = static_cast<std::uint8_t>(row[x] >> 24);
            }
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return mask;
}

// ---------------------------------------------------------------- glyphs

GlyphSet::GlyphSet(int w, int h, Font* font) : w_(std::max(1, w)), h_(std::max(1, h)), dot_(std::max(1, (h_ + 8) / 16)) {
    if (font != nullptr) font->FitTo(w_, h_);
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        auto& kind = kinds_[code];
        if (code == 0x00 || code == 0x20 || code == 0xFF) {
            kind = Kind::Blank;
        } else if (code >= 0xB0 && code <= 0xB2) {
            kind = code == 0xB0 ? Kind::LightShade : code == 0xB1 ? Kind::MediumShade : Kind::DarkShade;
        } else if (code >= kFirstLine && code <= kLastLine) {
            masks_[code].assign(static_cast<std::size_t>(w_ * h_), 0);
            DrawLines(code, masks_[code]);
            kind = Kind::Mask;
        } else if (code >= 0xDB && code <= 0xDF) {
            masks_[code].assign(static_cast<std::size_t>(w_ * h_), 0);
            DrawBlock(code, masks_[code]);
            kind = Kind::Mask;
        } else {
            if (font != nullptr) masks_[code] = font->Render(cp437::ToUnicode(code), w_, h_);
            kind = masks_[code].empty() ? Kind::Blank : Kind::Mask;
        }
    }
}

void GlyphSet::DrawLines(std::uint8_t code, std::vector<std::uint8_t>& mask) const {
    const Arms a = ArmsOf(code);
    const auto fill = [&](int x0, int x1, int y0, int y1) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) mask[static_cast<std::size_t>(y * w_ + x)] = 255;
        }
    };
    // Line widths follow the cell's scale (one dot of an 8x16 cell); a
    // double line is two lines with a line's width between them.
    const int tv = std::max(1, (w_ + 4) / 8);  // width of a vertical line
    const int th = std::max(1, (h_ + 8) / 16);  // height of a horizontal line
    const int sx = (w_ - tv) / 2;               // the single vertical line
    const int dx = (w_ - 3 * tv) / 2;           // the left one of a double pair
    const int sy = (h_ - th) / 2;
    const int dy = (h_ - 3 * th) / 2;
    const int vStyle = std::max(a.up, a.down);
    const int hStyle = std::max(a.left, a.right);

    // Horizontal arms: how far in from the edge each line reaches. Where
    // double lines meet, the inner lines turn at the nearer line and the
    // outer ones reach the far one, so that corners and tees close.
    const auto horizontal = [&](int style, bool leftArm) {
        if (style == 0) return;
        struct Line {
            int y0, y1;
            bool top;
        };
        Line lines[2];
        int n = 0;
        if (style == 1) {
            lines[n++] = {sy, sy + th, true};
        } else {
            lines[n++] = {dy, dy + th, true};
            lines[n++] = {dy + 2 * th, dy + 3 * th, false};
        }
        for (int k = 0; k < n; ++k) {
            const Line& line = lines[k];
            // From the left edge to `end`, or from `start` to the right edge.
            int end = 0;    // for the left arm
            int start = 0;  // for the right arm
            if (vStyle == 0) {
                end = (w_ + 1) / 2;
                start = w_ / 2;
            } else if (vStyle == 1) {
                end = sx + tv;
                start = sx;
            } else {
                bool turnNear = false;
                if (style == 1) {
                    turnNear = a.up != 0 && a.down != 0;
                } else {
                    turnNear = line.top ? a.up != 0 : a.down != 0;
                }
                end = turnNear ? dx + tv : dx + 3 * tv;
                start = turnNear ? dx + 2 * tv : dx;
            }
            if (leftArm) fill(0, end, line.y0, line.y1);
            else fill(start, w_, line.y0, line.y1);
        }
    };
    const auto vertical = [&](int style, bool upArm) {
        if (style == 0) return;
        struct Line {
            int x0, x1;
            bool left;
        };
        Line lines[2];
        int n = 0;
        if (style == 1) {
            lines[n++] = {sx, sx + tv, true};
        } else {
            lines[n++] = {dx, dx + tv, true};
            lines[n++] = {dx + 2 * tv, dx + 3 * tv, false};
        }
        for (int k = 0; k < n; ++k) {
            const Line& line = lines[k];
            int end = 0;    // for the arm going up
            int start = 0;  // for the arm going down
            if (hStyle == 0) {
                end = (h_ + 1) / 2;
                start = h_ / 2;
            } else if (hStyle == 1) {
                end = sy + th;
                start = sy;
            } else {
                bool turnNear = false;
                if (style == 1) {
                    turnNear = a.left != 0 && a.right != 0;
                } else {
                    turnNear = line.left ? a.left != 0 : a.right != 0;
                }
                end = turnNear ? dy + th : dy + 3 * th;
                start = turnNear ? dy + 2 * th : dy;
            }
            if (upArm) fill(line.x0, line.x1, 0, end);
            else fill(line.x0, line.x1, start, h_);
        }
    };
    horizontal(a.left, true);
    horizontal(a.right, false);
    vertical(a.up, true);
    vertical(a.down, false);
}

void GlyphSet::DrawBlock(std::uint8_t code, std::vector<std::uint8_t>& mask) const {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            bool on = true;
            switch (code) {
                case 0xDC: on = y >= h_ / 2; break;  // lower half
                case 0xDD: on = x < w_ / 2; break;   // left half
                case 0xDE: on = x >= w_ / 2; break;  // right half
                case 0xDF: on = y < h_ / 2; break;   // upper half
                default: break;                      // full block
            }
            if (on) mask[static_cast<std::size_t>(y * w_ + x)] = 255;
        }
    }
}

std::uint8_t GlyphSet::Coverage(std::uint8_t code, int x, int y, int cellX, int cellY) const {
    const int px = (cellX + x) / dot_;
    const int py = (cellY + y) / dot_;
    switch (kinds_[code]) {
        case Kind::Blank: return 0;
        case Kind::LightShade: return LightDot(px, py) ? 255 : 0;
        case Kind::MediumShade: return (px + py) % 2 == 0 ? 255 : 0;
        case Kind::DarkShade: return LightDot(px, py) ? 0 : 255;
        case Kind::Mask: break;
    }
    return masks_[code][static_cast<std::size_t>(y * w_ + x)];
}

// ---------------------------------------------------------------- picture

Picture::Picture(int cellWidth, int cellHeight, Font* font)
    : glyphs_(cellWidth, cellHeight, font), pixels_(static_cast<std::size_t>(Width() * Height()), 0) {}

void Picture::Paint(int index, const Cell& cell, const Look& look, bool cursor) {
    const int w = glyphs_.Width();
    const int h = glyphs_.Height();
    const int cellX = (index % kColumns) * w;
    const int cellY = (index / kColumns) * h;
    // The PC's cursor covers scan lines 13 and 14 of 16; the monochrome
    // underline sits on the last but one.
    const int cursorTop = h * 13 / 16;
    const int cursorBottom = std::max(cursorTop + 1, h * 15 / 16);
    const int underlineTop = h * 14 / 16;
    const int underlineBottom = std::max(underlineTop + 1, h * 15 / 16);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>((cellY + y) * Width() + cellX);
        const bool solid = (cursor && y >= cursorTop && y < cursorBottom) ||
                           (look.underline && y >= underlineTop && y < underlineBottom);
        for (int x = 0; x < w; ++x) {
            if (solid) {
                row[x] = look.ink;
                continue;
            }
            const unsigned a = look.glyph ? glyphs_.Coverage(cell.ch, x, y, cellX, cellY) : 0;
            row[x] = Mix(look.paper, look.ink, a);
        }
    }
}

}  // namespace lj::win
