// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window backend: the game in a window of its own, through SDL2 video.
//
// The window shows the VGA text screen as the renderer draws it (720x400,
// see render/vga.h), at the size and in the shape the scaling rule gives
// for the window (render/scaling.h), centred on black. The window keeps
// what it shows and draws again only the cells that look different, and
// what of the picture around them the filter reaches. Blinking cells
// (unless steady) and the underline cursor blink, on the VGA's frames.
// Alt+Enter and F11 switch to the desktop's full screen and back. Keys
// arrive as the PC's keys (see window_keys.h); gamepads' buttons as
// players' keys or the menus' (see window_pads.h).
//
// Closing the window ends the program as its last menu choice does
// (CloseRequested: the tones play out, status 0). Ctrl+C in the window ends
// it as Ctrl+C does in the terminal (ProgramEnd with status 130); so do
// SIGINT, SIGTERM and SIGHUP (130, 143, 129), and a window that another
// program destroys (129). A display that goes away ends it at once, with
// the status of what ended it first (129 when nothing did). Ctrl+Z in the
// terminal that started the game suspends it with the clock held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "console/backend.h"
#include "render/font.h"
#include "render/scaling.h"
#include "render/vga.h"

namespace lj {

struct WindowOptions {
    // Draw as a monochrome display would, and tell the game it has one.
    bool forceMonochrome = false;
    // Blinking cells blink, or show steadily on a bright background.
    BlinkBit blinkBit = BlinkBit::Blinks;
    // The shape of the picture in the window.
    vga::Aspect aspect = vga::Aspect::PixelExact;
    // The code page 437 font of the picture.
    std::string fontPath = vga::kDefaultFontPath;
    // Monotonic nanoseconds for the clock and the blinking; empty means
    // CLOCK_MONOTONIC. Tests step it by hand.
    std::function<std::int64_t()> clock;
};

class WindowBackend final : public Backend {
public:
    // Returns nullptr and sets `error` when the font cannot be read (before
    // any window opens) or no window can be opened.
    static std::unique_ptr<WindowBackend> Open(const WindowOptions& options, std::string& error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    SubTicks Now() override;
    std::int64_t TickOfDayAtStart() override;
    bool Monochrome() override;
    void Present(const ScreenImage& screen) override;
    void ReadKeys(std::vector<std::string>& out) override;
    void WaitUntil(SubTicks deadline) override;
    void Awaiting(Awaited keys) override;
    void Finish() override;

    // For tests: where the picture lies in the window, what the window
    // shows (pixels as in vga::Picture, row by row), how often it showed
    // something new or again, whether the window has asked to fill the desktop (its
    // manager decides), and a new window size (taken in at the next key
    // read or wait); where the window lies on the desktop with its frame
    // and title bar; the window's title.
    vga::Box PictureBox() const;
    vga::Box FramedBox() const;
    vga::Picture Shown(int& width, int& height) const;
    int Redraws() const;
    bool Fullscreen() const;
    std::string Title() const;
    void SetWindowSize(int w, int h);

    struct Impl;
    explicit WindowBackend(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// The window backend as the program uses it; nullptr and `error` set when
// the font cannot be read or there is no display to open a window on.
std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error);

}  // namespace lj
