// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The command line's messages in the user's language, as gettext finds it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): a translation where the program's
// catalogues have one, the English otherwise.
#pragma once

#include "console/messages.h"

namespace lj {

class LocaleMessages final : public Messages {
public:
    // Takes the language and the character set from the environment, and
    // the catalogues from the build tree beside the program, or else from
    // where the program is installed.
    LocaleMessages();
    const char* Text(const char* english) const override;
    const char* Plural(const char* english, const char* englishPlural, unsigned long n) const override;
};

}  // namespace lj
