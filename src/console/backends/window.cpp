// The window backend.
#include "console/backends/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "console/backends/realtime_clock.h"
#include "console/backends/realtime_signals.h"
#include "console/backends/window_keys.h"
#include "console/backends/window_render.h"
#include "console/program_end.h"

namespace lj {
namespace {

using rt::MonoNs;
using rt::RealtimeClock;
using rt::TickOfDayNow;
using win::Layout;
using win::Picture;

// Half a blink cycle of the PC's text: 16 frames on, 16 off at 70 Hz; the
// cursor blinks twice as fast.
constexpr std::int64_t kBlinkHalfNs = 16LL * 1'000'000'000 / 70;
constexpr std::int64_t kCursorHalfNs = 8LL * 1'000'000'000 / 70;
// The longest single wait: a signal does not wake SDL's wait, so it is
// noticed within this time (the game itself waits a tick at most).
constexpr std::int64_t kMaxSleepNs = 100'000'000;
// The smallest window still shows every cell (cells of 4x8).
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 200;
// The picture of 8x16 cells.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 400;

// Status of a program that the player ended by closing the window: as for
// Ctrl+C in the terminal.
constexpr int kClosedStatus = 128 + SIGINT;

// The BIOS tick of the day now, from the local time.
void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

// Standard error sent nowhere for a moment: the display libraries that SDL
// tries in turn print their own complaints (no Wayland socket, say) there.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Drivers that show nothing anyone can see. SDL falls back on them when
// there is no display; they serve only when asked for by name (tests).
bool ShowsNothing(const char* driver) {
    if (driver == nullptr) return true;
    const std::string_view d = driver;
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

// SDL's video subsystem for as long as the backend lives.
class SdlVideo {
public:
    SdlVideo() {
        // SDL says nothing on standard error, leaves the signals to us and
        // draws the window's surface itself rather than through OpenGL.
        SDL_LogSetOutputFunction(DiscardLog, nullptr);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, "LETTERJAGT");
        {
            const QuietStderr quiet;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        }
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((asked == nullptr || *asked == '\0') && ShowsNothing(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open a window: no display can be reached (is DISPLAY or WAYLAND_DISPLAY set?)");
        }
    }
    ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The whole number of times the 640x400 picture fits the desktop, 1 to 3.
int InitialScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 2;
    return std::clamp(std::min(usable.w / kBaseWidth, usable.h / kBaseHeight), 1, 3);
}

}  // namespace

struct WindowBackend::Impl {
    explicit Impl(const WindowOptions& options);

    std::int64_t ClockNs() const { return clockNs ? clockNs() : MonoNs(); }
    bool BlinkShown(std::int64_t now) const { return ((now - startNs) / kBlinkHalfNs) % 2 == 0; }
    bool CursorShown(std::int64_t now) const { return ((now - startNs) / kCursorHalfNs) % 2 == 0; }
    std::int64_t NextChange(std::int64_t now, std::int64_t half) const { return startNs + ((now - startNs) / half + 1) * half; }

    void HandleSignals();
    void Suspend();
    void Continued();
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void Draw();
    void Wait(Units deadline);

    std::function<std::int64_t()> clockNs;
    bool monochrome = false;

    // Made in this order and given back in the reverse one.
    rt::SignalRelay relay;
    SdlVideo video;
    std::unique_ptr<win::Font> font;
    std::unique_ptr<SDL_Window, WindowDeleter> window;

    win::KeyMapper mapper;
    std::vector<std::string> decoded;
    std::deque<std::string> keys;

    std::int64_t startNs = 0;
    RealtimeClock clock{0};
    std::int64_t tickOfDayAtStart = 0;
    std::int64_t lastAwakeNs = 0;
    bool ownStop = false;  // Suspend has handled the coming SIGCONT

    ScreenImage image;
    bool anyBlinking = false;
    bool imageChanged = true;

    // What the window shows.
    Layout layout;
    std::unique_ptr<Picture> picture;
    std::array<Cell, kCells> shown{};
    bool shownValid = false;  // shown[] is in the picture
    bool shownBlink = true;
    int shownCursor = -1;  // the cell with the cursor drawn in it
    bool relayout = true;  // the window's size may have changed
    bool reblit = true;    // the window needs the whole picture again
};

WindowBackend::Impl::Impl(const WindowOptions& options) : clockNs(options.clock), monochrome(options.forceMonochrome) {
    std::string error;
    font = win::Font::OpenDefault(error);
    if (!font) throw std::runtime_error(error);

    const int scale = InitialScale();
    const QuietStderr quiet;
    window.reset(SDL_CreateWindow("LETTERJAGT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseWidth * scale,
                                  kBaseHeight * scale, SDL_WINDOW_RESIZABLE));
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window.get(), kMinWidth, kMinHeight);
    SDL_StartTextInput();

