// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The real binary as a script runs it: standard input from /dev/null (or
// another file), standard output and error into pipes of their own.
#pragma once

#include <string>
#include <vector>

namespace lj::test {

struct Piped {
    int status = -1;  // the exit status; -1 when it did not exit in time
    std::string out;
    std::string err;
};

// The binary with `args`. In `env`, "NAME=value" sets and "NAME" alone
// removes, after the defaults: no display, and none of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG. With `stdoutPath` standard output goes to that
// file (/dev/full, say) instead of a pipe.
Piped RunPiped(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::string& stdoutPath = "");

}  // namespace lj::test
