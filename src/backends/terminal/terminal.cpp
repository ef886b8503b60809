// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The terminal backend.
#include "backends/terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backends/realtime/realtime_clock.h"
#include "backends/realtime/realtime_signals.h"
#include "backends/terminal/size_notice.h"
#include "backends/terminal/terminal_keys.h"
#include "backends/terminal/terminal_render.h"
#include "console/attributes.h"
#include "console/program_end.h"

namespace lj {
namespace {

using namespace term;
using namespace realtime;

// How long a look at the input that found nothing stays good: a ReadKeys
// this soon after the wait that looked need not look again (the next wait
// sees at once what came meanwhile), so that a tick of the search costs one
// system call. Well below the millisecond in which a key is acted on.
constexpr std::int64_t kFreshNs = 500'000;
// The part of a huge terminal the game uses: the screen is centred in a
// terminal up to this size and in its top left part of this size beyond.
// Curses keeps some 80 bytes per cell it knows of, and cannot address
// 32768 rows or columns at all.
constexpr int kMaxUsedRows = 160;
constexpr int kMaxUsedColumns = 400;
// At most this much input is read in one go, so that a flood cannot keep
// the program from its signals and its clock.
constexpr int kMaxReadsAtOnce = 16;

// Standard error moved into an unlinked temporary file while the game holds
// the terminal, so that no library message lands on the game's screen.
class StderrAway {
public:
    StderrAway() {
        if (!isatty(STDERR_FILENO)) return;  // a file or pipe can take the messages
        char path[] = "/tmp/letterjagt-stderr-XXXXXX";
        log_ = mkostemp(path, O_CLOEXEC);
        if (log_ >= 0) {
            unlink(path);
        } else {
            log_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
        }
        if (log_ < 0) return;
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ < 0 || dup2(log_, STDERR_FILENO) < 0) {
            close(log_);
            log_ = -1;
        }
    }
    ~StderrAway() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        if (log_ >= 0) close(log_);
    }
    StderrAway(const StderrAway&) = delete;
    StderrAway& operator=(const StderrAway&) = delete;
    int saved() const { return log_ >= 0 ? saved_ : -1; }
    int log() const { return log_; }

private:
    int saved_ = -1;
    int log_ = -1;
};

// The terminal's modes as found, put back at the end whatever happened.
class ModesGuard {
public:
    ModesGuard() { saved_ = tcgetattr(STDIN_FILENO, &modes_) == 0; }
    ~ModesGuard() {
        if (saved_) tcsetattr(STDIN_FILENO, TCSANOW, &modes_);
    }
    ModesGuard(const ModesGuard&) = delete;
    ModesGuard& operator=(const ModesGuard&) = delete;
    bool saved() const { return saved_; }
    const struct termios& modes() const { return modes_; }

private:
    struct termios modes_ {};
    bool saved_ = false;
};

// A size from the environment (LINES, COLUMNS), for a terminal that cannot
// tell its own; 0 when unset or no number.
int SizeFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && n > 0 && n <= 65535 ? static_cast<int>(n) : 0;
}

// LINES and COLUMNS, for as long as curses starts, set to the part of the
// terminal that the game uses. Curses makes its screen as large as they say
// (before it would ask the kernel), and a terminal may be anything up to
// 65535x65535; nor need its description name a size at all (linux, kitty).
class StartingSize {
public:
    StartingSize(int rows, int columns) {
        Set("LINES", rows, lines_);
        Set("COLUMNS", columns, columns_);
    }
    ~StartingSize() {
        Restore("LINES", lines_);
        Restore("COLUMNS", columns_);
    }
    StartingSize(const StartingSize&) = delete;
    StartingSize& operator=(const StartingSize&) = delete;

private:
    struct Saved {
        bool set = false;
        std::string value;
    };
    static void Set(const char* name, int value, Saved& saved) {
        if (const char* old = std::getenv(name)) saved = {true, old};
        setenv(name, std::to_string(value).c_str(), 1);
    }
    static void Restore(const char* name, const Saved& saved) {
        if (saved.set) {
            setenv(name, saved.value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    Saved lines_;
    Saved columns_;
};

// Writes all of `bytes` to the terminal: one write() unless the kernel
// takes less or a signal interrupts it.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, -1);
        } else if (n == 0 || errno != EINTR) {
            return;  // the terminal is gone: the input side will tell
        }
    }
}

