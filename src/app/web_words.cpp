// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's word lists. The page reads a file, a paste or a link; what the
// words are, which limits hold and what is wrong with a line is the word
// file parser's, exactly as in the terminal, told in Dutch as the page is.
#include "app/web_words.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "console/messages.h"
#include "console/safe_text.h"
#include "game/word_file.h"

// ---------------------------------------------------------------- the page's side
// clang-format off

// The list the page has chosen (web/word_lists.js), as text: one word a
// line, or nothing for the built-in words.
EM_JS(int, lj_page_words_length, (), { return lengthBytesUTF8(Module.page.words()); });
EM_JS(void, lj_page_words, (char* out, int cap), { stringToUTF8(Module.page.words(), out, cap); });
// clang-format on

// Checks the `size` bytes at `bytes`, a list called `name`, as the terminal
// checks a word file. The answer is one block, which the page frees: four
// 32-bit numbers, then three texts, each ending in a zero byte. The
// numbers are the count of words (0 when the list cannot be played) and
// where in the block the texts begin: the name as messages show it, the
// words one a line (none when the list cannot be played) and the messages
// in Dutch, each bad line as the terminal tells it.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t* lj_web_check_words(const char* name, const char* bytes, int size) {
    const lj::WordFile file = lj::ParseWordFile(name, std::string_view(bytes, static_cast<std::size_t>(size)), lj::Dutch());
    const std::string report = lj::WordFileReport(name, file, lj::Dutch(), lj::ReportFor::Page);
    std::string words;
    if (report.empty()) {
        for (const std::string& word : file.words) words += word + "\n";
    }
    const std::array<std::string, 3> texts{lj::ShownName(name), words, report};
    constexpr std::size_t kNumbers = 4;
    std::size_t total = kNumbers * sizeof(std::uint32_t);
    for (const std::string& t : texts) total += t.size() + 1;
    auto* block = static_cast<std::uint32_t*>(std::malloc(total));
    if (block == nullptr) std::abort();  // no memory: nothing can go on
    block[0] = report.empty() ? static_cast<std::uint32_t>(file.words.size()) : 0;
    auto* bytesOut = reinterpret_cast<char*>(block);
    std::size_t at = kNumbers * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        block[i + 1] = static_cast<std::uint32_t>(at);
        std::memcpy(bytesOut + at, texts[i].c_str(), texts[i].size() + 1);
        at += texts[i].size() + 1;
    }
    return block;
}

// The largest list in bytes. The page hands over at most one byte more
// (of a larger file, say), which the parser refuses with its own message.
extern "C" EMSCRIPTEN_KEEPALIVE int lj_web_words_max_bytes() { return static_cast<int>(lj::kWordFileMaxBytes); }

namespace lj {

std::vector<std::string> PageWordList() {
    std::string text(static_cast<std::size_t>(lj_page_words_length()) + 1, '\0');
    lj_page_words(text.data(), static_cast<int>(text.size()));
    text.pop_back();
    WordFile file = ParseWordFile("page", text);
    if (!WordFileReport("page", file).empty()) return {};
    return std::move(file.words);
}

}  // namespace lj
