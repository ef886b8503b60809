// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// libFuzzer target for the key decoder. Every input is decoded three ways
// (in one piece, byte by byte, in pieces with pauses between), then once
// more repeated to some 32 KiB. What must hold whatever the bytes:
// - no crash, no undefined behaviour (the sanitizers watch);
// - only valid keys come out, never more keys than bytes went in;
// - bytes without a control code (Esc included) give no control key, so
//   nothing printable turns into Enter, Esc or Ctrl+C;
// - after the pause nothing is pending;
// - the time is linear: the repeated input stays within the per-input
//   time limit the test run sets (a quadratic decoder takes minutes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "backends/realtime/key_decoder.h"

namespace {

#ifndef LJ_FUZZ_RUN_BYTES
#define LJ_FUZZ_RUN_BYTES 4096
#endif
constexpr std::size_t kRunBytes = LJ_FUZZ_RUN_BYTES;

using lj::realtime::KeyBinding;
using lj::realtime::KeyDecoder;

// A terminfo table as xterm's entry gives it, so that table prefixes and
// the built-in parser are both exercised.
std::vector<KeyBinding> XtermLikeTable() {
    return lj::realtime::DescribedKeys([](const char* name) -> const char* {
        const std::string_view n = name;
        if (n == "kcuu1") return "\x1bOA";
        if (n == "kcud1") return "\x1bOB";
        if (n == "kcuf1") return "\x1bOC";
        if (n == "kcub1") return "\x1bOD";
        if (n == "khome") return "\x1bOH";
        if (n == "kend") return "\x1bOF";
        if (n == "kf1") return "\x1bOP";
        if (n == "kf5") return "\x1b[15~";
        if (n == "kLFT5") return "\x1b[1;5D";
        if (n == "kcbt") return "\x1b[Z";
        if (n == "kent") return "\x1bOM";
        return nullptr;
    });
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckKeys(std::string_view input, const std::vector<std::string>& keys, std::size_t bytes) {
    bool printableOnly = true;
    for (const char c : input) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) printableOnly = false;
    }
    Check(keys.size() <= bytes);
    for (const std::string& k : keys) {
        Check(lj::realtime::IsValidKey(k));
        if (printableOnly && k.size() == 1) Check(static_cast<unsigned char>(k[0]) >= 0x20);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<KeyBinding> kTable = XtermLikeTable();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool withTable : {false, true}) {
        KeyDecoder::Options options;
        options.utf8 = !withTable;  // the single-byte path too
        for (int b = 0x80; b < 0x100; ++b) options.high[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(b);
        const std::vector<KeyBinding> none;
        std::vector<std::string> keys;

        KeyDecoder whole(withTable ? kTable : none, options);
        whole.Feed(input, keys);
        whole.Flush(keys);
        Check(!whole.Pending());
        CheckKeys(input, keys, size);

        keys.clear();
        KeyDecoder single(withTable ? kTable : none, options);
        for (const char c : input) single.Feed(std::string_view(&c, 1), keys);
        single.Flush(keys);
        Check(!single.Pending());
        CheckKeys(input, keys, size);

        // Pieces whose lengths come from the bytes themselves; a pause
        // (the Esc delay passing) after every piece that starts odd.
        keys.clear();
        KeyDecoder pieces(withTable ? kTable : none, options);
        for (std::size_t at = 0; at < size;) {
            const std::size_t length = std::min<std::size_t>(size - at, data[at] % 7 + 1);
            pieces.Feed(input.substr(at, length), keys);
            if (data[at] % 2 == 1) pieces.Flush(keys);
            at += length;
        }
        pieces.Flush(keys);
        Check(!pieces.Pending());
        CheckKeys(input, keys, size);
    }

    // The input over and over: a run of any pattern costs the same per byte.
    if (size > 0) {
        std::string run;
        while (run.size() < kRunBytes) run.append(input);
        std::vector<std::string> keys;
        KeyDecoder decoder(kTable, {});
        decoder.Feed(run, keys);
        decoder.Flush(keys);
        CheckKeys(run, keys, run.size());
    }
    return 0;
}