// The terminal's modes while the game holds it: each byte as it comes,
// no echo, Ctrl+C and Ctrl+Z as bytes, no translation of line ends either
// way (curses places the cursor knowing that a line feed only goes down).
termios PlayingModes(termios m) {
    m.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    m.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    m.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    m.c_lflag |= NOFLSH;
    m.c_cc[VMIN] = 1;
    m.c_cc[VTIME] = 0;
    return m;
}

// The curses screen: endwin() and delscreen() when it goes.
//
// Curses writes into a file in memory, never to the terminal: it flushes
// line by line and on every change of the cursor's visibility, and a
// terminal (or a braille display, or ssh) shown a frame in pieces shows
// half frames and a cursor in passing. The backend hands each frame to the
// terminal in one write (Take). Curses never sees the terminal itself, so
// the backend sets the terminal's modes and learns its size.
class CursesScreen {
public:
    CursesScreen() = default;
    ~CursesScreen() { Close(); }
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;
    bool Open() {
        // Appended to always, so that emptying it starts it afresh.
        const int fd = memfd_create("letterjagt-frame", MFD_CLOEXEC);
        if (fd < 0) return false;
        if (fcntl(fd, F_SETFL, O_APPEND) != 0 || (out_ = fdopen(fd, "w")) == nullptr) {
            close(fd);
            return false;
        }
        setvbuf(out_, nullptr, _IONBF, 0);  // nothing kept back in the stream
        fd_ = fd;
        // Curses learns only the part of the terminal that the game uses
        // (CheckSize), never the real size.
        winsize ws{};
        int rows = SizeFromEnvironment("LINES");
        int columns = SizeFromEnvironment("COLUMNS");
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            rows = ws.ws_row;
            columns = ws.ws_col;
        }
        std::optional<StartingSize> size;
        if (rows > 0 && columns > 0) size.emplace(std::min(rows, kMaxUsedRows), std::min(columns, kMaxUsedColumns));
        screen_ = newterm(nullptr, out_, stdin);
        return screen_ != nullptr;
    }
    // Ends curses and gives the terminal what it wrote for that.
    void Close() {
        if (screen_ != nullptr) {
            curs_set(1);
            endwin();
            delscreen(screen_);
            screen_ = nullptr;
            std::string rest;
            Take(rest);
            WriteAll(STDOUT_FILENO, rest);
        }
        if (out_ != nullptr) fclose(out_);
        out_ = nullptr;
        fd_ = -1;
    }
    // Appends what curses has written since the last call to `out`.
    void Take(std::string& out) {
        for (;;) {
            char buffer[16384];
            const ssize_t n = pread(fd_, buffer, sizeof buffer, taken_);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
            taken_ += n;
            if (static_cast<std::size_t>(n) < sizeof buffer) break;
        }
        // Emptied only now and then: a frame costs one read of it.
        if (taken_ >= kEmptiedAt && ftruncate(fd_, 0) == 0) taken_ = 0;
    }

private:
    static constexpr off_t kEmptiedAt = 1 << 20;
    SCREEN* screen_ = nullptr;
    FILE* out_ = nullptr;
    int fd_ = -1;
    off_t taken_ = 0;  // what has been handed on
};

// A terminfo string without its padding ($<5>), to be written directly.
std::string Capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

