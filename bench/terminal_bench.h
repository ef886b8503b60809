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

// Wake-ups so far: every time one of the process's threads went to sleep
// and was woken again (or was preempted), summed over its threads.
inline long long ContextSwitches(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return 0;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(dir + "/" + e->d_name + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stoll(line.substr(line.find(':') + 1));
        }
    }
    closedir(d);
    return total;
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

// The real binary on a pty, read through the emulator.
struct Game : e2e::Session {
    explicit Game(const e2e::Spawn& spawn = {}) : Session(Binary(), spawn) {}

    // What the process costs while it waits for `ms`: wake-ups, CPU and
    // the bytes it sends, then (under strace, which costs wake-ups of its
    // own and so gets a window of its own) the system calls.
    struct Cost {
        double wakesPerSecond = 0;
        double cpuPercent = 0;
        double bytesPerSecond = 0;
        double syscallsPerSecond = -1;  // -1: strace could not attach
    };
    Cost Measure(int ms) {
        Cost cost;
        const pid_t p = pty.pid();
        const long long w0 = ContextSwitches(p);
        const double c0 = CpuSeconds(p);
        std::size_t bytes = 0;
        const std::int64_t t0 = NowNs();
        Idle(ms, [&](const std::string& out, std::int64_t) { bytes += out.size(); });
        const double seconds = static_cast<double>(NowNs() - t0) / 1e9;
        cost.wakesPerSecond = static_cast<double>(ContextSwitches(p) - w0) / seconds;
        cost.cpuPercent = 100.0 * (CpuSeconds(p) - c0) / seconds;
        cost.bytesPerSecond = static_cast<double>(bytes) / seconds;
        cost.syscallsPerSecond = SyscallsPerSecond(ms);
        return cost;
    }

    // System calls of all the process's threads over `ms`, counted by
    // strace attached for that time.
    double SyscallsPerSecond(int ms) {
        const std::string log = "/tmp/letterjagt_bench_strace_" + std::to_string(getpid()) + "_" + std::to_string(pty.pid());
        const std::string pid = std::to_string(pty.pid());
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
