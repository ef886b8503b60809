// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Shared by the terminal benchmarks: the real binary in a pseudo-terminal
// read through libvterm, what the kernel counts for it (CPU time, context
// switches, system calls), and small statistics.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_session.h"

namespace lj::bench {

using e2e::NowNs;

// The binary measured: LETTERJAGT_BINARY if set (to compare two builds),
// else the one built with the benchmarks.
inline std::string Binary() {
    const char* b = std::getenv("LETTERJAGT_BINARY");
    return b != nullptr && *b != '\0' ? b : LJ_BINARY;
}

// `count` of each thread's /proc/PID/task/TID directory, summed over the
// process's threads.
template <typename Count>
long long SumOverThreads(pid_t pid, Count count) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return 0;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') total += count(dir + "/" + e->d_name);
    }
    closedir(d);
    return total;
}

// CPU nanoseconds all threads of the process have run so far: the
// scheduler's own count, not the 10 ms clock ticks of /proc/PID/stat, which
// a waiting program hardly ever uses up.
inline long long CpuNs(pid_t pid) {
    return SumOverThreads(pid, [](const std::string& task) {
        std::ifstream in(task + "/schedstat");
        long long ns = 0;
        return in >> ns ? ns : 0;
    });
}

// A figure beside its floor, measured in the same run: "figure (floor F,
// ratio R)". A floor below `least` counts as `least`, so that the ratio
// says something when the floor costs next to nothing.
inline std::string AgainstFloor(double figure, double floor, double least, const char* format = "%.3f") {
    char a[32];
    char b[32];
    std::snprintf(a, sizeof a, format, figure);
    std::snprintf(b, sizeof b, format, floor);
    char out[128];
    std::snprintf(out, sizeof out, "%s (floor %s, ratio %.2f)", a, b, figure / std::max(floor, least));
    return out;
}

// Wake-ups so far: every time one of the process's threads went to sleep
// and was woken again (or was preempted), summed over its threads.
inline long long ContextSwitches(pid_t pid) {
    return SumOverThreads(pid, [](const std::string& task) {
        std::ifstream in(task + "/status");
        long long switches = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::stoll(line.substr(line.find(':') + 1));
        }
        return switches;
    });
}

// A field of /proc/PID/status in kB (VmRSS, VmHWM ...), or -1.
inline long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Shared libraries mapped into the process.
inline int SharedLibraries(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") == std::string::npos) continue;
        if (std::find(seen.begin(), seen.end(), path) == seen.end()) seen.push_back(path);
    }
    return static_cast<int>(seen.size());
}

// The real binary on a pty, read through the emulator; or, given a path,
// another program measured the same way (a floor).
struct Game : e2e::Session {
    explicit Game(const e2e::Spawn& spawn = {}) : Session(Binary(), spawn) {}
    Game(const std::string& path, const e2e::Spawn& spawn) : Session(path, spawn) {}

    // What the process costs while it waits for `ms`: wake-ups, CPU and
    // the bytes it sends, then (under strace, which costs wake-ups of its
    // own and so gets a window of its own) the system calls.
    // The same for `floor`, another process measured over the same time
    // (its system calls in a window of their own after that).
    struct Cost {
        double wakesPerSecond = 0;
        double cpuPercent = 0;
        double bytesPerSecond = 0;
        double syscallsPerSecond = -1;  // -1: strace could not attach
        double floorWakesPerSecond = 0;
        double floorCpuPercent = 0;
        double floorSyscallsPerSecond = -1;
    };
    Cost Measure(int ms, pid_t floor = 0) {
        Cost cost;
        const pid_t p = pty.pid();
        const long long w0 = ContextSwitches(p);
        const long long c0 = CpuNs(p);
        const long long fw0 = floor != 0 ? ContextSwitches(floor) : 0;
        const long long fc0 = floor != 0 ? CpuNs(floor) : 0;
        std::size_t bytes = 0;
        const std::int64_t t0 = NowNs();
        Idle(ms, [&](const std::string& out, std::int64_t) { bytes += out.size(); });
        const double seconds = static_cast<double>(NowNs() - t0) / 1e9;
        cost.wakesPerSecond = static_cast<double>(ContextSwitches(p) - w0) / seconds;
        cost.cpuPercent = 100.0 * static_cast<double>(CpuNs(p) - c0) / 1e9 / seconds;
        if (floor != 0) {
            cost.floorWakesPerSecond = static_cast<double>(ContextSwitches(floor) - fw0) / seconds;
            cost.floorCpuPercent = 100.0 * static_cast<double>(CpuNs(floor) - fc0) / 1e9 / seconds;
        }
        cost.bytesPerSecond = static_cast<double>(bytes) / seconds;
        cost.syscallsPerSecond = SyscallsPerSecond(ms);
        if (floor != 0) cost.floorSyscallsPerSecond = SyscallsPerSecond(ms, floor);
        return cost;
    }