class TerminalBackend final : public Backend {
public:
    explicit TerminalBackend(const TerminalOptions& options);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    SubTicks Now() override { return clock_.At(MonoNs()); }
    std::int64_t TickOfDayAtStart() override { return tickOfDayAtStart_; }
    bool Monochrome() override { return mode_ == ColourMode::Monochrome; }
    void Present(const ScreenImage& screen) override;
    void ReadKeys(std::vector<std::string>& out) override;
    void WaitUntil(SubTicks deadline) override;

private:
    void HandleSignals();
    void ReadInput(bool ready);
    void CheckInput(std::int64_t now);
    [[noreturn]] void HungUp();
    void FlushEscape(std::int64_t now);
    void Deliver(std::vector<std::string>& decoded);
    void Suspend();
    void Continued();
    void CheckSize();
    void Repaint();
    void DrawNotice();
    void Render(bool full);
    void SetCursorShown(bool shown);
    void Send(bool whole = true);
    void Learn(const ModeReport& report);
    void PutCell(int index, const Cell& cell, const Style& style);
    short PairFor(int fg, int bg);
    // The terminal draws its own cursor: only the characters blink here.
    bool BlinkShown(std::int64_t now) const { return ShownPhase(startNs_, now, true, false).blinkShown; }
    std::int64_t NextBlink(std::int64_t now) const { return NextPhaseChange(startNs_, now, true, false); }

    // Given back in the reverse order: the screen, the signals, standard
    // error, the modes.
    ModesGuard modes_;
    StderrAway stderrAway_;
    SignalRelay relay_;
    CursesScreen curses_;
    CrashRestore restore_;

    ColourMode mode_ = ColourMode::Monochrome;
    BlinkBit blinkBit_ = BlinkBit::Blinks;
    std::array<std::array<short, 16>, 16> pairs_{};
    short nextPair_ = 1;
    std::array<wchar_t, 256> glyphChar_{};
    std::array<attr_t, 256> glyphAttr_{};

    // What brackets a frame so that the terminal shows it whole
    // (synchronized output), when the terminal can; what goes to the
    // terminal before the next frame (the question whether it can).
    std::string syncBegin_;
    std::string syncEnd_;
    std::string ahead_;
    std::string frame_;
    termios playing_{};

    KeyDecoder decoder_;
    std::int64_t escDelayNs_ = 0;
    std::int64_t lastInputNs_ = 0;
    bool inputOpen_ = true;
    // When a look found nothing more to read: a ReadKeys right after it
    // need not look again.
    std::int64_t checkedNs_ = -kFreshNs;
    std::deque<std::string> keys_;
    std::vector<std::string> decoded_;

    std::int64_t startNs_ = 0;
    RealtimeClock clock_{0};
    std::int64_t tickOfDayAtStart_ = 0;

    ScreenImage image_;
    bool anyBlinking_ = false;
    std::array<Cell, kCells> shown_{};
    std::array<Style, kCells> styles_{};
    std::array<bool, kCells> spaces_{};
    bool shownBlinkOn_ = true;
    bool tooSmall_ = false;
    int rows_ = 0;
    int columns_ = 0;
    int top_ = 0;
    int left_ = 0;
    int cursorState_ = -1;  // what curs_set was last told
};

