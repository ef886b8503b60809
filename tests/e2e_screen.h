// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A real terminal emulator (libvterm) fed with what a program in a pty
// writes: the end-to-end tests read cells, colours, the cursor and the
// terminal's modes from it, as a player would see them.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/types.h"
#include "console/utf8.h"

namespace lj::e2e {

class Screen {
public:
    Screen(int rows, int columns) : rows_(rows), columns_(columns) {
        vt_ = vterm_new(rows, columns);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &Screen::SetTermProp;
        callbacks_.movecursor = &Screen::MoveCursor;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~Screen() { vterm_free(vt_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Feed(std::string_view bytes) {
        bytes_ += bytes.size();
        if (!synchronizedOutput) return Show(bytes);
        // Synchronized output (mode 2026), as terminals that have it show
        // it: between CSI ? 2026 h and CSI ? 2026 l the picture stands still,
        // and what came between is shown at once at the end.
        held_.append(bytes);
        for (;;) {
            const std::string_view marker = frameOpen_ ? kFrameEnd : kFrameBegin;
            const std::size_t at = held_.find(marker);
            if (at == std::string::npos) break;
            // Before a frame, or the whole frame at its end.
            Show(std::string_view(held_).substr(0, at));
            held_.erase(0, at + marker.size());
            frameOpen_ = !frameOpen_;
            ++frameMarks_;
        }
        // Outside a frame all is shown but a marker's possible beginning.
        if (!frameOpen_) {
            std::size_t keep = 0;
            for (std::size_t n = std::min(held_.size(), kFrameBegin.size() - 1); n > 0 && keep == 0; --n) {
                if (kFrameBegin.substr(0, n) == std::string_view(held_).substr(held_.size() - n)) keep = n;
            }
            Show(std::string_view(held_).substr(0, held_.size() - keep));
            held_.erase(0, held_.size() - keep);
        }
    }
    void Resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        vterm_set_size(vt_, rows, columns);
    }

    struct CellInfo {
        char32_t ch = U' ';
        int fg = -1;  // terminal colour number, -1 for the default
        int bg = -1;
        bool bold = false;
        bool reverse = false;
        bool underline = false;
    };
    // 0-based row and column.
    CellInfo At(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        CellInfo info;
        info.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        info.fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg) ? -1 : cell.fg.indexed.idx;
        info.bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg) ? -1 : cell.bg.indexed.idx;
        info.bold = cell.attrs.bold != 0;
        info.reverse = cell.attrs.reverse != 0;
        info.underline = cell.attrs.underline != 0;
        return info;
    }
    // Row `row` (0-based) as UTF-8, `length` cells from `column`.
    std::string Text(int row, int column = 0, int length = -1) const {
        if (length < 0) length = columns_ - column;
        std::string out;
        for (int c = column; c < column + length && c < columns_; ++c) utf8::Append(out, At(row, c).ch);
        return out;
    }
    bool Contains(std::string_view utf8) const {
        for (int r = 0; r < rows_; ++r) {
            if (Text(r).find(utf8) != std::string::npos) return true;
        }
        return false;
    }

    // The PC screen shown at (top, left): colours mapped back from the
    // terminal's numbers (bold counts as bright on 8 colours).
    ScreenImage AsPcScreen(int top = 0, int left = 0, bool boldIsBright = false) const;

    // Hold each frame that synchronized output brackets until it is whole.
    bool synchronizedOutput = false;
    bool altScreen = false;
    bool cursorVisible = true;
    VTermPos cursor{0, 0};
    std::size_t bytes() const { return bytes_; }
    // Frames begun and ended with synchronized output, counted together.
    int frameMarks() const { return frameMarks_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    static constexpr std::string_view kFrameBegin = "\x1b[?2026h";
    static constexpr std::string_view kFrameEnd = "\x1b[?2026l";

    void Show(std::string_view bytes) {
        if (bytes.empty()) return;
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }

    static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<Screen*>(user);
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
        return 1;
    }
    static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
        static_cast<Screen*>(user)->cursor = pos;
        return 1;
    }

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    int rows_;
    int columns_;
    std::size_t bytes_ = 0;
    std::string held_;
    bool frameOpen_ = false;
    int frameMarks_ = 0;
};

inline ScreenImage Screen::AsPcScreen(int top, int left, bool boldIsBright) const {
    // Terminal colour number back to the PC's: red 1 is PC 4, blue 4 is PC 1 ...
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    ScreenImage image;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CellInfo info = At(top + r, left + c);
            const int fgIndex = info.fg < 0 ? 7 : info.fg;
            const int bgIndex = info.bg < 0 ? 0 : info.bg;
            int fg = kPc[fgIndex & 7] + (fgIndex & 8);
            if (boldIsBright && info.bold) fg |= 8;
            const int bg = kPc[bgIndex & 7];
            Cell& cell = image.at(r + 1, c + 1);
            cell.ch = cp437::FromUnicode(info.ch).value_or('?');
            cell.attr = static_cast<std::uint8_t>(fg | (bg << 4));
        }
    }
    image.cursorRow = cursor.row - top + 1;
    image.cursorColumn = cursor.col - left + 1;
    image.cursorVisible = cursorVisible;
    return image;
}

}  // namespace lj::e2e
