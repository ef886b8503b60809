// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The screens a scripted game waits for, each told by a text only it
// shows: for the tests, and for the tool that plays a game for the
// screenshots. Only the headless backend: no test framework.
#pragma once

#include "backends/headless/headless.h"

namespace lj::test {

inline const HeadlessBackend::ScreenTest kMainMenu = HeadlessBackend::RowContains(20, "Kies een mogelijkheid");
inline const HeadlessBackend::ScreenTest kCountMenu = HeadlessBackend::RowContains(20, "Kies het aantal spelers");
inline const HeadlessBackend::ScreenTest kLevelMenu = HeadlessBackend::RowContains(20, "Kies het spelniveau");
// The legend under the field: the players search.
inline const HeadlessBackend::ScreenTest kSearching = HeadlessBackend::RowContains(18, "DRUK OP DE VOLGENDE TOETS");
inline const HeadlessBackend::ScreenTest kAnswerBox = HeadlessBackend::RowContains(21, "Woord:");
inline const HeadlessBackend::ScreenTest kResults = HeadlessBackend::RowContains(21, "Druk op een toets");
inline const HeadlessBackend::ScreenTest kAbortPrompt = HeadlessBackend::RowContains(13, "Spel afbreken? (J/N)");

}  // namespace lj::test
