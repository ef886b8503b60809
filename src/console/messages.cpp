// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The messages as written, a compiled catalogue read from its bytes, and
// the placing of values into a message.
#include "console/messages.h"

#include <algorithm>

namespace lj {
namespace {

class EnglishMessages final : public Messages {
public:
    const char* Text(const char* english) const override { return english; }
    const char* Plural(const char* english, const char* englishPlural, unsigned long n) const override {
        return n == 1 ? english : englishPlural;
    }
};

// The layout of a .mo file: a header of 32-bit words, then tables of
// (length, offset) pairs for the English texts and their translations,
// each string ended by a NUL that the length leaves out.
class MoReader {
public:
    explicit MoReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        constexpr std::uint32_t kMagic = 0x950412DE;
        swapped_ = Word(0, false) != kMagic;
        ok_ = bytes_.size() >= 28 && Word(0, swapped_) == kMagic && (Word(4, swapped_) >> 16) <= 1;
    }
    bool ok() const { return ok_; }
    std::uint32_t Count() const { return Word(8, swapped_); }
    std::uint32_t EnglishTable() const { return Word(12, swapped_); }
    std::uint32_t TranslationTable() const { return Word(16, swapped_); }

    // The string of entry `i` of the table at `table`; false when the
    // entry points outside the file or the string has no NUL after it.
    bool String(std::uint32_t table, std::uint32_t i, std::string_view& out) const {
        const std::uint64_t at = std::uint64_t{table} + 8 * std::uint64_t{i};
        if (at + 8 > bytes_.size()) return false;
        const std::uint64_t length = Word(static_cast<std::size_t>(at), swapped_);
        const std::uint64_t offset = Word(static_cast<std::size_t>(at + 4), swapped_);
        if (offset + length >= bytes_.size() || bytes_[static_cast<std::size_t>(offset + length)] != 0) return false;
        out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset), static_cast<std::size_t>(length));
        return true;
    }

private:
    std::uint32_t Word(std::size_t at, bool swapped) const {
        if (at + 4 > bytes_.size()) return 0;
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t b = bytes_[at + static_cast<std::size_t>(swapped ? 3 - k : k)];
            w |= b << (8 * k);
        }
        return w;
    }

    std::span<const std::uint8_t> bytes_;
    bool swapped_ = false;
    bool ok_ = false;
};

}  // namespace

const Messages& English() {
    static const EnglishMessages english;
    return english;
}

Catalogue::Catalogue(std::span<const std::uint8_t> mo) {
    const MoReader reader(mo);
    if (!reader.ok() || reader.Count() > mo.size() / 16) return;
    for (std::uint32_t i = 0; i < reader.Count(); ++i) {
        std::string_view english;
        std::string_view translation;
        if (!reader.String(reader.EnglishTable(), i, english) || !reader.String(reader.TranslationTable(), i, translation)) {
            entries_.clear();
            return;
        }
        // The header (the empty text) and texts with a context are not
        // looked up; a plural is found by its singular.
        if (english.empty() || english.find('\x04') != std::string_view::npos) continue;
        entries_.emplace_back(english.substr(0, english.find('\0')), translation);
    }
    std::sort(entries_.begin(), entries_.end());
}

std::string_view Catalogue::Find(const char* english) const {
    const std::string_view key(english);
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const auto& entry, std::string_view k) { return entry.first < k; });
    return it != entries_.end() && it->first == key ? it->second : std::string_view{};
}

const char* Catalogue::Text(const char* english) const {
    const std::string_view found = Find(english);
    return found.empty() ? english : found.data();
}

const char* Catalogue::Plural(const char* english, const char* englishPlural, unsigned long n) const {
    std::string_view forms = Find(english);
    // Form 0 for one, form 1 for the rest (after the first form's NUL).
    if (n != 1) {
        const std::size_t end = forms.find('\0');
        forms = end == std::string_view::npos ? std::string_view{} : forms.substr(end + 1);
    }
    if (forms.empty() || forms.front() == '\0') return English().Plural(english, englishPlural, n);
    return forms.data();
}

std::string Format(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        std::size_t j = i + 1;
        std::size_t position = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && position < 100)
            position = position * 10 + static_cast<std::size_t>(text[j++] - '0');
        const bool numbered = position > 0 && j + 1 < text.size() && text[j] == '$' && text[j + 1] == 's';
        if (text[i + 1] == '%') {
            out += '%';
            i += 1;
        } else if (text[i + 1] == 's') {
            if (next < args.size()) out += args.begin()[next];
            ++next;
            i += 1;
        } else if (numbered) {
            if (position <= args.size()) out += args.begin()[position - 1];
            i = j + 1;
        } else {
            out += '%';
        }
    }
    return out;
}

}  // namespace lj
