// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's address parameters.
#include "backends/web/web_options.h"

#include <optional>
#include <string>

#include "console/safe_text.h"
#include "sound/volume.h"

namespace lj::web {
namespace {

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
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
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

bool Switch(std::string_view name, const std::string& value, bool& target, std::string& error) {
    if (value.empty() || value == "1") {
        target = true;
        return true;
    }
    if (value == "0") {
        target = false;
        return true;
    }
    error = "De instelling " + std::string(name) + " in het adres kan alleen leeg, 1 of 0 zijn, niet '" + Shown(value) + "'.";
    return false;
}

}  // namespace

bool ParsePageOptions(std::string_view query, PageOptions& options, std::string& error) {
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
            if (!Switch(name, value, options.mute, error)) return false;
        } else if (name == "mono") {
            if (!Switch(name, value, options.monochrome, error)) return false;
        } else if (name == "geenknipperen") {
            if (!Switch(name, value, options.steady, error)) return false;
        } else if (name == "gamepads") {
            if (!Switch(name, value, options.gamepads, error)) return false;
        } else if (name == "volume") {
            const std::optional<int> volume = ParseVolume(value);
            if (!volume) {
                error = "De instelling volume in het adres moet een getal van 0 tot 100 zijn, niet '" + Shown(value) + "'.";
                return false;
            }
            options.volume = *volume;
        } else {
            error = "De instelling '" + Shown(name) +
                    "' in het adres bestaat niet: er zijn alleen mute, mono, volume, geenknipperen en gamepads.";
            return false;
        }
    }
    return true;
}

std::string PageOptionsQuery(const PageOptions& options) {
    const auto on = [](bool b) { return b ? "1" : "0"; };
    return std::string("mute=") + on(options.mute) + "&volume=" + std::to_string(options.volume) +
           "&mono=" + on(options.monochrome) + "&geenknipperen=" + on(options.steady) + "&gamepads=" + on(options.gamepads);
}

}  // namespace lj::web
