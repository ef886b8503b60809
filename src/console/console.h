// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The console: the 80x25 cell store with its cursor and colours, the
// type-ahead buffer, the clock, pauses, the tone queue, the random
// generator, the timeout event and fault reporting. The game uses nothing
// else of the machine; the backend behind it only shows, reads and waits.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/program_end.h"
#include "console/types.h"

namespace lj {

enum class Cursor { Keep, Hidden, Visible };

// Fault codes handed to the error trap.
//   5   an operation was called with an argument outside its range
//   242 the program's storage is damaged (ends the program at once)
constexpr int kFaultIllegalCall = 5;
constexpr int kFaultDamagedStorage = 242;

// The place of a fault: 100000 x a number of the source file (0-999, from
// its name) + the line of the call. The same call always gives the same
// place, and the line can be read off the last five digits.
std::uint32_t PlaceOf(const std::source_location& where);

using ErrorTrapHandler = std::function<void(int code, std::uint32_t place)>;

// Seconds to clock ticks: seconds x 18.20648193359375, halves to even.
std::int64_t SecondsToTicks(double seconds);

class Console {
public:
    using Where = std::source_location;

    explicit Console(Backend& backend);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // ---- screen ----
    void SetCursor(std::optional<int> row, std::optional<int> column, Cursor show = Cursor::Keep, Where where = Where::current());
    void SetColours(std::optional<int> foreground, std::optional<int> background, Where where = Where::current());
    void PutText(std::string_view text, Where where = Where::current());
    void NewLine(Where where = Where::current());
    void PutNumber(long long number, Where where = Where::current());
    void PutFormatted(std::string_view format, long long number, Where where = Where::current());
    void ClearScreen(Where where = Where::current());
    int CellChar(int row, int column, Where where = Where::current());
    int CellAttr(int row, int column, Where where = Where::current());
    void ReadCells(std::span<std::uint8_t, kCells * 2> buffer, Where where = Where::current());
    void WriteCells(std::span<const std::uint8_t, kCells * 2> buffer, Where where = Where::current());
    int CursorRow(Where where = Where::current());
    int CursorColumn(Where where = Where::current());

    // ---- keyboard ----
    std::string PollKey(Where where = Where::current());
    // Tells the backend what the keys read from now on are for (see
    // Backend::Awaiting). Not a step of the program: nothing else changes.
    void AwaitKeys(Awaited keys);
    Awaited AwaitedKeys() const { return awaited_; }

    // ---- time and sound ----
    double ClockSeconds(Where where = Where::current());
    void Pause(double seconds, Where where = Where::current());
    void Tone(int hz, double ticks, Where where = Where::current());
    // A tone that answers a key: queued and timed as any other, but the end
    // of the program does not wait for clicks that have yet to sound.
    void Click(int hz, double ticks, Where where = Where::current());

    // ---- random numbers ----
    double Random(Where where = Where::current());
    void SeedRandom(double seed, Where where = Where::current());

    // ---- timeout event ----
    void TimeoutArm(double periodSeconds, std::function<void()> handler, Where where = Where::current());
    void TimeoutEnable(Where where = Where::current());
    void TimeoutDisable(Where where = Where::current());

    // ---- faults ----
    void InstallErrorTrap(ErrorTrapHandler trap);
    // Reports a fault of the calling step to the trap (or ends the program
    // when there is none, or when the trap itself is running).
    void Fault(int code, Where where = Where::current());

    // ---- platform ----
    // First byte of the monochrome adapter's text memory: the character of
    // row 1, column 1 when the display is a monochrome one, 0 otherwise.
    int MonochromeTextByte();
    // Wait until the queued tones have sounded (bounded), then let the
    // backend finish. The last step of the program. Where nobody can hear
    // them (no device, muted, a hidden page) it waits for nothing; else for
    // every tone but the clicks queued behind the one sounding now.
    void PlayOutTones();

    // The cell store, cursor included; for backends and tests.
    const ScreenImage& Image() const { return screen_; }
    // The current clock tick (since the backend started).
    std::int64_t Tick() { return TickOf(backend_.Now()); }

private:
    // A boundary between two steps: the timeout handler runs here when due.
    void Step();
    // Any operation other than an empty poll ends a run of empty polls.
    void Busy() { emptyPolls_ = 0; }
    bool Check(bool ok, const Where& where);
    void PumpKeys();
    void WaitFor(SubTicks deadline);
    // The earliest moment at which what an empty poll returns can change
    // without input: the timeout event falling due.
    SubTicks NextDue() const;
    void WriteChar(std::uint8_t ch);
    std::size_t WaitingTones(SubTicks now);
    void QueueTone(int hz, double ticks, bool click, const Where& where);

    Backend& backend_;
    ScreenImage screen_;
    bool dirty_ = true;
    int foreground_ = 7;
    int background_ = 0;

    std::deque<std::string> typeAhead_;
    std::vector<std::string> incoming_;
    int emptyPolls_ = 0;
    Awaited awaited_ = Awaited::MenuKeys;

    std::deque<ToneEvent> tones_;  // the sounding tone and those waiting
    SubTicks tonesEnd_ = 0;
    SubTicks ownTonesEnd_ = 0;  // the end of the last tone that is no click

    std::uint64_t rng_[4]{};

    std::function<void()> timeoutHandler_;
    std::int64_t timeoutPeriod_ = 0;
    std::int64_t timeoutRemaining_ = 0;  // while disabled
    std::int64_t timeoutDue_ = 0;        // while enabled: the tick at which it fires
    bool timeoutArmed_ = false;
    bool timeoutEnabled_ = false;
    bool inHandler_ = false;

    ErrorTrapHandler trap_;
    bool inTrap_ = false;
};

}  // namespace lj
