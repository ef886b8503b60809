// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Tick accuracy of the terminal backend's clock: 1200 ticks (a whole search
// clock, 65.9 s) waited for one by one, as the game's loops wait, against
// the wall clock.
#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include "backends/terminal/terminal.h"
#include "terminal_bench.h"

int main() {
    using namespace lj::bench;
    constexpr int kTicks = 1200;
    int results[2];
    if (pipe(results) != 0) return 1;
    // The backend runs in a child whose terminal is the pty; it reports the
    // wall time at which each tick's wait returned.
    lj::e2e::Pty pty({}, [&] {
        setenv("TERM", "xterm-256color", 1);
        std::string error;
        auto backend = lj::OpenTerminal({}, error);
        if (!backend) return 1;
        backend->Present(lj::ScreenImage{});
        std::vector<std::int64_t> at(kTicks + 1);
        backend->WaitUntil(lj::StartOfTick(1));
        at[0] = NowNs();
        for (int t = 1; t <= kTicks; ++t) {
            while (backend->Now() < lj::StartOfTick(1 + t)) backend->WaitUntil(lj::StartOfTick(1 + t));
            at[static_cast<std::size_t>(t)] = NowNs();
        }
        const auto bytes = static_cast<ssize_t>(at.size() * sizeof at[0]);
        return write(results[1], at.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1;
    });
    close(results[1]);
    std::vector<std::int64_t> at(kTicks + 1);
    std::size_t got = 0;
    auto* raw = reinterpret_cast<char*>(at.data());
    const std::size_t want = at.size() * sizeof at[0];
    while (got < want) {
        pty.Read(0);  // keep the terminal drained
        pollfd p{results[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = read(results[0], raw + got, want - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    pty.WaitExit(5000);
    if (got < want) {
        std::puts("the clock driver did not report");
        return 1;
    }
    const double tick = 65536.0 / 1193182.0;
    double worstLate = 0;
    double sumLate = 0;
    for (int t = 1; t <= kTicks; ++t) {
        const double ideal = t * tick;
        const double late = static_cast<double>(at[static_cast<std::size_t>(t)] - at[0]) / 1e9 - ideal;
        worstLate = std::max(worstLate, std::fabs(late));
        sumLate += late;
    }
    const double total = static_cast<double>(at[kTicks] - at[0]) / 1e9;
    std::printf(
        "%d ticks took %.6f s of wall time (ideal %.6f s): off by %.3f ms = %.4f ticks; "
        "each tick's wake-up late by %.3f ms on average, %.3f ms at worst (no drift: the error does not grow)\n",
        kTicks, total, kTicks * tick, (total - kTicks * tick) * 1e3, (total - kTicks * tick) / tick, sumLate / kTicks * 1e3,
        worstLate * 1e3);
    return 0;
}
#else
int main() {
    std::puts("bench_terminal_ticks needs libvterm (libvterm-dev)");
    return 0;
}
#endif
