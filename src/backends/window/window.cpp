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
        // draws the window's surface itself rather than through OpenGL: a
        // picture that changes a few times a second at most is little work
        // for the processor, and the software renderer's nearest neighbours
        // are exact everywhere, its render targets and linear filtering
        // those the scaling rule asks for. SDL_RENDER_DRIVER still chooses.
        SDL_LogSetOutputFunction(DiscardLog, nullptr);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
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
    }
    ~SdlVideo() {
        if (!abandoned_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // The display has gone: SDL stays as it is (see ~Impl).
    void Abandon() { abandoned_ = true; }

private:
    bool abandoned_ = false;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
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

    void HandleSignals();
    void Suspend();
    void Continued();
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void Close();
    void ToggleFullscreen();
    void ApplyFullscreen();
    void CheckConnection() const;
    void Draw(std::int64_t now);
    SDL_Texture* Scaled(std::unique_ptr<SDL_Texture, TextureDeleter>& kept, vga::Size size, SDL_TextureAccess access,
                        SDL_ScaleMode mode);
    void FitFirstSizeInFrame(SDL_Rect usable);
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
    SdlVideo video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;  // the picture, 720x400
    // The picture enlarged by whole numbers (a render target), and drawn
    // down to a size below 720x400: made for the size shown, when needed.
    std::unique_ptr<SDL_Texture, TextureDeleter> whole;
    std::unique_ptr<SDL_Texture, TextureDeleter> small;
    bool wholeShowsPicture = false;
    std::unique_ptr<win::ConnectionWatch> watch;
    int displayFd = -1;
    // SDL may have read events from the display into its queue since the
    // last look (drawing waits for the display's answer, and so do some
    // requests), where no poll of the connection sees them.
    bool mustPump = true;

    win::KeyMapper mapper;
    std::vector<std::string> decoded;
    std::deque<std::string> keys;
    // Started once the first picture is up.
    std::optional<win::Pads> pads;
    Awaited awaited = Awaited::MenuKeys;
    std::vector<pollfd> watched;

    std::int64_t startNs = 0;
    RealtimeClock clock{0};
    std::int64_t tickOfDayAtStart = 0;
    bool closed = false;            // the player closed the window
    bool fullscreen = false;        // as the window manager was asked last
    bool fullscreenWanted = false;  // as the player's keys have it

    ScreenImage image;
    bool anyBlinking = false;
    bool imageChanged = true;  // the picture must be drawn again
    bool reshow = true;        // the window must show the picture again

    // What the window shows.
    vga::Picture picture = vga::Picture(vga::kPixels);
    vga::Phase shownPhase;
    vga::Box box;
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
        window.reset(SDL_CreateWindow("LETTERJAGT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
        if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        watch = std::make_unique<win::ConnectionWatch>(window.get());
        FitFirstSizeInFrame(usable);
        renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
        if (!renderer) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    texture.reset(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, vga::kWidth, vga::kHeight));
    if (!texture) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    // No smaller than the picture at 1x: below it, whole rows and columns
    // of pixels would have to be averaged away, and letters with them.
    const vga::Size smallest = vga::SmallestSize(aspect);
    SDL_SetWindowMinimumSize(window.get(), smallest.w, smallest.h);
    SetIcon(window.get(), font);
    displayFd = win::DisplayFd(window.get());
    SDL_StartTextInput();

    startNs = ClockNs();
    clock = RealtimeClock(startNs);
    tickOfDayAtStart = TickOfDayNow();
    Draw(startNs);
    pads.emplace();
}

// Without its display nothing of the window can be given back: SDL would
// wait for ever on the dead connection to hear that the window has gone,
// and closing it would end the program in Xlib's exit(1). It all stays as
// it is until the program ends, a moment later.
WindowBackend::Impl::~Impl() {
    if (!watch || !watch->Lost()) return;
    (void)small.release();
    (void)whole.release();
    (void)texture.release();
    (void)renderer.release();
    (void)window.release();
    video.Abandon();
}

// The frame and title bar are known once the window is on the desktop
// (where the window system tells them at all): the first size then makes
// room for them, and the window moves to the middle of the usable area.
void WindowBackend::Impl::FitFirstSizeInFrame(SDL_Rect usable) {
    SDL_ShowWindow(window.get());
    SDL_PumpEvents();  // where the window system's answer about the frame arrives
    vga::Frame frame;
    if (usable.w <= 0 || SDL_GetWindowBordersSize(window.get(), &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return;
    if (frame.top <= 0 && frame.left <= 0 && frame.bottom <= 0 && frame.right <= 0) return;
    const vga::Size size = vga::FirstWindowSize(usable.w, usable.h, frame, aspect);
    SDL_SetWindowSize(window.get(), size.w, size.h);
    SDL_SetWindowPosition(window.get(), usable.x + frame.left + (usable.w - frame.left - frame.right - size.w) / 2,
                          usable.y + frame.top + (usable.h - frame.top - frame.bottom - size.h) / 2);
}

// ---------------------------------------------------------------- drawing

// `kept`, made anew when it is missing or of another size; nullptr when the
// renderer cannot make it.
SDL_Texture* WindowBackend::Impl::Scaled(std::unique_ptr<SDL_Texture, TextureDeleter>& kept, vga::Size size,
                                         SDL_TextureAccess access, SDL_ScaleMode mode) {
    int w = 0;
    int h = 0;
    if (kept && SDL_QueryTexture(kept.get(), nullptr, nullptr, &w, &h) == 0 && w == size.w && h == size.h) return kept.get();
    kept.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ABGR8888, access, size.w, size.h));
    if (!kept) return nullptr;
    SDL_SetTextureBlendMode(kept.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept.get(), mode);
    wholeShowsPicture = false;  // a new target holds nothing yet
    return kept.get();
}

void WindowBackend::Impl::Draw(std::int64_t now) {
    if (closed) return;
    const vga::Phase phase = realtime::ShownPhase(startNs, now, anyBlinking, image.cursorVisible);
    const bool phaseChanged = phase.blinkShown != shownPhase.blinkShown || phase.cursorShown != shownPhase.cursorShown;
    if (!imageChanged && !phaseChanged && !reshow) return;
    if (imageChanged || phaseChanged) {
        vga::Render(image, font, phase, display, blinkBit, picture);
        SDL_UpdateTexture(texture.get(), nullptr, picture.data(), vga::kWidth * 4);
        shownPhase = phase;
        imageChanged = false;
        wholeShowsPicture = false;
    }
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0) {
        reshow = false;  // tried again at the next change
        return;
    }
    box = vga::PictureBox(w, h, aspect);
    const SDL_Rect target{box.x, box.y, box.w, box.h};
    // What is copied into the box: the picture itself (nearest neighbours),
    // its whole-number enlargement (filtered down), or its average.
    SDL_Texture* shown = texture.get();
    const vga::Scaling scaling = vga::ScalingTo({box.w, box.h});
    if (scaling.filter == vga::Filter::Sharp) {
        if (SDL_Texture* t = Scaled(whole, scaling.whole, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear)) {
            if (!wholeShowsPicture && SDL_SetRenderTarget(renderer.get(), t) == 0) {
                SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
                wholeShowsPicture = SDL_SetRenderTarget(renderer.get(), nullptr) == 0;
            }
            if (wholeShowsPicture) shown = t;
        }
    } else if (scaling.filter == vga::Filter::Area) {
        if (SDL_Texture* t = Scaled(small, {box.w, box.h}, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest)) {
            const std::vector<std::uint32_t> averaged = vga::AreaScaled(picture, {vga::kWidth, vga::kHeight}, {box.w, box.h});
            if (!averaged.empty() && SDL_UpdateTexture(t, nullptr, averaged.data(), box.w * 4) == 0) shown = t;
        }
    }
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), shown, nullptr, &target);
    SDL_RenderPresent(renderer.get());
    reshow = false;
    mustPump = true;
    ++redraws;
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
    SDL_HideWindow(window.get());
    throw CloseRequested();
}

