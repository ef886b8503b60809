// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// What hostile input and huge terminals cost: the key decoder's time and
// stack for Esc runs and random bytes, the game's memory in huge
// terminals, and how soon it answers a key after a flood.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "backends/realtime/key_decoder.h"

#ifdef LJ_HAVE_VTERM
#include "terminal_bench.h"
#endif

namespace {

using lj::realtime::KeyDecoder;

double Seconds(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

std::int64_t MonoNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Decodes on a thread of its own whose stack is painted first, to see how
// deep the decoder reaches.
struct StackRun {
    std::string bytes;
    bool byteByByte = false;
    std::size_t keys = 0;
    std::int64_t ns = 0;
};

void* Decode(void* arg) {
    auto& run = *static_cast<StackRun*>(arg);
    KeyDecoder decoder;
    std::vector<std::string> out;
    const std::int64_t start = MonoNs();
    if (run.byteByByte) {
        for (const char c : run.bytes) decoder.Feed(std::string_view(&c, 1), out);
    } else {
        decoder.Feed(run.bytes, out);
    }
    decoder.Flush(out);
    run.ns = MonoNs() - start;
    run.keys = out.size();
    return nullptr;
}

void DecoderFigures(const char* name, const std::string& bytes, bool byteByByte) {
    constexpr std::size_t kStack = 8 << 20;
    std::vector<unsigned char> stack(kStack, 0xA5);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, stack.data(), stack.size());
    StackRun run{bytes, byteByByte};
    pthread_t thread;
    pthread_create(&thread, &attr, Decode, &run);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    std::size_t untouched = 0;
    while (untouched < stack.size() && stack[untouched] == 0xA5) ++untouched;
    std::printf("decoder: %-34s %8zu bytes%s: %7.2f ms, %zu keys, stack %zu KiB\n", name, bytes.size(),
                byteByByte ? " one at a time" : "              ", 1000 * Seconds(run.ns), run.keys,
                (stack.size() - untouched + 1023) / 1024);
}

#ifdef LJ_HAVE_VTERM
long PeakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

int StartGame(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(STDIN_FILENO, TIOCSWINSZ, &ws);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const char* name : {"NO_COLOR", "ESCDELAY", "COLUMNS", "LINES"}) unsetenv(name);
    execl(LJ_BINARY, LJ_BINARY, "--mute", static_cast<char*>(nullptr));
    return 127;
}

