// The window backend: the game in a window of its own, through SDL2 video.
//
// It draws the 80x25 cells with the glyphs of code page 437 in the VGA's 16
// colours, an 8x16 cell scaled to the window; resizing scales the picture
// and centres it on black. Blinking cells and the PC's underline cursor
// blink, done here. Keys arrive as the PC's keys (see window_keys.h).
// Closing the window or Ctrl+C ends the program as Ctrl+C does in the
// terminal (ProgramEnd with status 130, thrown from a wait or a key read);
// so do SIGINT, SIGTERM and SIGHUP (130, 143, 129). Ctrl+Z in the terminal
// that started the game suspends it with the clock held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "console/backend.h"

namespace lj {

struct WindowOptions {
    // Draw as a monochrome display would, and tell the game it has one.
    bool forceMonochrome = false;
    // Monotonic nanoseconds for the clock and the blinking; empty means
    // CLOCK_MONOTONIC. Tests step it by hand.
    std::function<std::int64_t()> clock;
};

class WindowBackend final : public Backend {
public:
    // Returns nullptr and sets `error` when no window can be opened.
    static std::unique_ptr<WindowBackend> Open(const WindowOptions& options, std::string& error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    Units Now() override;
    std::int64_t TickOfDayAtStart() override;
    bool Monochrome() override;
    void Present(const ScreenImage& screen) override;
    void ReadKeys(std::vector<std::string>& out) override;
    void WaitUntil(Units deadline) override;

    // For tests: where a cell is in the window, what the window shows, and
    // a new window size (taken in at the next key read or wait).
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box CellBox(int row, int column) const;
    std::uint32_t ShownPixel(int x, int y) const;  // 0xRRGGBB
    void SetWindowSize(int w, int h);

    struct Impl;
    explicit WindowBackend(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// The window backend as the program uses it; nullptr and `error` set when
// there is no display to open a window on.
std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error);

}  // namespace lj
