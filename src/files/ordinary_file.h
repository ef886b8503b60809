// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Reading a whole file that the player or the system names (a word list, a
// font) without ever waiting on it: only an ordinary file is opened, so a
// pipe, a device or a directory is a fault to report, never a hang.
#pragma once

#include <cstddef>
#include <string>

namespace lj::files {

enum class Fault {
    None,
    Unreachable,  // stat or open failed (missing, no permission ...): errno in `error`
    Directory,
    NotOrdinary,  // a pipe, a device, a socket
    TooLarge,     // more than the bytes asked for
    Unreadable,   // read failed: errno in `error`
};

struct FileRead {
    std::string bytes;
    Fault fault = Fault::None;
    int error = 0;
};

// The bytes of the ordinary file at `path`, when it holds at most
// `maxBytes` of them.
FileRead ReadOrdinaryFile(const std::string& path, std::size_t maxBytes);

}  // namespace lj::files
