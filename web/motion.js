// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The system's wish for reduced motion: while it holds, the game shows
// blinking letters steadily, on a bright background, as ?geenknipperen
// does. It is followed while the page is open.
(function () {
    'use strict';
    const lj = Module.lj;
    const query = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
    lj.reducedMotion = !!query && query.matches;
    if (!query) return;
    query.addEventListener('change', (e) => {
        lj.reducedMotion = e.matches;
        if (lj.wake) lj.wake();  // the game draws the picture anew
    });
})();
