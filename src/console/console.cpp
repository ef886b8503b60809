// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The console's rules, the same for every backend.
#include "console/console.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace lj {
namespace {

// The tone queue holds this many tones besides the one sounding.
constexpr std::size_t kToneQueueSize = 32;
// A flood of keys (a paste, a held key) is cut off here, much as the PC's
// keyboard buffer cut it off after 15 keys. A menu answers each key it rejects
// with a click of 2 ticks, and with the tone queue full every click waits
// for its turn; so after any flood the key typed next is read within
// 16 x 2 ticks (1.8 s).
constexpr std::size_t kTypeAheadLimit = 16;
// Exit never hangs on the tone queue: at most this long is played out.
constexpr SubTicks kMaxPlayOut = 10 * 19 * kSubTicksPerTick;

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

std::uint32_t PlaceOf(const std::source_location& where) {
    std::string_view file = where.file_name();
    if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    std::uint32_t h = 2166136261u;
    for (const char c : file) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return (h % 1000u) * 100000u + where.line() % 100000u;
}

std::int64_t SecondsToTicks(double seconds) { return static_cast<std::int64_t>(std::nearbyint(seconds * kTicksPerSecond)); }

Console::Console(Backend& backend) : backend_(backend) { SeedRandom(0.0); }

// ---------------------------------------------------------------- faults

void Console::InstallErrorTrap(ErrorTrapHandler trap) { trap_ = std::move(trap); }

void Console::Fault(int code, Where where) {
    const auto place = PlaceOf(where);
    const std::string what = "error " + std::to_string(code) + " at " + std::to_string(place) + " (" + where.file_name() + ":" +
                             std::to_string(where.line()) + ")";
    if (!trap_) throw ProgramEnd(3, "fault before the error trap was installed: " + what);
    if (inTrap_) throw ProgramEnd(3, "fault inside the error trap: " + what);
    inTrap_ = true;
    try {
        trap_(code, place);
    } catch (...) {
        inTrap_ = false;
        throw;
    }
    inTrap_ = false;
}

bool Console::Check(bool ok, const Where& where) {
    if (!ok) Fault(kFaultIllegalCall, where);
    return ok;
}

// ---------------------------------------------------------------- steps and waiting

void Console::Step() {
    if (!timeoutEnabled_ || inHandler_ || !timeoutHandler_) return;
    const std::int64_t now = Tick();
    if (now < timeoutDue_) return;
    // The count reloads every time it runs out, from the moment it ran out;
    // run-outs that came while the program was inside one operation make
    // one run of the handler, not one each.
    timeoutDue_ += ((now - timeoutDue_) / timeoutPeriod_ + 1) * timeoutPeriod_;
    inHandler_ = true;
    try {
        timeoutHandler_();
    } catch (...) {
        inHandler_ = false;
        throw;
    }
    inHandler_ = false;
    // Whatever the handler changed, the next poll must look at it at once.
    Busy();
}

void Console::PumpKeys() {
    incoming_.clear();
    backend_.ReadKeys(incoming_);
    for (auto& k : incoming_) {
        if (typeAhead_.size() < kTypeAheadLimit) typeAhead_.push_back(std::move(k));
    }
}

void Console::WaitFor(SubTicks deadline) {
    if (dirty_) {
        backend_.Present(screen_);
        dirty_ = false;
    }
    backend_.WaitUntil(deadline);
    PumpKeys();
}

SubTicks Console::NextDue() const {
    // The tone queue needs no wake-up: room in it is worked out from the
    // clock when the next tone comes.
    if (timeoutEnabled_ && timeoutHandler_ && !inHandler_) return StartOfTick(timeoutDue_);
    return kNoDeadline;
}

// ---------------------------------------------------------------- screen

void Console::SetCursor(std::optional<int> row, std::optional<int> column, Cursor show, Where where) {
    Step();
    Busy();
    if (!Check((!row || (*row >= 1 && *row <= kRows)) && (!column || (*column >= 1 && *column <= kColumns)), where)) return;
    if (row) screen_.cursorRow = *row;
    if (column) screen_.cursorColumn = *column;
    if (show != Cursor::Keep) screen_.cursorVisible = (show == Cursor::Visible);
    dirty_ = true;
}

void Console::SetColours(std::optional<int> foreground, std::optional<int> background, Where where) {
    Step();
    Busy();
    if (!Check(
            (!foreground || (*foreground >= 0 && *foreground <= 31)) && (!background || (*background >= 0 && *background <= 15)),
            where))
        return;
    if (foreground) foreground_ = *foreground;
    if (background) background_ = *background & 7;
}

void Console::WriteChar(std::uint8_t ch) {
    const auto attr = static_cast<std::uint8_t>((foreground_ & 15) | (background_ << 4) | (foreground_ >= 16 ? kBlinkBit : 0));
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = Cell{ch, attr};
    if (++screen_.cursorColumn > kColumns) {
        screen_.cursorColumn = 1;
        // The bottom row never scrolls: past its end the cursor stays on it.
        if (screen_.cursorRow < kRows) ++screen_.cursorRow;
    }
}

void Console::PutText(std::string_view text, Where where) {
    Step();
    Busy();
    (void)where;
    if (text.empty()) return;
    if (screen_.cursorColumn - 1 + static_cast<int>(text.size()) > kColumns) NewLine(where);
    for (const char c : text) WriteChar(static_cast<std::uint8_t>(c));
    dirty_ = true;
}

void Console::NewLine(Where where) {
    Step();
    Busy();
    (void)where;
    screen_.cursorColumn = 1;
    if (screen_.cursorRow < kRows) ++screen_.cursorRow;
    dirty_ = true;
}

void Console::PutNumber(long long number, Where where) {
    std::string s = number < 0 ? "-" : " ";
    s += std::to_string(number < 0 ? -static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number));
    s += ' ';
    PutText(s, where);
}

