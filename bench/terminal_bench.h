// Shared by the terminal benchmarks: the real binary in a pseudo-terminal
// read through libvterm, its CPU time, and small statistics.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/e2e_pty.h"
#include "../tests/e2e_screen.h"

namespace lj::bench {

using e2e::NowNs;

// CPU seconds (user + system) the process has used so far.
inline double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(all.substr(close + 2));
    std::string f;
    long long utime = 0;
    long long stime = 0;
    for (int i = 0; fields >> f; ++i) {
        if (i == 11) utime = std::stoll(f);
        if (i == 12) {
            stime = std::stoll(f);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Game {
    explicit Game(const e2e::Spawn& spawn = {}) : pty(LJ_BINARY, spawn), screen(spawn.rows, spawn.columns) {}

    // Reads until `done` holds or `timeoutMs` passes; every chunk read goes
    // to `onOutput` with the time it arrived.
    bool Until(const std::function<bool()>& done, int timeoutMs,
               const std::function<void(const std::string&, std::int64_t)>& onOutput = nullptr) {
        const std::int64_t end = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
        for (;;) {
            if (done()) return true;
            const std::int64_t left = (end - NowNs()) / 1'000'000;
            if (left <= 0) return false;
            const std::string out = pty.Read(static_cast<int>(std::min<std::int64_t>(left, 100)));
            if (!out.empty()) {
                screen.Feed(out);
                if (onOutput) onOutput(out, NowNs());
            }
        }
    }
    bool UntilText(const std::string& utf8, int timeoutMs = 5000) {
        return Until([&] { return screen.Contains(utf8); }, timeoutMs);
    }
    // Just reads for `ms`, as the program waits.
    void Idle(int ms, const std::function<void(const std::string&, std::int64_t)>& onOutput = nullptr) {
        Until([] { return false; }, ms, onOutput);
    }

    e2e::Pty pty;
    e2e::Screen screen;
};

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

}  // namespace lj::bench
