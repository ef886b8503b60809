// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The picture's size on the page: 720x400 shown as 4:3, at a whole number
// of device pixels per picture row where that fills most of the window
// (every row then as thick as the next), else as large as the window allows.
(function () {
    'use strict';
    const canvas = Module.lj.canvas;
    function layout() {
        const ratio = window.devicePixelRatio || 1;
        const width = document.documentElement.clientWidth;
        const height = document.documentElement.clientHeight;
        const fit = Math.min(height, width * 3 / 4);  // CSS pixels
        const whole = Math.floor(fit * ratio / 400) * 400 / ratio;
        const h = whole >= fit * 0.75 ? whole : fit;
        canvas.style.height = h + 'px';
        canvas.style.width = Math.round(h * 4 / 3 * ratio) / ratio + 'px';
    }
    window.addEventListener('resize', layout);
    layout();
})();