void Console::PutFormatted(std::string_view format, long long number, Where where) {
    const auto first = format.find('#');
    if (first == std::string_view::npos) {
        PutText(format, where);
        return;
    }
    auto last = format.find_first_not_of('#', first);
    if (last == std::string_view::npos) last = format.size();
    std::string digits = std::to_string(number);
    const std::size_t width = last - first;
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    std::string out{format.substr(0, first)};
    out += digits;
    out += format.substr(last);
    PutText(out, where);
}

void Console::ClearScreen(Where where) {
    Step();
    Busy();
    (void)where;
    const auto attr = static_cast<std::uint8_t>((foreground_ & 15) | (background_ << 4) | (foreground_ >= 16 ? kBlinkBit : 0));
    screen_.cells.fill(Cell{' ', attr});
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
    dirty_ = true;
}

int Console::CellChar(int row, int column, Where where) {
    Step();
    Busy();
    if (!Check(row >= 1 && row <= kRows && column >= 1 && column <= kColumns, where)) return 0;
    return screen_.at(row, column).ch;
}

int Console::CellAttr(int row, int column, Where where) {
    Step();
    Busy();
    if (!Check(row >= 1 && row <= kRows && column >= 1 && column <= kColumns, where)) return 0;
    return screen_.at(row, column).attr;
}

void Console::ReadCells(std::span<std::uint8_t, kCells * 2> buffer, Where where) {
    Step();
    Busy();
    (void)where;
    for (std::size_t i = 0; i < screen_.cells.size(); ++i) {
        buffer[2 * i] = screen_.cells[i].ch;
        buffer[2 * i + 1] = screen_.cells[i].attr;
    }
}

void Console::WriteCells(std::span<const std::uint8_t, kCells * 2> buffer, Where where) {
    Step();
    Busy();
    (void)where;
    for (std::size_t i = 0; i < screen_.cells.size(); ++i) screen_.cells[i] = Cell{buffer[2 * i], buffer[2 * i + 1]};
    dirty_ = true;
}

int Console::CursorRow(Where where) {
    Step();
    Busy();
    (void)where;
    return screen_.cursorRow;
}

int Console::CursorColumn(Where where) {
    Step();
    Busy();
    (void)where;
    return screen_.cursorColumn;
}

// ---------------------------------------------------------------- keyboard

std::string Console::PollKey(Where where) {
    Step();
    (void)where;
    PumpKeys();
    bool waited = false;
    if (typeAhead_.empty() && emptyPolls_ > 0) {
        // A run of empty polls: nothing the program can see changes before
        // input arrives or something falls due, so sleep until then.
        WaitFor(NextDue());
        waited = true;
    }
    std::string k;
    if (typeAhead_.empty()) {
        ++emptyPolls_;
    } else {
        Busy();
        k = std::move(typeAhead_.front());
        typeAhead_.pop_front();
    }
    // The wait may have reached the tick at which the timeout event falls
    // due. Its handler runs here, at the boundary after this poll, so that
    // the caller's very next step sees what it did: a key that arrives with
    // the end of the answer time is too late, not typed.
    if (waited) Step();
    return k;
}

void Console::AwaitKeys(Awaited keys) {
    if (keys == awaited_) return;
    awaited_ = keys;
    backend_.Awaiting(keys);
}

// ---------------------------------------------------------------- time and sound

double Console::ClockSeconds(Where where) {
    Step();
    Busy();
    (void)where;
    const std::int64_t tickOfDay = ((backend_.TickOfDayAtStart() + Tick()) % kTicksPerDay + kTicksPerDay) % kTicksPerDay;
    return static_cast<double>(tickOfDay) / kTicksPerSecond;
}

void Console::Pause(double seconds, Where where) {
    Step();
    Busy();
    if (!Check(std::isfinite(seconds) && seconds >= 0 && seconds <= 86400, where)) return;
    const std::int64_t target = Tick() + SecondsToTicks(seconds);
    while (Tick() < target) WaitFor(StartOfTick(target));
}

