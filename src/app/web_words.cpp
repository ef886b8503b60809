// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's word lists. The page reads a file, a paste or a link; what the
// words are, which limits hold and what is wrong with a line is the word
// file parser's, exactly as in the terminal, told in Dutch as the page is.
#include "app/web_words.h"

#include <emscripten.h>

#include <string>
#include <string_view>
#include <utility>

#include "console/messages.h"
#include "console/safe_text.h"
#include "game/word_file.h"

// ---------------------------------------------------------------- the page's side
// clang-format off

// The list the page has chosen (Module.lj.words), as text: one word a line,
// or nothing for the built-in words.
EM_JS(int, lj_page_words_length, (), { return lengthBytesUTF8(Module.lj.words || ""); });
EM_JS(void, lj_page_words, (char* out, int cap), { stringToUTF8(Module.lj.words || "", out, cap); });

// The answer to lj_web_check_words, for the page to take straight after.
EM_JS(void, lj_page_words_checked, (const char* name, int count, const char* words, const char* report), {
    Module.lj.checked = { name: UTF8ToString(name), count, words: UTF8ToString(words), report: UTF8ToString(report) };
});
// clang-format on

// Checks the `size` bytes at `bytes`, a list called `name`, as the terminal
// checks a word file. The page gets the name as the messages show it, the
// number of words with the words one a line (none when the list cannot be
// played) and the messages, each bad line as the terminal tells it.
extern "C" EMSCRIPTEN_KEEPALIVE void lj_web_check_words(const char* name, const char* bytes, int size) {
    const lj::WordFile file = lj::ParseWordFile(name, std::string_view(bytes, static_cast<std::size_t>(size)), lj::Dutch());
    const std::string report = lj::WordFileReport(name, file, lj::Dutch(), lj::ReportFor::Page);
    std::string words;
    if (report.empty()) {
        for (const std::string& word : file.words) words += word + "\n";
    }
    lj_page_words_checked(lj::ShownName(name).c_str(), report.empty() ? static_cast<int>(file.words.size()) : 0, words.c_str(),
                          report.c_str());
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
