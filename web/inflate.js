// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Raw DEFLATE undone in JavaScript, for a browser without
// DecompressionStream (web/game.js requires it only then).
export { inflateSync } from 'fflate';
