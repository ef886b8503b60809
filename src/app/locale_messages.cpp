// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// GNU gettext for the command line's messages.
#include "app/locale_messages.h"

#include <libintl.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <string>
#include <system_error>

namespace lj {
namespace {

constexpr const char* kDomain = "letterjagt";

// The catalogues beside the program (the build tree makes them there), or
// where they are installed, seen from the installed program: a staged or
// moved tree finds its own. A place configured as an absolute one is just
// that. Empty when the program's place is unknown: gettext's own then.
std::string CatalogueDirectory() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    const std::filesystem::path program = std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path();
    std::error_code error;
    if (std::filesystem::is_directory(program / "locale", error)) return (program / "locale").string();
    return (program / LJ_LOCALE_DIR).lexically_normal().string();
}

}  // namespace

LocaleMessages::LocaleMessages() {
    // The language of the messages, and the character set to write them in.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    if (const std::string directory = CatalogueDirectory(); !directory.empty()) bindtextdomain(kDomain, directory.c_str());
}

const char* LocaleMessages::Text(const char* english) const { return dgettext(kDomain, english); }

const char* LocaleMessages::Plural(const char* english, const char* englishPlural, unsigned long n) const {
    return dngettext(kDomain, english, englishPlural, n);
}

}  // namespace lj