TerminalBackend::TerminalBackend(const TerminalOptions& options) : blinkBit_(options.blinkBit) {
    std::setlocale(LC_CTYPE, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) throw std::runtime_error("standard input and output must be a terminal");
    const char* termName = std::getenv("TERM");
    if (termName == nullptr || *termName == '\0') throw std::runtime_error("TERM is not set, so the terminal type is unknown");
    if (!modes_.saved()) throw std::runtime_error("cannot read the terminal's modes");

    if (!curses_.Open()) throw std::runtime_error(std::string("unknown terminal type '") + termName + "'");
    if (Capability("cup").empty())
        throw std::runtime_error(std::string("the terminal type '") + termName + "' cannot place the cursor");
    // Curses keeps its own idea of these modes for what it writes; the
    // terminal gets them from us.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    idlok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // We read the keys: curses must not stop a frame halfway for them.
    typeahead(-1);
    playing_ = PlayingModes(modes_.modes());
    tcsetattr(STDIN_FILENO, TCSADRAIN, &playing_);

    // Frames drawn whole: known from the terminal's description, or asked
    // of the terminal (DECRQM of mode 2026), whose reply the key decoder
    // keeps apart from the keys.
    const char* sync = tigetstr("Sync");
    if (sync != nullptr && sync != reinterpret_cast<char*>(-1)) {
        const char* begin = tiparm(sync, 1);
        syncBegin_ = begin != nullptr ? begin : "";
        const char* end = tiparm(sync, 2);
        syncEnd_ = end != nullptr && !syncBegin_.empty() ? end : "";
    } else {
        ahead_ = "\x1b[?2026$p";
    }

    const char* noColor = std::getenv("NO_COLOR");
    const bool mono = options.forceMonochrome || (noColor != nullptr && *noColor != '\0') || !has_colors();
    if (!mono && start_color() == OK) {
        // The cells outside the 80x25 screen and the size notice keep the
        // terminal's own colours; every game cell names its pair.
        use_default_colors();
        mode_ = (COLORS >= 16 && COLOR_PAIRS > 16 * 8) ? ColourMode::Sixteen : ColourMode::Eight;
    }

    // Glyphs: Unicode where the locale can show it in one cell, line drawing
    // and ASCII elsewhere.
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const auto glyphs = GlyphTable([utf8](char32_t u) {
        const auto w = static_cast<wchar_t>(u);
        if (wcwidth(w) != 1) return false;
        if (utf8) return true;
        char buffer[MB_LEN_MAX];
        std::mbstate_t state{};
        return wcrtomb(buffer, w, &state) == 1;
    });
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        glyphChar_[c] = static_cast<wchar_t>(glyphs[c].ch);
        if (glyphs[c].acs) {
            const chtype acs = NCURSES_ACS(static_cast<unsigned char>(glyphs[c].ch));
            glyphChar_[c] = static_cast<wchar_t>(acs & A_CHARTEXT);
            glyphAttr_[c] = acs & A_ALTCHARSET;
            if (glyphChar_[c] == 0) glyphChar_[c] = L'?';
        }
    }

    KeyDecoder::Options keyOptions;
    keyOptions.utf8 = utf8;
    if (!utf8) {
        for (int b = 0x80; b < 0x100; ++b) {
            const wint_t w = btowc(b);
            keyOptions.high[static_cast<std::size_t>(b - 0x80)] = w == WEOF ? 0 : static_cast<char32_t>(w);
        }
    }
    decoder_ = KeyDecoder(TerminfoKeys(), keyOptions);
    escDelayNs_ = static_cast<std::int64_t>(EscDelayMs()) * 1'000'000;

    // The clock: now is 0; the time of day gives the tick of the day.
    startNs_ = MonoNs();
    clock_ = RealtimeClock(startNs_);
    tickOfDayAtStart_ = TickOfDayNow();

    // What a crash writes to give the terminal back.
    restore_.ttyFd = STDOUT_FILENO;
    restore_.bytes = Capability("sgr0") + (mode_ != ColourMode::Monochrome ? Capability("op") : "") + Capability("cnorm") +
                     Capability("rmcup");
    restore_.modes = modes_.modes();
    restore_.stderrSaved = stderrAway_.saved();
    restore_.stderrLog = stderrAway_.log();
    relay_.Arm(restore_);

    CheckSize();
}

TerminalBackend::~TerminalBackend() {
    relay_.Disarm();
    curses_.Close();
}

// ---------------------------------------------------------------- drawing

short TerminalBackend::PairFor(int fg, int bg) {
    short& pair = pairs_[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        pair = nextPair_++;
        init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
    }
    return pair;
}

