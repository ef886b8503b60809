// Bytes the terminal backend sends for small changes: one number in a box
// (as a search-clock step changes the value box), and one blink of a cell.
#include <cstdio>

#ifdef LJ_HAVE_VTERM
#include "console/backends/terminal.h"
#include "terminal_bench.h"

namespace {

void Put(lj::ScreenImage& image, int row, int column, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i) image.at(row, column + static_cast<int>(i)) = lj::Cell{static_cast<std::uint8_t>(text[i]), attr};
}

}  // namespace

int main() {
    using namespace lj::bench;
    int control[2];
    if (pipe(control) != 0) return 1;
    // A full screen of text, then the value box's number changes 30 -> 29 on
    // each command; the last command adds a blinking cell.
    lj::e2e::Pty pty({}, [&] {
        setenv("TERM", "xterm-256color", 1);
        std::string error;
        auto backend = lj::OpenTerminal({}, error);
        if (!backend) return 1;
        lj::ScreenImage image;
        for (int r = 1; r <= lj::kRows; ++r) Put(image, r, 1, std::string(lj::kColumns, static_cast<char>('A' + r % 26)), 0x1F);
        Put(image, 23, 67, "30", 0x4E);
        backend->Present(image);
        for (int value = 29;; --value) {
            char c = 0;
            if (read(control[0], &c, 1) != 1 || c == 'q') return 0;
            if (c == 'b') {
                image.at(10, 40).attr = 0x9E;
                backend->Present(image);
                const lj::Units end = backend->Now() + 50 * lj::kUnitsPerTick;  // the game waits tick by tick
                while (backend->Now() < end) backend->WaitUntil(lj::StartOfTick(lj::TickOf(backend->Now()) + 1));
                continue;
            } else {
                Put(image, 23, 67, (value < 10 ? " " : "") + std::to_string(value), 0x4E);
            }
            backend->Present(image);
            backend->WaitUntil(backend->Now() + 1);
        }
    });
    lj::e2e::Screen screen(lj::kRows, lj::kColumns);
    std::size_t bursts = 0;
    const auto drain = [&](int ms) {
        std::size_t n = 0;
        const std::int64_t end = NowNs() + ms * 1'000'000LL;
        while (NowNs() < end) {
            const std::string out = pty.Read(10);
            n += out.size();
            bursts += out.empty() ? 0 : 1;
            screen.Feed(out);
        }
        return n;
    };
    const std::size_t first = drain(300);
    std::vector<double> steps;
    for (int i = 0; i < 10; ++i) {
        [[maybe_unused]] const ssize_t w = write(control[1], "n", 1);
        steps.push_back(static_cast<double>(drain(100)));
    }
    [[maybe_unused]] ssize_t w = write(control[1], "b", 1);
    drain(50);
    // The blink: the bytes of each phase change over 2 s.
    bursts = 0;
    const std::size_t blink = drain(2000);
    const std::size_t changes = bursts;
    w = write(control[1], "q", 1);
    pty.WaitExit(5000);
    std::printf("first full screen: %zu bytes; one value-box number (2 cells): median %.0f bytes, max %.0f bytes; "
                "a blinking cell: %zu phase changes in 2 s, %.1f bytes each\n",
                first, Percentile(steps, 0.5), Percentile(steps, 1.0), changes,
                changes ? static_cast<double>(blink) / static_cast<double>(changes) : 0.0);
    return 0;
}
#else
int main() {
    std::puts("bench_terminal_bytes needs libvterm (libvterm-dev)");
    return 0;
}
#endif