void SizeFigures(int rows, int columns) {
    lj::e2e::Spawn spawn;
    spawn.rows = std::min(rows, 160);
    spawn.columns = std::min(columns, 400);
    lj::e2e::Session s(spawn, [&] { return StartGame(rows, columns); });
    const bool shown = s.UntilText("Kies een mogelijkheid");
    const long kb = PeakKb(s.pty.pid());
    s.Write("\x03");
    const int status = s.Exit();
    std::printf("terminal %5dx%-5d: menu %s, peak RSS %6.1f MiB, exit status %d\n", columns, rows, shown ? "shown" : "MISSING",
                static_cast<double>(kb) / 1024, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
}

// Types 2 on the main menu and ends the game once the instructions show:
// how long the key took to be answered.
std::string NextKeyAnswered(lj::e2e::Session& s) {
    const std::int64_t typed = MonoNs();
    s.Write("2");
    const bool answered = s.UntilText("INSTRUKTIES LETTERJAGT", 30'000);
    const std::int64_t done = MonoNs();
    s.Write("\x03");
    s.Exit();
    char text[64];
    std::snprintf(text, sizeof text, "%safter %6.1f ms", answered ? "" : "NEVER ", 1000 * Seconds(done - typed));
    return text;
}

// From the key after a paste to the screen's answer.
void FloodFigures(const char* name, const std::string& paste) {
    lj::e2e::Session s(LJ_BINARY, {});
    if (!s.UntilText("Kies een mogelijkheid")) return;
    const std::int64_t start = MonoNs();
    for (std::size_t at = 0; at < paste.size(); at += 1024) {
        s.Write(std::string_view(paste).substr(at, 1024));
        s.Poll();
    }
    const std::int64_t pasted = MonoNs();
    // The player's pause: past the Esc delay after the game has read all.
    const int tty = open(ptsname(s.pty.master()), O_RDWR | O_NOCTTY | O_CLOEXEC);
    for (int waiting = 1; tty >= 0 && waiting > 0;) {
        if (ioctl(tty, FIONREAD, &waiting) != 0) break;
        if (waiting > 0) s.Idle(5);
    }
    if (tty >= 0) close(tty);
    s.Idle(50);
    const std::string answer = NextKeyAnswered(s);
    std::printf("flood: %-30s pasted in %6.1f ms; the next key answered %s\n", name, 1000 * Seconds(pasted - start),
                answer.c_str());
}

// A key held for 3 s, repeating 30 times a second: the type-ahead stays full
// while the clicks queue up; then the key after it.
void HeldKeyFigures() {
    lj::e2e::Session s(LJ_BINARY, {});
    if (!s.UntilText("Kies een mogelijkheid")) return;
    for (int i = 0; i < 90; ++i) {
        s.Write("x");
        s.Idle(33);
    }
    // A key typed while all 16 places are taken is lost, as on the PC; a
    // place is free again within 2 ticks.
    s.Idle(120);
    const std::string answer = NextKeyAnswered(s);
    std::printf("flood: %-30s                     the next key answered %s\n", "x held for 3 s, 30/s, 2 after 120 ms",
                answer.c_str());
}

// Esc held in the instructions, repeating every 20 ms (faster than the Esc
// delay): how soon the first press leaves them.
void HeldEscFigures() {
    lj::e2e::Session s(LJ_BINARY, {});
    if (!s.UntilText("Kies een mogelijkheid")) return;
    s.Write("2");
    if (!s.UntilText("INSTRUKTIES LETTERJAGT")) return;
    const std::int64_t start = MonoNs();
    std::int64_t left = 0;
    for (int i = 0; i < 50 && left == 0; ++i) {
        s.Write("\x1b");
        s.Until([&] { return !s.screen.Contains("INSTRUKTIES LETTERJAGT"); }, 20);
        if (!s.screen.Contains("INSTRUKTIES LETTERJAGT")) left = MonoNs();
    }
    s.Write("\x03");
    s.Exit();
    std::printf("held Esc, one every 20 ms: the instructions left %s after %6.1f ms\n", left ? "" : "NOT",
                1000 * Seconds((left ? left : MonoNs()) - start));
}

// SIGTERM while a flood of Esc is being read.
void SignalInFloodFigures() {
    lj::e2e::Session s(LJ_BINARY, {});
    if (!s.UntilText("Kies een mogelijkheid")) return;
    const std::string escs(1024, '\x1b');
    for (int i = 0; i < 40; ++i) {
        s.Write(escs);
        s.Poll();
    }
    const std::int64_t sent = MonoNs();
    kill(s.pty.pid(), SIGTERM);
    const int status = s.Exit(30'000);
    std::printf("signal: SIGTERM in a flood of Esc: status %d after %6.1f ms\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                1000 * Seconds(MonoNs() - sent));
}
#endif

}  // namespace

int main() {
    const std::string escs(40'000, '\x1b');
    DecoderFigures("40000 Esc", escs, false);
    DecoderFigures("40000 Esc", escs, true);
    DecoderFigures("400000 Esc", std::string(400'000, '\x1b'), false);
    std::mt19937 rng(7);
    std::string random(1 << 20, '\0');
    for (char& c : random) c = static_cast<char>(rng() % 256);
    DecoderFigures("1 MiB random bytes", random, false);
    std::string sequences;
    while (sequences.size() < (1 << 20)) sequences += "\x1b[1;5D\x1b[M 9!\x1b]0;t\x07\x1b\x1b[A\xc3\xa9x";
    DecoderFigures("1 MiB of sequences and reports", sequences, false);
    DecoderFigures("1 MiB CSI parameters", "\x1b[" + std::string(1 << 20, ';'), false);
#ifdef LJ_HAVE_VTERM
    for (const auto& [rows, columns] :
         {std::pair{25, 80}, std::pair{160, 400}, std::pair{2000, 2000}, std::pair{32768, 32768}, std::pair{65535, 65535}}) {
        SizeFigures(rows, columns);
    }
    FloodFigures("300 rejected keys", std::string(300, 'x'));
    FloodFigures("30000 rejected keys", std::string(30'000, 'x'));
    FloodFigures("40000 Esc", escs);
    FloodFigures("X10 mouse report with a 9", "\x1b[M 9!");
    HeldKeyFigures();
    SignalInFloodFigures();
    HeldEscFigures();
#endif
    return 0;
}