void TerminalBackend::PutCell(int index, const Cell& cell, const Style& style) {
    wchar_t text[2] = {style.blank ? L' ' : glyphChar_[cell.ch], L'\0'};
    attr_t attrs = style.blank ? 0 : glyphAttr_[cell.ch];
    if (style.bold) attrs |= A_BOLD;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.underline && !style.blank) attrs |= A_UNDERLINE;
    short pair = 0;
    if (mode_ != ColourMode::Monochrome) {
        // A blank needs only its background; fg == bg pairs are never made.
        const int fg = style.fg == style.bg ? (style.bg == 7 ? 0 : 7) : style.fg;
        pair = PairFor(fg, style.bg);
    }
    cchar_t cc{};
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wchnstr(stdscr, top_ + index / kColumns, left_ + index % kColumns, &cc, 1);
}

void TerminalBackend::Render(bool full) {
    if (tooSmall_) return;
    const bool blinkShown = BlinkShown(MonoNs());
    for (std::size_t i = 0; i < image_.cells.size(); ++i) {
        const Cell& cell = image_.cells[i];
        styles_[i] = StyleFor(cell.attr, mode_, blinkBit_, blinkShown);
        spaces_[i] = glyphChar_[cell.ch] == L' ' && glyphAttr_[cell.ch] == 0;
    }
    ShareInvisibleForegrounds(styles_, spaces_, kColumns);
    for (int i = 0; i < kCells; ++i) {
        const Cell& cell = image_.cells[static_cast<std::size_t>(i)];
        const Cell& was = shown_[static_cast<std::size_t>(i)];
        if (!full && cell == was && !(Blinks(cell.attr, blinkBit_) && blinkShown != shownBlinkOn_)) continue;
        PutCell(i, cell, styles_[static_cast<std::size_t>(i)]);
    }
    shown_ = image_.cells;
    shownBlinkOn_ = blinkShown;
    // The cursor is hidden before anything moves and shown only once it
    // stands in its place; a hidden cursor may stay wherever the last
    // change left it.
    const bool shown = image_.cursorVisible;
    if (!shown) SetCursorShown(false);
    leaveok(stdscr, !shown);
    wmove(stdscr, top_ + image_.cursorRow - 1, left_ + image_.cursorColumn - 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (shown) SetCursorShown(true);
    Send();
}

void TerminalBackend::SetCursorShown(bool shown) {
    if (cursorState_ == (shown ? 1 : 0)) return;
    curs_set(shown ? 1 : 0);
    cursorState_ = shown ? 1 : 0;
}

// The frame curses has composed, to the terminal in one write: the
// question sent ahead of it, then the frame, bracketed where the terminal
// holds its picture until the frame is complete. `whole` false: what ends
// the game's screen (a suspend), which needs no brackets.
void TerminalBackend::Send(bool whole) {
    frame_ = ahead_;
    ahead_.clear();
    const std::size_t start = frame_.size();
    if (whole) frame_ += syncBegin_;
    const std::size_t begun = frame_.size();
    curses_.Take(frame_);
    if (frame_.size() == begun) {
        frame_.resize(start);
    } else if (whole) {
        frame_ += syncEnd_;
    }
    if (!frame_.empty()) WriteAll(STDOUT_FILENO, frame_);
}

void TerminalBackend::Learn(const ModeReport& report) {
    constexpr long kSynchronizedOutput = 2026;
    if (report.mode != kSynchronizedOutput || !syncBegin_.empty()) return;
    // Set or reset: the terminal has the mode and lets us change it.
    if (report.state == 1 || report.state == 2) {
        syncBegin_ = "\x1b[?2026h";
        syncEnd_ = "\x1b[?2026l";
    }
}

void TerminalBackend::Repaint() {
    werase(stdscr);
    clearok(curscr, TRUE);
    Render(true);
}

void TerminalBackend::DrawNotice() {
    werase(stdscr);
    // Centred in the part of the terminal that curses knows.
    const std::vector<std::string> lines = term::SizeNotice(columns_, rows_, COLS, LINES);
    const int count = static_cast<int>(lines.size());
    const int first = std::max(0, (LINES - count) / 2);
    for (int k = 0; k < count; ++k) {
        const std::string& text = lines[static_cast<std::size_t>(k)];
        const int length = static_cast<int>(text.size());
        mvwaddnstr(stdscr, first + k, std::max(0, (COLS - length) / 2), text.c_str(), length);
    }
    SetCursorShown(false);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    Send();
}

void TerminalBackend::CheckSize() {
    winsize ws{};
    int rows = LINES;
    int columns = COLS;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    } else if (SizeFromEnvironment("LINES") > 0 && SizeFromEnvironment("COLUMNS") > 0) {
        rows = SizeFromEnvironment("LINES");
        columns = SizeFromEnvironment("COLUMNS");
    }
    const int usedRows = std::min(rows, kMaxUsedRows);
    const int usedColumns = std::min(columns, kMaxUsedColumns);
    if (usedRows != LINES || usedColumns != COLS) resizeterm(usedRows, usedColumns);
    rows_ = rows;
    columns_ = columns;
    const std::int64_t now = MonoNs();
    tooSmall_ = rows < kRows || columns < kColumns;
    if (tooSmall_) {
        clock_.Hold(kHoldTooSmall, now);
        keys_.clear();
        DrawNotice();
    } else {
        clock_.Release(kHoldTooSmall, now);
        top_ = (usedRows - kRows) / 2;
        left_ = (usedColumns - kColumns) / 2;
        Repaint();
    }
}