std::size_t Console::WaitingTones(SubTicks now) {
    while (!tones_.empty() && tones_.front().start + tones_.front().length <= now) tones_.pop_front();
    return static_cast<std::size_t>(
        std::count_if(tones_.begin(), tones_.end(), [now](const ToneEvent& t) { return t.start > now; }));
}

void Console::Tone(int hz, double ticks, Where where) { QueueTone(hz, ticks, false, where); }

void Console::Click(int hz, double ticks, Where where) { QueueTone(hz, ticks, true, where); }

void Console::QueueTone(int hz, double ticks, bool click, const Where& where) {
    Step();
    Busy();
    if (!Check(hz >= 37 && hz <= 32767 && std::isfinite(ticks) && ticks >= 0 && ticks <= 65535, where)) return;
    const SubTicks length = std::max<SubTicks>(1, static_cast<SubTicks>(std::nearbyint(ticks * kSubTicksPerTick)));
    SubTicks now = backend_.Now();
    while (WaitingTones(now) >= kToneQueueSize) {
        // No room: wait until the first waiting tone starts to sound.
        const auto firstWaiting = std::find_if(tones_.begin(), tones_.end(), [now](const ToneEvent& t) { return t.start > now; });
        WaitFor(firstWaiting->start);
        now = backend_.Now();
    }
    const ToneEvent tone{std::max(now, tonesEnd_), length, hz};
    tonesEnd_ = tone.start + tone.length;
    if (!click) ownTonesEnd_ = tonesEnd_;
    tones_.push_back(tone);
    backend_.ToneScheduled(tone);
}

void Console::PlayOutTones() {
    const SubTicks now = backend_.Now();
    SubTicks end = now;
    if (tonesEnd_ > now && backend_.Audible()) {
        // The game's own tones play out, and the clicks before them; of a
        // run of clicks behind them only the one sounding now.
        WaitingTones(now);
        const bool sounding = !tones_.empty() && tones_.front().start <= now;
        end = std::max(ownTonesEnd_, sounding ? tones_.front().start + tones_.front().length : now);
        end = std::min(end, now + kMaxPlayOut);
    }
    while (backend_.Now() < end) WaitFor(end);
    if (dirty_) {
        backend_.Present(screen_);
        dirty_ = false;
    }
    backend_.Finish();
}

// ---------------------------------------------------------------- random numbers

double Console::Random(Where where) {
    Step();
    Busy();
    (void)where;
    // xoshiro256**
    const std::uint64_t result = Rotl(rng_[1] * 5, 7) * 9;
    const std::uint64_t t = rng_[1] << 17;
    rng_[2] ^= rng_[0];
    rng_[3] ^= rng_[1];
    rng_[1] ^= rng_[2];
    rng_[0] ^= rng_[3];
    rng_[2] ^= t;
    rng_[3] = Rotl(rng_[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

void Console::SeedRandom(double seed, Where where) {
    Step();
    Busy();
    (void)where;
    std::uint64_t x = std::bit_cast<std::uint64_t>(seed);
    for (auto& s : rng_) s = SplitMix(x);
}

// ---------------------------------------------------------------- timeout event

void Console::TimeoutArm(double periodSeconds, std::function<void()> handler, Where where) {
    Step();
    Busy();
    if (!Check(std::isfinite(periodSeconds) && periodSeconds >= 1 && periodSeconds <= 86400 && handler, where)) return;
    timeoutPeriod_ = SecondsToTicks(periodSeconds);
    timeoutHandler_ = std::move(handler);
    timeoutRemaining_ = timeoutPeriod_;
    // Arming never enables, nor disables: an event that is enabled stays so
    // and counts a full period from now.
    if (timeoutEnabled_) timeoutDue_ = Tick() + timeoutPeriod_;
    timeoutArmed_ = true;
}

void Console::TimeoutEnable(Where where) {
    Step();
    Busy();
    if (!Check(timeoutArmed_, where)) return;
    if (timeoutEnabled_) return;
    timeoutEnabled_ = true;
    timeoutDue_ = Tick() + timeoutRemaining_;
}

void Console::TimeoutDisable(Where where) {
    Step();
    Busy();
    (void)where;
    if (!timeoutEnabled_) return;
    timeoutEnabled_ = false;
    // A firing that is due but has not run yet is dropped; the count has
    // already been reloaded for it.
    const std::int64_t left = timeoutDue_ - Tick();
    timeoutRemaining_ = left > 0 ? left : timeoutPeriod_;
}

// ---------------------------------------------------------------- platform

int Console::MonochromeTextByte() {
    Step();
    Busy();
    return backend_.Monochrome() ? screen_.at(1, 1).ch : 0;
}

}  // namespace lj
