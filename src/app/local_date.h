// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Today's date on the calendar of the place the program runs (the TZ of
// the terminal, the browser's time zone on the page): the date of the game
// of the day.
#pragma once

#include <ctime>

#include "game/daily.h"

namespace lj {

inline CalendarDate LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {1970, 1, 1};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace lj