void TerminalBackend::Present(const ScreenImage& screen) {
    image_ = screen;
    anyBlinking_ = AnyBlinks(image_, blinkBit_);
    Render(false);
}

// ---------------------------------------------------------------- signals

void TerminalBackend::HandleSignals() {
    for (const int sig : relay_.Take()) {
        switch (sig) {
            case SIGINT: throw ProgramEnd(128 + SIGINT, "");
            case SIGTERM: throw ProgramEnd(128 + SIGTERM, "");
            case SIGHUP: throw ProgramEnd(128 + SIGHUP, "");
            case SIGWINCH: CheckSize(); break;
            case SIGTSTP: Suspend(); break;
            case SIGCONT: Continued(); break;
            default: break;
        }
    }
}

void TerminalBackend::Suspend() {
    clock_.Stopping(MonoNs());
    relay_.Disarm();
    if (cursorState_ != 1) curs_set(1);
    cursorState_ = -1;
    endwin();
    Send(false);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_.modes());
    relay_.StopProcess();
    // Continued: take the terminal again (the next update restores the
    // alternate screen) and paint it whole.
    relay_.Arm(restore_);
    clock_.Resumed(MonoNs());
    tcsetattr(STDIN_FILENO, TCSADRAIN, &playing_);
    reset_prog_mode();
    CheckSize();
}

void TerminalBackend::Continued() {
    // The continue of our own Ctrl+Z: Suspend has repainted.
    if (!clock_.ContinueEndsOutsideStop(MonoNs())) return;
    // Stopped from outside: the shell may have changed the modes meanwhile.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &playing_);
    cursorState_ = -1;
    CheckSize();
}

// ---------------------------------------------------------------- keys

void TerminalBackend::Deliver(std::vector<std::string>& decoded) {
    for (const ModeReport& r : decoder_.TakeModeReports()) Learn(r);
    for (auto& k : decoded) {
        if (k == "\x03") throw ProgramEnd(128 + SIGINT, "");  // Ctrl+C: raw mode sends it as a byte
        if (k == "\x1a") {                                    // Ctrl+Z
            Suspend();
            continue;
        }
        if (!tooSmall_) keys_.push_back(std::move(k));  // nobody plays blind
    }
    decoded.clear();
}

// The terminal is gone (EOF, EIO, POLLHUP): the game ends as a SIGHUP
// ends it, also when SIGHUP itself is ignored.
void TerminalBackend::HungUp() {
    inputOpen_ = false;
    throw ProgramEnd(128 + SIGHUP, "");
}

