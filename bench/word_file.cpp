// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reading a word list of the player's own: 10000 and 100000 distinct words
// (and the same lists with every word twice), each beside a floor measured
// in the same run - the bytes cut into lines and each line copied into a
// vector of strings, the least any reader of the file does. Linear time
// means the ratio to the floor stays the same from 10000 to 100000 words.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/word_file.h"

namespace {

double Ms(const std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The best of `runs` timings of `f`.
template <typename F>
double Best(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, Ms(std::chrono::steady_clock::now() - t0));
    }
    return best;
}

// `count` distinct words of 9 letters, one a line, `times` over (an IJ
// would be read as the one letter Y).
std::string Words(std::size_t count, int times) {
    std::string one;
    for (std::size_t i = 0, made = 0; made < count; ++i) {
        std::string word = "WOORD";
        for (std::size_t x = i; word.size() < 9; x /= 26) word += static_cast<char>('A' + x % 26);
        if (word.find("IJ") != std::string::npos) continue;
        one += word + "\n";
        ++made;
    }
    std::string all;
    for (int t = 0; t < times; ++t) all += one;
    return all;
}

std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        lines.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

}  // namespace

int main() {
    struct Row {
        std::size_t words;
        int times;
        double parse = 0;
        double floor = 0;
    };
    std::vector<Row> rows{{10'000, 1}, {100'000, 1}, {10'000, 2}, {50'000, 2}};
    for (Row& r : rows) {
        const std::string bytes = Words(r.words, r.times);
        std::size_t kept = 0;
        r.parse = Best(7, [&] { kept = lj::ParseWordFile("bench.txt", bytes).words.size(); });
        r.floor = Best(7, [&] { kept += Lines(bytes).size() * 0; });
        if (kept != r.words) {
            std::printf("word_file: %zu words kept of %zu\n", kept, r.words);
            return 1;
        }
        std::printf("word list of %zu lines (%zu words%s): %.2f ms (floor %.2f ms, ratio %.2f)\n",
                    r.words * static_cast<std::size_t>(r.times), r.words, r.times > 1 ? ", each twice" : "", r.parse, r.floor,
                    r.parse / r.floor);
    }
    std::printf("10x the words: %.1fx the time (floor %.1fx)\n", rows[1].parse / rows[0].parse, rows[1].floor / rows[0].floor);
    return 0;
}