    startNs = ClockNs();
    clock = RealtimeClock(startNs);
    lastAwakeNs = startNs;
    tickOfDayAtStart = TickOfDayNow();
    Draw();
}

// ---------------------------------------------------------------- drawing

void WindowBackend::Impl::Draw() {
    const std::int64_t now = ClockNs();
    const bool blinkOn = BlinkShown(now);
    const int cursorIndex = (image.cursorRow - 1) * kColumns + (image.cursorColumn - 1);
    const int cursorCell = image.cursorVisible && CursorShown(now) ? cursorIndex : -1;
    const bool phaseChanged = (anyBlinking && blinkOn != shownBlink) || cursorCell != shownCursor;
    if (!relayout && !reblit && !imageChanged && !phaseChanged && shownValid) return;

    SDL_Surface* target = SDL_GetWindowSurface(window.get());
    if (target == nullptr) return;  // tried again at the next change
    if (relayout) {
        const Layout next = win::LayoutFor(target->w, target->h);
        if (!picture || next.cellWidth != layout.cellWidth || next.cellHeight != layout.cellHeight) {
            picture = std::make_unique<Picture>(next.cellWidth, next.cellHeight, font.get());
            shownValid = false;
        }
        layout = next;
        relayout = false;
        reblit = true;
    }

    // Paint the cells that look different now; note the span of each row.
    std::array<int, kRows> firstDirty{};
    std::array<int, kRows> lastDirty{};
    firstDirty.fill(kColumns);
    lastDirty.fill(-1);
    for (int i = 0; i < kCells; ++i) {
        const Cell& cell = image.cells[static_cast<std::size_t>(i)];
        const bool paint = !shownValid || cell != shown[static_cast<std::size_t>(i)] ||
                           (Blinking(cell.attr) && blinkOn != shownBlink) || ((i == cursorCell) != (i == shownCursor));
        if (!paint) continue;
        picture->Paint(i, cell, win::LookOf(cell.attr, monochrome, blinkOn), i == cursorCell);
        const int row = i / kColumns;
        firstDirty[static_cast<std::size_t>(row)] = std::min(firstDirty[static_cast<std::size_t>(row)], i % kColumns);
        lastDirty[static_cast<std::size_t>(row)] = i % kColumns;
    }
    shown = image.cells;
    shownValid = true;
    shownBlink = blinkOn;
    shownCursor = cursorCell;
    imageChanged = false;

    // Copy what changed into the window and show it.
    const int cw = layout.cellWidth;
    const int ch = layout.cellHeight;
    const int pitch = picture->Width() * 4;
    const auto copy = [&](int x, int y, int w, int h) {
        const auto* src = reinterpret_cast<const std::uint8_t*>(picture->Pixels().data()) + y * pitch + x * 4;
        auto* dst = static_cast<std::uint8_t*>(target->pixels) + (layout.top + y) * target->pitch +
                    (layout.left + x) * target->format->BytesPerPixel;
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, src, pitch, target->format->format, dst, target->pitch);
    };
    // The picture never outgrows the window; a window smaller than the
    // smallest picture shows its top left part.
    const int visibleW = std::min(picture->Width(), target->w - layout.left);
    const int visibleH = std::min(picture->Height(), target->h - layout.top);
    if (visibleW <= 0 || visibleH <= 0) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    std::vector<SDL_Rect> rects;
    if (reblit) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        copy(0, 0, visibleW, visibleH);
    } else {
        for (int row = 0; row < kRows; ++row) {
            if (lastDirty[static_cast<std::size_t>(row)] < 0) continue;
            const int x = firstDirty[static_cast<std::size_t>(row)] * cw;
            const int y = row * ch;
            const int w = std::min((lastDirty[static_cast<std::size_t>(row)] + 1) * cw, visibleW) - x;
            const int h = std::min(ch, visibleH - y);
            if (w <= 0 || h <= 0) continue;
            copy(x, y, w, h);
            rects.push_back(SDL_Rect{layout.left + x, layout.top + y, w, h});
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (reblit) {
        SDL_UpdateWindowSurface(window.get());
        reblit = false;
    } else if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(window.get(), rects.data(), static_cast<int>(rects.size()));
    }
}

// ---------------------------------------------------------------- signals

void WindowBackend::Impl::HandleSignals() {
    for (const int sig : relay.Take()) {
        switch (sig) {
            case SIGINT:
            case SIGTERM:
            case SIGHUP: throw ProgramEnd(128 + sig, "");
            case SIGTSTP: Suspend(); break;
            case SIGCONT: Continued(); break;
            default: break;
        }
    }
}

