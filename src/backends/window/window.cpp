// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The window backend.
#include "backends/window/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "backends/realtime/realtime_clock.h"
#include "backends/realtime/realtime_signals.h"
#include "backends/window/window_display.h"
#include "backends/window/window_keys.h"
#include "backends/window/window_pads.h"
#include "console/attributes.h"
#include "console/program_end.h"
#include "render/icon.h"

namespace lj {
namespace {

using realtime::MonoNs;
using realtime::RealtimeClock;
using realtime::TickOfDayNow;

constexpr std::int64_t kNever = realtime::kNeverNs;
// The longest single wait where the window system's connection cannot be
// watched (not X11): a signal does not wake SDL's wait, so it is noticed
// within this time.
constexpr int kMaxBlindWaitMs = 100;
// Ctrl+C in the window: as in the terminal.
constexpr int kInterruptStatus = 128 + SIGINT;
constexpr const char* kTitle = "LETTERJAGT";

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
        // SDL says nothing on standard error and leaves the signals to us.
        // The window's own surface, where the display gives one (X11: shared
        // memory), takes the picture: the game draws only what changed, in
        // software; a texture in OpenGL would cost more.
        SDL_LogSetOutputFunction(DiscardLog, nullptr);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, "LETTERJAGT");
        {
            const QuietStderr quiet;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        }
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((asked == nullptr || *asked == '\0') && ShowsNothing(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open a window: no display can be reached (is DISPLAY or WAYLAND_DISPLAY set?)");
        }
        // Where the display has a surface of its own, that one; elsewhere
        // (Wayland) SDL's stand-in through a texture.
        if (HasOwnSurface(SDL_GetCurrentVideoDriver())) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    ~SdlVideo() {
        if (!abandoned_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // The window has gone under SDL: SDL stays as it is (see ~Impl).
    void Abandon() { abandoned_ = true; }

private:
    bool abandoned_ = false;

    static bool HasOwnSurface(const char* driver) {
        const std::string_view d = driver != nullptr ? driver : "";
        return d == "x11" || d == "offscreen";
    }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
vga::Font ReadFont(const std::string& path) {
    std::string error;
    std::optional<vga::Font> font = vga::LoadFont(path, error);
    if (!font) throw std::runtime_error(error);
    return *font;
}

// The window's icon, the one the desktop shows for the game.
void SetIcon(SDL_Window* window, const vga::Font& font) {
    constexpr int kSide = 64;
    std::vector<std::uint32_t> icon = vga::DrawIcon(font, kSide);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) return;  // a window without an icon still plays
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Alt+Enter and F11 belong to the window, never to the game.
bool IsFullscreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace

struct WindowBackend::Impl {
    explicit Impl(const WindowOptions& options);
    ~Impl();

    std::int64_t ClockNs() const { return clockNs ? clockNs() : MonoNs(); }

    [[noreturn]] void Ends(int status, const char* message);
    void HandleSignals();
    void Suspend();
    void Continued();
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void Close();
    void ToggleFullscreen();
    void ApplyFullscreen();
    void Draw(std::int64_t now);
    void DrawChanged(SDL_Surface* surface, bool whole, const vga::Looks& looks, bool showing);
    bool Visible() const;
    void Title(const std::string& news);
    void StartInput();
    void FitFirstSize(SDL_Rect usable);
    void FitToBorders(SDL_Rect usable);
    void AwaitWindow(const std::function<bool()>& done);
    int PollWatched(const timespec* timeout);
    bool Quiet();
    bool Sleep(std::int64_t now, std::int64_t wake);
    void Wait(SubTicks deadline);

    std::function<std::int64_t()> clockNs;
    vga::Display display;
    BlinkBit blinkBit;
    vga::Aspect aspect;

    // Made in this order and given back in the reverse one; the font
    // first, so that a bad one is reported before any window opens.
    vga::Font font;
    realtime::SignalRelay relay;
    // Lives until SDL's video has gone: the display may go while SDL
    // closes it.
    std::unique_ptr<win::X11Window::Watch, win::X11Window::WatchEnd> watch;
    SdlVideo video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::optional<win::X11Window> x11;
    int displayFd = -1;
    // SDL may have read events from the display into its queue since the
    // last look (drawing waits for the display's answer, and so do some
    // requests), where no poll of the connection sees them.
    bool mustPump = true;

    win::KeyMapper mapper;
    std::vector<std::string> decoded;
    std::deque<std::string> keys;
    // Started once the first picture is up (StartInput).
    std::optional<win::Pads> pads;
    Awaited awaited = Awaited::MenuKeys;
    std::vector<pollfd> watched;

    std::int64_t startNs = 0;
    RealtimeClock clock{0};
    std::int64_t tickOfDayAtStart = 0;
    bool closed = false;                // the player closed the window
    bool windowGone = false;            // someone else destroyed it
    bool mapped = false;                // asked to come onto the desktop
    bool fullscreen = false;            // as the window manager was asked last
    bool fullscreenWanted = false;      // as the player's keys have it
    std::optional<vga::Box> windowed;   // where the window was before full screen
    std::int64_t newsUntilNs = kNever;  // the title tells of a pad till then

    ScreenImage image;
    bool anyBlinking = false;
    bool imageChanged = true;  // the screen or its phase may look different
    bool resized = true;       // the window's surface must be drawn whole
    bool reshow = false;       // the window must show its surface again

    // What the window shows: the picture (720x400, as the renderer draws
    // it, and in the surface's own channel order), the looks of its cells,
    // and where and how it lies in the window's surface.
    vga::Picture picture = vga::Picture(vga::kPixels);
    vga::Picture native = vga::Picture(vga::kPixels);
    vga::Looks shownLooks;
    vga::Phase shownPhase;
    vga::Size surfaceSize;
    vga::Box box;
    std::optional<vga::Scaler> scaler;
    std::vector<std::uint32_t> scratch;  // a part, for a surface of another pixel size
    int redraws = 0;
};

WindowBackend::Impl::Impl(const WindowOptions& options)
    : clockNs(options.clock),
      display(options.forceMonochrome ? vga::Display::Monochrome : vga::Display::Colour),
      blinkBit(options.blinkBit),
      aspect(options.aspect),
      font(ReadFont(options.fontPath)) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
    const vga::Size size = vga::FirstWindowSize(usable.w, usable.h, vga::Frame{}, aspect);
    {
        const QuietStderr quiet;
        window.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
        if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    x11.emplace(window.get());
    watch = x11->WatchConnection();
    displayFd = x11->Fd();
    // No smaller than the picture at 1x: below it, whole rows and columns
    // of pixels would have to be averaged away, and letters with them.
    const vga::Size smallest = vga::SmallestSize(aspect);
    SDL_SetWindowMinimumSize(window.get(), smallest.w, smallest.h);

    startNs = ClockNs();
    clock = RealtimeClock(startNs);
    tickOfDayAtStart = TickOfDayNow();
    FitFirstSize(usable);
}

WindowBackend::Impl::~Impl() {
    // SDL hides a window before it destroys it, and waits to hear that it
    // is hidden: for ever when the window is no more (SDL takes it for
    // shown), or when the display goes meanwhile. So the window is hidden
    // first, without waiting; one that has gone stays with SDL until the
    // program ends, a moment later.
    if (windowGone) {
        (void)window.release();
        video.Abandon();
    } else if (window && x11) {
        x11->Hide();
    }
}

// An end the backend chose, which a display lost on the way out keeps.
void WindowBackend::Impl::Ends(int status, const char* message) {
    realtime::SignalRelay::ChooseEnd(status, message);
    throw ProgramEnd(status, message);
}

// The first size makes room for the window's frame and title bar, where
// the window system tells them: on X11 the window manager says before the
// window is shown, and the window is placed in the middle of the usable
// area at that size.
void WindowBackend::Impl::FitFirstSize(SDL_Rect usable) {
    const std::optional<vga::Frame> frame = usable.w > 0 ? x11->FrameToCome(200) : std::nullopt;
    if (!x11->OnX11() || (!frame && x11->Managed())) {
        FitToBorders(usable);
        return;
    }
    if (frame) {
        const vga::Box place = vga::FirstWindowPlace({usable.x, usable.y, usable.w, usable.h}, *frame, aspect);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        if (place.w != w || place.h != h) {
            // Placed by its frame's corner, as window managers take it.
            x11->Place(place.x - std::max(frame->left, 0), place.y - std::max(frame->top, 0), place.w, place.h);
            AwaitWindow([this, place] {
                int sw = 0;
                int sh = 0;
                SDL_GetWindowSize(window.get(), &sw, &sh);
                return sw == place.w && sh == place.h;
            });
        }
    }
    // Shown with the first picture (see Draw).
}

// Elsewhere the frame is known once the window is on the desktop (if at
// all): the window is shown, then sized and moved.
void WindowBackend::Impl::FitToBorders(SDL_Rect usable) {
    SDL_ShowWindow(window.get());
    SDL_PumpEvents();  // where the window system's answer about the frame arrives
    vga::Frame frame;
    if (usable.w > 0 && SDL_GetWindowBordersSize(window.get(), &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top > 0 || frame.left > 0 || frame.bottom > 0 || frame.right > 0)) {
        const vga::Box place = vga::FirstWindowPlace({usable.x, usable.y, usable.w, usable.h}, frame, aspect);
        SDL_SetWindowSize(window.get(), place.w, place.h);
        SDL_SetWindowPosition(window.get(), place.x, place.y);
    }
    Draw(startNs);
}

// Waits (briefly: a window manager answers in a moment, or never) until
// SDL has heard from the window system that the window is as `done` says.
void WindowBackend::Impl::AwaitWindow(const std::function<bool()>& done) {
    constexpr std::int64_t kLongestNs = 500'000'000;
    const std::int64_t end = MonoNs() + kLongestNs;
    for (;;) {
        SDL_PumpEvents();
        const std::int64_t left = end - MonoNs();
        pollfd p{displayFd, POLLIN, 0};
        if (done() || left <= 0 || poll(&p, 1, static_cast<int>((left + 999'999) / 1'000'000)) <= 0) break;
    }
    mustPump = true;  // what SDL read waits in its queue
}

// ---------------------------------------------------------------- drawing

bool WindowBackend::Impl::Visible() const { return (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_SHOWN) != 0; }

// The cells that look different now (all of them, when the surface is
// drawn whole) are drawn into the picture, and what they reach of the
// surface is scaled again: the letterbox only with a new size. Then the
// window shows those parts, or the whole surface when it must.
void WindowBackend::Impl::Draw(std::int64_t now) {
    if (closed) return;
    const vga::Phase phase = realtime::ShownPhase(startNs, now, anyBlinking, image.cursorVisible);
    const bool phaseChanged = phase.blinkShown != shownPhase.blinkShown || phase.cursorShown != shownPhase.cursorShown;
    if (!imageChanged && !phaseChanged && !resized && !reshow) return;
    shownPhase = phase;
    imageChanged = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface == nullptr) {
        resized = reshow = false;  // tried again at the next change
        return;
    }
    const bool whole = resized || surface->w != surfaceSize.w || surface->h != surfaceSize.h;
    resized = false;
    const vga::Looks looks = vga::LooksOf(image, phase, display, blinkBit);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        reshow = false;
        return;
    }
    // The window comes onto the desktop with its first picture, drawn at
    // its size (on X11; elsewhere it is there already): the window manager
    // puts it there while the picture is drawn.
    const bool showing = !mapped && !Visible() && x11->Show();
    mapped = true;
    DrawChanged(surface, whole, looks, showing);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void WindowBackend::Impl::DrawChanged(SDL_Surface* surface, bool whole, const vga::Looks& looks, bool showing) {
    if (whole) {
        surfaceSize = {surface->w, surface->h};
        box = vga::PictureBox(surface->w, surface->h, aspect);
        if (!scaler || !(scaler->To() == vga::Size{box.w, box.h})) scaler.emplace(vga::Size{box.w, box.h});
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[] = {{0, 0, surface->w, box.y},
                                 {0, box.y + box.h, surface->w, surface->h - box.y - box.h},
                                 {0, box.y, box.x, box.h},
                                 {box.x + box.w, box.y, surface->w - box.x - box.w, box.h}};
        SDL_FillRects(surface, bars, 4, black);
    }
    // The changed cells of each row, as a run of columns; rows whose runs
    // are alike go together into one part of the picture.
    std::vector<vga::Box> parts;
    for (int row = 0; row < kRows; ++row) {
        int first = kColumns;
        int last = -1;
        for (int column = 0; column < kColumns; ++column) {
            const auto i = static_cast<std::size_t>(row * kColumns + column);
            if (!whole && looks[i] == shownLooks[i]) continue;
            vga::DrawCell(looks[i], font, row + 1, column + 1, picture);
            first = std::min(first, column);
            last = column;
        }
        if (last < 0) continue;
        const vga::Box part{first * vga::kCellWidth, row * vga::kCellHeight, (last - first + 1) * vga::kCellWidth,
                            vga::kCellHeight};
        if (!parts.empty() && parts.back().x == part.x && parts.back().w == part.w && parts.back().y + parts.back().h == part.y) {
            parts.back().h += part.h;
        } else {
            parts.push_back(part);
        }
    }
    shownLooks = looks;

    // The picture in the surface's channel order is scaled straight into
    // it; a surface of other pixels gets each part scaled, then converted.
    const SDL_PixelFormat& format = *surface->format;
    const bool direct = format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
    std::vector<SDL_Rect> shown;
    for (const vga::Box& part : parts) {
        const vga::Box reached = scaler->Reached(part);
        if (reached.w <= 0) continue;
        auto* at = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box.y + reached.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(box.x + reached.x) * format.BytesPerPixel;
        if (direct) {
            const std::size_t first = static_cast<std::size_t>(part.y) * vga::kWidth + static_cast<std::size_t>(part.x);
            SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_ABGR8888, &picture[first], vga::kWidth * 4, format.format,
                              &native[first], vga::kWidth * 4);
            scaler->Draw(native, reached, reinterpret_cast<std::uint32_t*>(at), static_cast<std::size_t>(surface->pitch) / 4);
        } else {
            scratch.resize(static_cast<std::size_t>(reached.w) * static_cast<std::size_t>(reached.h));
            scaler->Draw(picture, reached, scratch.data(), static_cast<std::size_t>(reached.w));
            SDL_ConvertPixels(reached.w, reached.h, SDL_PIXELFORMAT_ABGR8888, scratch.data(), reached.w * 4, format.format, at,
                              surface->pitch);
        }
        shown.push_back({box.x + reached.x, box.y + reached.y, reached.w, reached.h});
    }
    if (showing) AwaitWindow([this] { return Visible(); });
    // While the window is not on the desktop, what it would show goes
    // nowhere: it is shown when the window is (SDL_WINDOWEVENT_SHOWN).
    if (!Visible()) {
        reshow = false;
        return;
    }
    if (shown.empty() && !whole && !reshow) return;
    if (whole || reshow) {
        SDL_UpdateWindowSurface(window.get());
    } else {
        SDL_UpdateWindowSurfaceRects(window.get(), shown.data(), static_cast<int>(shown.size()));
    }
    reshow = false;
    mustPump = true;
    ++redraws;
    if (!pads) StartInput();
}

// What can wait until the first picture is up: the keyboard's text, the
// pads, the icon.
void WindowBackend::Impl::StartInput() {
    SDL_StartTextInput();
    pads.emplace();
    SetIcon(window.get(), font);
}

// The window's title with `news` for a moment, then the game's name again.
void WindowBackend::Impl::Title(const std::string& news) {
    SDL_SetWindowTitle(window.get(), news.empty() ? kTitle : (std::string(kTitle) + ": " + news).c_str());
    newsUntilNs = news.empty() ? kNever : ClockNs() + realtime::PadPlayers::kNewsNs;
}

// ---------------------------------------------------------------- signals

void WindowBackend::Impl::HandleSignals() {
    for (const int sig : relay.Take()) {
        switch (sig) {
            case SIGINT:
            case SIGTERM:
            case SIGHUP: Ends(128 + sig, "");
            case SIGTSTP: Suspend(); break;
            case SIGCONT: Continued(); break;
            default: break;
        }
    }
}

void WindowBackend::Impl::Suspend() {
    clock.Stopping(ClockNs());
    relay.StopProcess();
    clock.Resumed(ClockNs());
    reshow = true;
}

void WindowBackend::Impl::Continued() {
    if (clock.ContinueEndsOutsideStop(ClockNs())) reshow = true;  // else the continue of our own stop
}

// ---------------------------------------------------------------- events

// The window goes at once; the program still plays its last tones.
void WindowBackend::Impl::Close() {
    if (closed) return;
    closed = true;
    keys.clear();
    if (!x11->Hide()) SDL_HideWindow(window.get());
    realtime::SignalRelay::ChooseEnd(0, "");
    throw CloseRequested();
}

// Only noted: the state asked for last is applied once the events at hand
// are handled, so that a burst of presses costs one request at most (none
// when they cancel out), and no request waits for the window manager.
void WindowBackend::Impl::ToggleFullscreen() { fullscreenWanted = !fullscreenWanted; }

void WindowBackend::Impl::ApplyFullscreen() {
    if (fullscreenWanted == fullscreen) return;
    fullscreen = fullscreenWanted;
    reshow = true;
    mustPump = true;
    // Full screen fills even a display smaller than 1x, the picture
    // averaged down: the smallest size holds for a window only.
    const vga::Size smallest = fullscreen ? vga::Size{1, 1} : vga::SmallestSize(aspect);
    if (!x11->OnX11()) {
        if (fullscreen) SDL_SetWindowMinimumSize(window.get(), smallest.w, smallest.h);
        SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullscreen) SDL_SetWindowMinimumSize(window.get(), smallest.w, smallest.h);
        return;
    }
    // The window manager keeps the window's place and size for its end;
    // without one (or once it has gone) the window is placed by hand.
    if (fullscreen) {
        windowed = x11->Geometry();
        x11->SetMinimumSize(smallest.w, smallest.h);
    }
    if (x11->Managed()) {
        x11->AskFullscreen(fullscreen);
    } else if (fullscreen) {
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window.get()), 0), &screen) == 0)
            x11->Place(screen.x, screen.y, screen.w, screen.h);
    } else if (windowed) {
        x11->Place(windowed->x, windowed->y, windowed->w, windowed->h);
    }
    if (!fullscreen) x11->SetMinimumSize(smallest.w, smallest.h);
}

void WindowBackend::Impl::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Close(); break;
        case SDL_SYSWMEVENT:
            if (x11->Destroyed(event)) {
                windowGone = true;
                Ends(128 + SIGHUP, "the game's window was destroyed");
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Close(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (event.window.data1 != surfaceSize.w || event.window.data2 != surfaceSize.h) resized = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: reshow = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (IsFullscreenKey(event.key.keysym)) {
                if (event.key.repeat == 0 && !closed) ToggleFullscreen();
                break;
            }
            [[fallthrough]];
        case SDL_TEXTINPUT:
            if (closed) break;
            mapper.Feed(event, decoded);
            for (auto& k : decoded) {
                if (k == "\x03") Ends(kInterruptStatus, "");  // Ctrl+C, as in the terminal
                if (k == "\x1a") continue;                    // Ctrl+Z suspends nothing in a window
                keys.push_back(std::move(k));
            }
            decoded.clear();
            break;
        default:
            if (closed || !pads || !pads->Handle(event, awaited, decoded)) break;
            for (auto& k : decoded) keys.push_back(std::move(k));
            decoded.clear();
            if (const std::string news = pads->TakeNews(); !news.empty()) Title(news);
            break;
    }
}

void WindowBackend::Impl::PumpEvents() {
    mustPump = false;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(event);
    ApplyFullscreen();
}

// One poll of the display's connection, the signal pipe and the pads'
// descriptors; what it returns.
int WindowBackend::Impl::PollWatched(const timespec* timeout) {
    const std::int64_t now = ClockNs();
    watched.assign({{displayFd, POLLIN, 0}, {relay.Fd(), POLLIN, 0}});
    if (pads) pads->Watch(watched, now);
    const int n = ppoll(watched.data(), watched.size(), timeout, nullptr);
    if (n > 0 && pads) pads->Reported(std::span(watched).subspan(2), ClockNs());
    return n;
}

// True when neither an event nor a signal can be waiting: one poll of what
// is watched instead of SDL's look at its queue, which reads from the
// display's connection several times each time.
bool WindowBackend::Impl::Quiet() {
    if (displayFd < 0 || mustPump || (pads && pads->Looking(ClockNs()))) return false;
    const timespec now{};
    return PollWatched(&now) == 0;
}

// Sleeps until `wake`, an event, a signal or a pad; false when it slept
// until `wake` without any. On X11 that is one poll of what is watched:
// SDL's own wait looks at the connection again and again, and no signal
// ends it.
bool WindowBackend::Impl::Sleep(std::int64_t now, std::int64_t wake) {
    if (displayFd >= 0) {
        timespec timeout{};
        if (wake != kNever) {
            const std::int64_t ns = std::max<std::int64_t>(0, wake - now);
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        }
        return PollWatched(wake == kNever ? nullptr : &timeout) != 0;
    }
    // Rounded up: waking a little late is harmless, early means a second
    // round.
    const std::int64_t ms = wake == kNever ? kMaxBlindWaitMs : (wake - now + 999'999) / 1'000'000;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp<std::int64_t>(ms, 1, kMaxBlindWaitMs)));
    return true;
}

void WindowBackend::Impl::Wait(SubTicks deadline) {
    bool stirred = !Quiet();
    for (;;) {
        if (stirred) HandleSignals();
        const std::int64_t now = ClockNs();
        clock.Awake(now);
        Draw(now);
        // Last before sleeping: this also sends what the drawing asked of
        // the display and takes in what it answered.
        if (stirred || mustPump || (pads && pads->Looking(now))) PumpEvents();
        if (!keys.empty()) return;
        if ((imageChanged || resized || reshow) && !closed) {
            stirred = true;
            continue;
        }
        if (now >= newsUntilNs) Title("");
        if (!clock.Held() && clock.At(now) >= deadline) return;
        std::int64_t wake = std::min(clock.Held() ? kNever : clock.WhenReaches(deadline), newsUntilNs);
        if (!closed) wake = std::min(wake, realtime::NextPhaseChange(startNs, now, anyBlinking, image.cursorVisible));
        if (pads) wake = std::min(wake, pads->NextLook(now));
        stirred = Sleep(now, wake);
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

SubTicks WindowBackend::Now() { return impl_->clock.At(impl_->ClockNs()); }
std::int64_t WindowBackend::TickOfDayAtStart() { return impl_->tickOfDayAtStart; }
bool WindowBackend::Monochrome() { return impl_->display == vga::Display::Monochrome; }

void WindowBackend::Present(const ScreenImage& screen) {
    Impl& m = *impl_;
    if (screen == m.image) return;
    m.image = screen;
    m.anyBlinking = AnyBlinks(screen, m.blinkBit);
    m.imageChanged = true;
    m.Draw(m.ClockNs());
}

void WindowBackend::ReadKeys(std::vector<std::string>& out) {
    Impl& m = *impl_;
    m.clock.Awake(m.ClockNs());
    if (!m.Quiet()) {
        m.HandleSignals();
        m.PumpEvents();
    }
    while (!m.keys.empty()) {
        out.push_back(std::move(m.keys.front()));
        m.keys.pop_front();
    }
}

void WindowBackend::WaitUntil(SubTicks deadline) { impl_->Wait(deadline); }
void WindowBackend::Awaiting(Awaited keys) { impl_->awaited = keys; }
// The program ends as it chose: a display lost now changes nothing of that.
void WindowBackend::Finish() { realtime::SignalRelay::ChooseEnd(0, ""); }

vga::Box WindowBackend::PictureBox() const { return impl_->box; }

vga::Picture WindowBackend::Shown(int& width, int& height) const {
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window.get());
    width = surface != nullptr ? surface->w : 0;
    height = surface != nullptr ? surface->h : 0;
    vga::Picture out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!out.empty() && SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                          SDL_PIXELFORMAT_ABGR8888, out.data(), width * 4) != 0)
        out.clear();
    return out;
}

vga::Box WindowBackend::FramedBox() const {
    SDL_Window* w = impl_->window.get();
    vga::Box box;
    vga::Frame frame;
    SDL_GetWindowPosition(w, &box.x, &box.y);
    SDL_GetWindowSize(w, &box.w, &box.h);
    if (SDL_GetWindowBordersSize(w, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    return {box.x - frame.left, box.y - frame.top, box.w + frame.left + frame.right, box.h + frame.top + frame.bottom};
}

int WindowBackend::Redraws() const { return impl_->redraws; }

bool WindowBackend::Fullscreen() const { return impl_->fullscreen; }

std::string WindowBackend::Title() const { return SDL_GetWindowTitle(impl_->window.get()); }

void WindowBackend::SetWindowSize(int w, int h) {
    SDL_SetWindowSize(impl_->window.get(), w, h);
    impl_->mustPump = true;
}

std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error) {
    return WindowBackend::Open(options, error);
}

}  // namespace lj
