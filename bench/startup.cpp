// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Start-up of the real binary: exec to the title screen drawn in a pty, 50
// times, each beside a bare ncurses program that draws 80x25 once, started
// the same way in turn with it; --help and --version to their end;
// resident memory and shared libraries of a terminal game in the main menu
// (beside the bare program's) and after its first tone, with the machine's
// own audio, SDL's dummy driver and none.
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include <sys/resource.h>
#include <sys/wait.h>

#include <functional>

#include "terminal_bench.h"

namespace {

using namespace lj::bench;

constexpr int kRuns = 50;

void Print(const char* what, const std::vector<double>& ms) {
    std::printf("%s (%zu runs): min %.2f ms, median %.2f ms, max %.2f ms\n", what, ms.size(), Percentile(ms, 0.0),
                Percentile(ms, 0.5), Percentile(ms, 1.0));
}

struct Memory {
    long rssKb = 0;
    long peakKb = 0;
    int libraries = 0;
};
Memory MemoryOf(pid_t pid) { return {StatusKb(pid, "VmRSS"), StatusKb(pid, "VmHWM"), SharedLibraries(pid)}; }

// Starts the program at `path` on a pty and times it to `drawn`; notes its
// memory too when asked. False when it never drew.
bool TimedStart(const std::string& path, const lj::e2e::Spawn& spawn, const std::function<bool(const lj::e2e::Screen&)>& drawn,
                const char* quit, std::vector<double>& ms, Memory* memory) {
    const std::int64_t t0 = NowNs();
    Game program(path, spawn);
    if (!program.Until([&] { return drawn(program.screen); }, 10'000)) return false;
    ms.push_back(static_cast<double>(NowNs() - t0) / 1e6);
    if (memory != nullptr) {
        program.Idle(100);
        *memory = MemoryOf(program.pty.pid());
    }
    program.Write(quit);
    program.Exit();
    return true;
}

void PrintMemory(const std::string& what, const Memory& m, const Memory& floor) {
    const auto mb = [](long kb) { return static_cast<double>(kb) / 1024; };
    std::printf("%s: MB resident %s, peak %s; shared libraries %d (floor %d)\n", what.c_str(),
                AgainstFloor(mb(m.rssKb), mb(floor.rssKb), 0.1, "%.1f").c_str(),
                AgainstFloor(mb(m.peakKb), mb(floor.peakKb), 0.1, "%.1f").c_str(), m.libraries, floor.libraries);
}

// Runs the binary with `arg`, output to /dev/null; the time to its end
// and its exit status.
double TimeToEnd(const std::string& arg, int& status) {
    const std::int64_t t0 = NowNs();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string binary = Binary();
        execl(binary.c_str(), binary.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(child, &status, 0);
    return static_cast<double>(NowNs() - t0) / 1e6;
}

}  // namespace

int main() {
    const std::string menu = GoldenRows("main_menu_colour");
    std::vector<double> start;
    std::vector<double> floorStart;
    Memory memory;
    Memory floorMemory;
    for (int i = 0; i < kRuns; ++i) {
        Memory* last = i == kRuns - 1 ? &floorMemory : nullptr;
        if (!TimedStart(LJ_FLOOR_TERMINAL, FloorSpawn(false), FloorDrawn, "q", floorStart, last))
            return std::puts("the floor did not draw"), 1;
        const auto title = [&](const lj::e2e::Screen& screen) { return ScreenRows(screen) == menu; };
        if (!TimedStart(Binary(), {}, title, "9", start, i == kRuns - 1 ? &memory : nullptr))
            return std::puts("no title screen"), 1;
    }
    Print("start-up, exec to title screen drawn", start);
    Print("floor: a bare ncurses program, exec to 80x25 drawn", floorStart);
    std::printf("start-up, median against the floor's: %s\n",
                AgainstFloor(Percentile(start, 0.5), Percentile(floorStart, 0.5), 0.01, "%.2f ms").c_str());
    PrintMemory("terminal game in the main menu", memory, floorMemory);

    // Once a tone has sounded, SDL's audio is in, with every library Debian's
    // libSDL2 is linked with, and with the machine's own driver whatever
    // that driver brings in (PulseAudio's client, ALSA's plugins ...).
    for (const char* driver : {"", "dummy", "none-at-all"}) {
        lj::e2e::Spawn spawn;
        spawn.env = {*driver != '\0' ? std::string("SDL_AUDIODRIVER=") + driver : std::string("SDL_AUDIODRIVER")};
        Game game(spawn);
        if (!game.Until([&] { return ScreenRows(game.screen) == menu; }, 10'000)) return std::puts("no title screen"), 1;
        game.Write("x");  // not a choice: a click
        game.Idle(500);
        PrintMemory(std::string("after the first tone (") +
                        (*driver != '\0' ? std::string("SDL_AUDIODRIVER=") + driver : std::string("the default audio")) + ")",
                    MemoryOf(game.pty.pid()), floorMemory);
        game.Write("9");
        game.Exit();
    }

    for (const char* arg : {"--help", "--version"}) {
        std::vector<double> ms;
        int status = 0;
        for (int i = 0; i < kRuns; ++i) ms.push_back(TimeToEnd(arg, status));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s: not an option of this binary (exit status %d)\n", arg, WEXITSTATUS(status));
            continue;
        }
        Print(arg, ms);
    }
    return 0;
}
#else
int main() {
    std::puts("bench_startup needs libvterm (libvterm-dev)");
    return 0;
}
#endif
