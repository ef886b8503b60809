// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The key sequences of the terminal in use, from its terminfo entry, for the
// key decoder (see key_decoder.h).
#pragma once

#include <vector>

#include "backends/realtime/key_decoder.h"

namespace lj::term {

// The key sequences of the terminfo entry set up last (newterm or
// setupterm must have run).
std::vector<realtime::KeyBinding> TerminfoKeys();

}  // namespace lj::term