// Only noted: the state asked for last is applied once the events at hand
// are handled, so that a burst of presses costs one request at most (none
// when they cancel out), and no request waits for the window manager.
void WindowBackend::Impl::ToggleFullscreen() { fullscreenWanted = !fullscreenWanted; }

void WindowBackend::Impl::ApplyFullscreen() {
    if (fullscreenWanted == fullscreen) return;
    fullscreen = fullscreenWanted;
    // Full screen fills even a display smaller than 1x, the picture
    // averaged down: the smallest size holds for a window only.
    if (fullscreen) SDL_SetWindowMinimumSize(window.get(), 1, 1);
    if (!win::AskFullscreen(window.get(), fullscreen))
        SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen) {
        const vga::Size smallest = vga::SmallestSize(aspect);
        SDL_SetWindowMinimumSize(window.get(), smallest.w, smallest.h);
    }
    reshow = true;
    mustPump = true;
}

// The display has gone (its server ended, the connection broke): the game
// ends as the terminal's does when its line drops.
void WindowBackend::Impl::CheckConnection() const {
    if (watch->Lost()) throw ProgramEnd(128 + SIGHUP, "the connection to the display was lost");
}

void WindowBackend::Impl::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Close(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Close(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: reshow = true; break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            wholeShowsPicture = false;
            reshow = true;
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
                if (k == "\x03") throw ProgramEnd(kInterruptStatus, "");  // Ctrl+C, as in the terminal
                if (k == "\x1a") continue;                                // Ctrl+Z suspends nothing in a window
                keys.push_back(std::move(k));
            }
            decoded.clear();
            break;
        default:
            if (closed || !pads || !pads->Handle(event, awaited, decoded)) break;
            for (auto& k : decoded) keys.push_back(std::move(k));
            decoded.clear();
            break;
    }
}

void WindowBackend::Impl::PumpEvents() {
    mustPump = false;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(event);
    CheckConnection();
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
        if ((imageChanged || reshow) && !closed) {
            stirred = true;
            continue;
        }
        if (!clock.Held() && clock.At(now) >= deadline) return;
        std::int64_t wake = clock.Held() ? kNever : clock.WhenReaches(deadline);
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

vga::Box WindowBackend::PictureBox() const { return impl_->box; }

vga::Picture WindowBackend::Shown(int& width, int& height) const {
    SDL_Renderer* r = impl_->renderer.get();
    if (SDL_GetRendererOutputSize(r, &width, &height) != 0) width = height = 0;
    vga::Picture out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!out.empty() && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), width * 4) != 0) out.clear();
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

void WindowBackend::SetWindowSize(int w, int h) {
    SDL_SetWindowSize(impl_->window.get(), w, h);
    impl_->mustPump = true;
}

std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error) {
    return WindowBackend::Open(options, error);
}

}  // namespace lj