void WindowBackend::Impl::Suspend() {
    clock.Hold(rt::kHoldSuspended, ClockNs());
    relay.StopProcess();
    lastAwakeNs = ClockNs();
    clock.Release(rt::kHoldSuspended, lastAwakeNs);
    ownStop = true;
    reblit = true;
}

void WindowBackend::Impl::Continued() {
    if (ownStop) {  // the continue of our own stop
        ownStop = false;
        return;
    }
    // Stopped from outside (SIGSTOP): the time since the process was last
    // seen awake was spent stopped, so the clock skips it.
    const std::int64_t now = ClockNs();
    if (!clock.Held()) clock.Skip(now - lastAwakeNs);
    lastAwakeNs = now;
    reblit = true;
}

// ---------------------------------------------------------------- events

void WindowBackend::Impl::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: throw ProgramEnd(kClosedStatus, "");
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: throw ProgramEnd(kClosedStatus, "");
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: relayout = true; break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: reblit = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            mapper.Feed(event, decoded);
            for (auto& k : decoded) {
                if (k == "\x03") throw ProgramEnd(kClosedStatus, "");  // Ctrl+C, as in the terminal
                if (k == "\x1a") continue;                              // Ctrl+Z suspends nothing in a window
                keys.push_back(std::move(k));
            }
            decoded.clear();
            break;
        default: break;
    }
}

void WindowBackend::Impl::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
}

void WindowBackend::Impl::Wait(Units deadline) {
    for (;;) {
        HandleSignals();
        PumpEvents();
        if (!keys.empty()) return;
        const std::int64_t now = ClockNs();
        lastAwakeNs = now;
        Draw();
        if (!clock.Held() && clock.At(now) >= deadline) return;

        std::int64_t wake = now + kMaxSleepNs;
        if (!clock.Held()) wake = std::min(wake, clock.WhenReaches(deadline));
        if (anyBlinking) wake = std::min(wake, NextChange(now, kBlinkHalfNs));
        if (image.cursorVisible) wake = std::min(wake, NextChange(now, kCursorHalfNs));
        // Rounded up: waking a little late is harmless, early means a
        // second round.
        const std::int64_t ms = std::max<std::int64_t>(1, (wake - now + 999'999) / 1'000'000);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) Handle(event);
    }
}

// ---------------------------------------------------------------- the backend

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowBackend::~WindowBackend() = default;

std::unique_ptr<WindowBackend> WindowBackend::Open(const WindowOptions& options, std::string& error) {
    try {
        return std::make_unique<WindowBackend>(std::make_unique<Impl>(options));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

Units WindowBackend::Now() { return impl_->clock.At(impl_->ClockNs()); }
std::int64_t WindowBackend::TickOfDayAtStart() { return impl_->tickOfDayAtStart; }
bool WindowBackend::Monochrome() { return impl_->monochrome; }

void WindowBackend::Present(const ScreenImage& screen) {
    Impl& m = *impl_;
    m.image = screen;
    m.anyBlinking = std::any_of(screen.cells.begin(), screen.cells.end(), [](const Cell& c) { return Blinking(c.attr); });
    m.imageChanged = true;
    m.Draw();
}

void WindowBackend::ReadKeys(std::vector<std::string>& out) {
    Impl& m = *impl_;
    m.lastAwakeNs = m.ClockNs();
    m.HandleSignals();
    m.PumpEvents();
    while (!m.keys.empty()) {
        out.push_back(std::move(m.keys.front()));
        m.keys.pop_front();
    }
}

void WindowBackend::WaitUntil(Units deadline) { impl_->Wait(deadline); }

WindowBackend::Box WindowBackend::CellBox(int row, int column) const {
    const Layout& l = impl_->layout;
    return Box{l.left + (column - 1) * l.cellWidth, l.top + (row - 1) * l.cellHeight, l.cellWidth, l.cellHeight};
}

std::uint32_t WindowBackend::ShownPixel(int x, int y) const {
    SDL_Surface* s = SDL_GetWindowSurface(impl_->window.get());
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 0;
    const int bpp = s->format->BytesPerPixel;
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    Uint32 pixel = 0;
    switch (bpp) {
        case 1: pixel = *p; break;
        case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
        case 3: pixel = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16); break;
        default: pixel = *reinterpret_cast<const Uint32*>(p); break;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

void WindowBackend::SetWindowSize(int w, int h) { SDL_SetWindowSize(impl_->window.get(), w, h); }

std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error) {
    return WindowBackend::Open(options, error);
}

}  // namespace lj