// Reads what standard input holds; `ready` when poll has just said so.
void TerminalBackend::ReadInput(bool ready) {
    char buffer[4096];
    for (int reads = 0; inputOpen_ && reads < kMaxReadsAtOnce; ++reads) {
        if (!ready) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) return;
            if ((p.revents & POLLIN) == 0) HungUp();
        }
        ready = false;
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) HungUp();
        // An Esc whose delay ran out while the program was busy is settled
        // before the bytes after it can make it an Alt prefix.
        FlushEscape(MonoNs());
        lastInputNs_ = MonoNs();
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), decoded_);
        Deliver(decoded_);
        if (static_cast<std::size_t>(n) < sizeof buffer) return;
    }
}

// One look at the signal pipe and standard input together, reading only
// what is there.
void TerminalBackend::CheckInput(std::int64_t now) {
    pollfd fds[2] = {{relay_.Fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int ready = poll(fds, inputOpen_ ? 2 : 1, 0);
    if (ready == 0) checkedNs_ = now;
    if (ready <= 0) return;
    if (fds[0].revents != 0) HandleSignals();
    if (inputOpen_ && fds[1].revents != 0) {
        if (fds[1].revents & POLLIN)
            ReadInput(true);
        else
            HungUp();
    }
}

void TerminalBackend::FlushEscape(std::int64_t now) {
    if (!decoder_.Pending() || now - lastInputNs_ < escDelayNs_) return;
    decoder_.Flush(decoded_);
    Deliver(decoded_);
}

void TerminalBackend::ReadKeys(std::vector<std::string>& out) {
    const std::int64_t now = MonoNs();
    clock_.Awake(now);
    if (now - checkedNs_ >= kFreshNs) CheckInput(now);
    FlushEscape(now);
    while (!keys_.empty()) {
        out.push_back(std::move(keys_.front()));
        keys_.pop_front();
    }
}

// A stop from outside (SIGSTOP) cannot be caught, only the SIGCONT after
// it: the clock then skips the time since the process was last awake, so
// that the stop costs nobody time (the wait that was cut short gives back
// what had passed of it). No wait wakes just to keep that guess close.
void TerminalBackend::WaitUntil(SubTicks deadline) {
    for (;;) {
        if (!keys_.empty()) return;
        const std::int64_t now = MonoNs();
        clock_.Awake(now);
        FlushEscape(now);
        if (!keys_.empty()) return;
        if (anyBlinking_ && !tooSmall_ && BlinkShown(now) != shownBlinkOn_) Render(false);
        const bool running = !clock_.Held() && deadline != kNoDeadline;
        if (running && clock_.At(now) >= deadline) return;

        // Asleep until the deadline, the next blink, the end of an Esc's
        // wait, or whatever arrives on the signal pipe or the keyboard.
        std::int64_t wake = INT64_MAX;
        if (running) wake = clock_.WhenReaches(deadline);
        if (anyBlinking_ && !tooSmall_) wake = std::min(wake, NextBlink(now));
        if (decoder_.Pending()) wake = std::min(wake, lastInputNs_ + escDelayNs_);
        const std::int64_t sleep = std::max<std::int64_t>(0, wake - now);
        const timespec timeout{static_cast<time_t>(sleep / 1'000'000'000), static_cast<long>(sleep % 1'000'000'000)};
        pollfd fds[2] = {{relay_.Fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = ppoll(fds, inputOpen_ ? 2 : 1, wake == INT64_MAX ? nullptr : &timeout, nullptr);
        if (ready > 0 && fds[0].revents != 0) HandleSignals();
        if (ready > 0 && inputOpen_ && fds[1].revents != 0) {
            if (fds[1].revents & POLLIN)
                ReadInput(true);
            else
                HungUp();
        }
        // What was there has been read; a key in the microseconds until the
        // console's next look waits for the look after. (Interrupted, the
        // poll saw nothing: the next look must be a real one.)
        if (ready >= 0) checkedNs_ = MonoNs();
    }
}

}  // namespace

std::unique_ptr<Backend> OpenTerminal(const TerminalOptions& options, std::string& error) {
    try {
        return std::make_unique<TerminalBackend>(options);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace lj
