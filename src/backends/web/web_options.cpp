// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's address parameters.
#include "backends/web/web_options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/safe_text.h"
#include "sound/volume.h"

namespace lj::web {
namespace {

// Takes both cases of letter. The -1 stands apart from the valid digit 0, so callers test for >=
// 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as forms do it ('+' is a space); a broken escape is
// kept as it stands.
std::string Decoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Looks at the raw character, so an escaped plus, "%2B", still comes out as '+' and not as
        // a space.
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. The two digits are then skipped, so nothing is
            // decoded twice: "%2541" becomes "%41".
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A value shown in a message: safely, and not too long, so that nobody's
// address can put anything else on the page.
std::string Shown(std::string_view value) { return ShownSafely(value, 20); }

// The notices of one address: the first few as they are, the rest only
// counted, however long the address.
class Notices {
public:
    void Add(std::string notice) {
        if (notices_.size() < kMost) {
            notices_.push_back(std::move(notice));
        } else {
            ++more_;
        }
    }
    std::vector<std::string> Take() && {
        if (more_ > 0)
            notices_.push_back("En nog " + std::to_string(more_) + (more_ == 1 ? " instelling" : " instellingen") +
                               " in het adres die de pagina niet gebruikt.");
        return std::move(notices_);
    }

private:
    static constexpr std::size_t kMost = 3;
    std::vector<std::string> notices_;
    std::size_t more_ = 0;
};

// An on/off setting: empty or 1 is on, 0 is off; none for anything else,
// with a notice.
std::optional<bool> Switch(std::string_view name, const std::string& value, Notices& notices) {
    if (value.empty() || value == "1") return true;
    if (value == "0") return false;
    notices.Add("De instelling " + std::string(name) + " in het adres kan alleen leeg, 1 of 0 zijn, niet '" + Shown(value) +
                "'.");
    return std::nullopt;
}

void SetSwitch(std::string_view name, const std::string& value, bool& target, Notices& notices) {
    if (const std::optional<bool> on = Switch(name, value, notices)) target = *on;
}

// A parameter that apps and mail add to the links they pass on, to count
// clicks.
bool IsTrackingParameter(std::string_view name) {
    static constexpr std::array<std::string_view, 27> kNames = {
        "fbclid", "gclid", "gclsrc", "dclid",  "gbraid", "wbraid",      "msclkid",    "mc_cid",    "mc_eid",
        "igshid", "igsh",  "_ga",    "_gl",    "yclid",  "twclid",      "ttclid",     "li_fat_id", "mkt_tok",
        "_hsenc", "_hsmi", "__hssc", "__hstc", "__hsfp", "oly_anon_id", "oly_enc_id", "vero_id",   "wickedid",
    };
    return name.starts_with("utm_") || std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

}  // namespace

std::vector<std::string> ParsePageOptions(std::string_view query, PageOptions& options) {
    Notices notices;
    if (!query.empty() && query[0] == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;  // "?a&&b", or a '&' at the end
        const std::size_t eq = pair.find('=');
        const std::string name = Decoded(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string{} : Decoded(pair.substr(eq + 1));
        if (name == "mute") {
            SetSwitch(name, value, options.mute, notices);
        } else if (name == "mono") {
            SetSwitch(name, value, options.monochrome, notices);
        } else if (name == "geenknipperen") {
            SetSwitch(name, value, options.steady, notices);
        } else if (name == "gamepads") {
            SetSwitch(name, value, options.gamepads, notices);
        } else if (name == "volume") {
            if (const std::optional<int> volume = ParseVolume(value)) {
                options.volume = *volume;
            } else {
                notices.Add("De instelling volume in het adres moet een getal van 0 tot 100 zijn, niet '" + Shown(value) + "'.");
            }
        } else if (name == "dag") {
            const std::optional<bool> on = Switch(name, value, notices);
            if (on == true) {
                options.game = {.kind = GameChoice::Kind::Day};
            } else if (on == false && options.game.kind == GameChoice::Kind::Day) {
                options.game = {};
            }
        } else if (name == "zaad") {
            if (const std::optional<std::uint64_t> number = ParseGameNumber(value)) {
                options.game = {.kind = GameChoice::Kind::Numbered, .number = *number};
            } else {
                notices.Add("De instelling zaad in het adres moet een getal van 0 tot " + std::to_string(kMaxGameNumber) +
                            " zijn, niet '" + Shown(value) + "'.");
            }
        } else if (!IsTrackingParameter(name)) {
            notices.Add("De instelling '" + Shown(name) +
                        "' in het adres bestaat niet: er zijn alleen mute, mono, volume, geenknipperen, gamepads, dag en zaad.");
        }
    }
    return std::move(notices).Take();
}

std::string PageOptionsQuery(const PageOptions& options) {
    const auto on = [](bool b) { return b ? "1" : "0"; };
    return std::string("mute=") + on(options.mute) + "&volume=" + std::to_string(options.volume) +
           "&mono=" + on(options.monochrome) + "&geenknipperen=" + on(options.steady) + "&gamepads=" + on(options.gamepads) +
           "&dag=" + on(options.game.kind == GameChoice::Kind::Day);
}

}  // namespace lj::web