    // System calls of all the threads of the process (or of `other`) over
    // `ms`, counted by strace attached for that time.
    double SyscallsPerSecond(int ms, pid_t other = 0) {
        const pid_t traced = other != 0 ? other : pty.pid();
        const std::string log = "/tmp/letterjagt_bench_strace_" + std::to_string(getpid()) + "_" + std::to_string(traced);
        const std::string pid = std::to_string(traced);
        const pid_t tracer = fork();
        if (tracer == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            execlp("strace", "strace", "-qq", "-f", "-c", "-o", log.c_str(), "-p", pid.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (tracer < 0) return -1;
        Idle(300);  // let it attach to every thread
        const std::int64_t t0 = NowNs();
        Idle(ms);
        kill(tracer, SIGINT);
        const double seconds = static_cast<double>(NowNs() - t0) / 1e9;
        int status = 0;
        while (waitpid(tracer, &status, WNOHANG) == 0) Idle(20);
        std::ifstream in(log);
        if (!in) return -1;
        // The summary's rows: % time, seconds, usecs/call, calls, [errors,]
        // name. The wait that strace's attach interrupted comes back as
        // restart_syscall: that one is strace's, not the program's.
        double calls = 0;
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            std::vector<std::string> words;
            for (std::string w; f >> w;) words.push_back(w);
            if (words.size() < 5 || words.back() == "total" || words.back() == "restart_syscall") continue;
            if (words[3].find_first_not_of("0123456789") != std::string::npos) continue;
            calls += std::stod(words[3]);
        }
        std::remove(log.c_str());
        return calls / (seconds + 0.3);
    }
};

// The floor program in a terminal: drawn once, then waiting for a key;
// with "ticks", waking once per tick.
inline e2e::Spawn FloorSpawn(bool ticks) {
    e2e::Spawn spawn;
    if (ticks) spawn.args = {"ticks"};
    return spawn;
}
inline bool FloorDrawn(const e2e::Screen& screen) { return screen.Text(24, 79, 1) == std::string(1, 'A' + (24 + 79) % 26); }

// The text rows of a golden screen (its first 25 lines).
inline std::string GoldenRows(const std::string& name) {
    std::ifstream in(std::string(LJ_GOLDEN_DIR) + "/" + name + ".txt");
    std::string out;
    std::string line;
    for (int r = 0; r < kRows && std::getline(in, line); ++r) out += line + "\n";
    return out;
}

inline std::string ScreenRows(const e2e::Screen& screen) {
    std::string out;
    for (int r = 0; r < kRows; ++r) out += screen.Text(r, 0, kColumns) + "\n";
    return out;
}

// The number in the value box (rows 22-24, columns 59-78), or -1.
inline int Value(const e2e::Screen& screen) {
    const std::string text = screen.Text(22, 58, 20);
    int value = -1;
    for (const char c : text) {
        if (c >= '0' && c <= '9') value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
    return value;
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

}  // namespace lj::bench
