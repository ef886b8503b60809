// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The benchmarks' floor in a terminal: a bare ncurses program that draws
// 80x25 once and then waits for a key - or, with "ticks", wakes once per
// tick of 65536/1193182 s as the game's search does, drawing nothing: one
// system call a tick. Any key ends it.
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ticks = argc > 1 && std::strcmp(argv[1], "ticks") == 0;
    initscr();
    cbreak();
    noecho();
    curs_set(0);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) mvaddch(row, column, static_cast<chtype>('A' + (row + column) % 26));
    }
    refresh();
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (!ticks) {
        poll(&in, 1, -1);
    } else {
        // Deadlines from the tick's index, so that nothing drifts.
        const std::int64_t start = NowNs();
        for (std::int64_t tick = 1;; ++tick) {
            const std::int64_t due = start + tick * 65536 * 1'000'000'000 / 1193182;
            const std::int64_t now = NowNs();
            const int ms = due > now ? static_cast<int>((due - now + 999'999) / 1'000'000) : 0;
            // Only the wait: curses' doupdate() with nothing to send still
            // costs four system calls (its typeahead polls and the SIGTSTP
            // handler set aside and back), which no tick needs.
            if (poll(&in, 1, ms) > 0) break;
        }
    }
    endwin();
    return 0;
}
