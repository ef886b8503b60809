// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The program's own messages (never the game's screens) in the reader's
// language. Each is written once, in English, where it is made; that text
// is its key in a catalogue of translations (po/<language>.po, as GNU
// gettext keeps them). The command line looks messages up through
// gettext, the page in the Dutch catalogue it carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Marks a message that is looked up later, where it is shown (gettext's
// name for it, which xgettext knows).
#define N_(english) english

namespace lj {

// The messages in one language.
class Messages {
public:
    virtual ~Messages() = default;
    // The message written `english`, in this language; `english` itself
    // where it has no translation.
    virtual const char* Text(const char* english) const = 0;
    // The form of a message that counts `n` of something.
    virtual const char* Plural(const char* english, const char* englishPlural, unsigned long n) const = 0;
};

// The messages as they are written.
const Messages& English();

// A catalogue as msgfmt compiles it (a .mo file), read from its bytes,
// which must outlive it. A catalogue it cannot read translates nothing.
// The plural rule is that of the languages shipped: one form for 1, the
// other for every other number.
class Catalogue final : public Messages {
public:
    explicit Catalogue(std::span<const std::uint8_t> mo);
    const char* Text(const char* english) const override;
    const char* Plural(const char* english, const char* englishPlural, unsigned long n) const override;
    std::size_t size() const { return entries_.size(); }

private:
    // The translation of `english` (its forms one after another, each ended
    // by a NUL), or empty.
    std::string_view Find(const char* english) const;
    // By the English text (for a plural, its singular), in strcmp order.
    std::vector<std::pair<std::string_view, std::string_view>> entries_;
};

// Dutch, from po/nl.po: what the page shows, whatever the browser's language.
const Messages& Dutch();

// `text` with each %s replaced by the next of `args`, and each %N$s by the
// N-th (from 1); %% is %. Anything else stands as it is, so that a
// translation with a mistake in it can do no harm.
std::string Format(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace lj
