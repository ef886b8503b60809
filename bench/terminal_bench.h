// Shared by the terminal benchmarks: the real binary in a pseudo-terminal
// read through libvterm, its CPU time, and small statistics.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_session.h"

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

// The real binary on a pty, read through the emulator.
struct Game : e2e::Session {
    explicit Game(const e2e::Spawn& spawn = {}) : Session(LJ_BINARY, spawn) {}
};

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

}  // namespace lj::bench
