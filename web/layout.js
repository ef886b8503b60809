// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The picture on the page: as large as the area it is given allows, at 4:3,
// in device pixels at any devicePixelRatio and zoom, by the game's own
// scaling rule (render/scaling.h, through the wasm: the window's sizes and
// filters). The game's rows go into a 720x400 canvas of their own
// (lj.picture, the renderer's exact picture); the page's canvas, sized to
// the device pixels it covers, shows it: nearest neighbour at whole
// numbers, enlarged by the whole numbers above and filtered down otherwise,
// averaged by the rule's area filter below 720x400. It is drawn again only
// when the picture or the size changes.
(function () {
    'use strict';
    const lj = Module.lj;
    const kWidth = 720;
    const kHeight = 400;
    const kNearest = 0;
    const kSharp = 1;
    // The page shows the picture as the monitors of the time did.
    const kFourThirds = 1;

    const canvas = lj.canvas;
    const shown = canvas.getContext('2d', { alpha: false });
    const picture = document.createElement('canvas');
    picture.width = kWidth;
    picture.height = kHeight;
    const source = picture.getContext('2d', { alpha: false, willReadFrequently: true });
    lj.picture = picture;

    // The whole-number enlargement, for sharp scaling.
    const whole = document.createElement('canvas');
    const enlarged = whole.getContext('2d', { alpha: false });
    let filter = kNearest;
    let area = canvas.parentElement;  // what the picture fills
    let covered = '';                 // the canvas's size in device pixels, as last set
    // In the wasm's memory: the rule's answers, and the area filter's
    // picture and result.
    let heap = null;

    // Rows [y0, y1) of the picture changed: the canvas rows they reach.
    function paint(y0, y1) {
        const w = canvas.width;
        const h = canvas.height;
        if (!heap || w === 0 || h === 0) return;
        if (filter === kNearest) {
            const k = h / kHeight;
            shown.imageSmoothingEnabled = false;
            shown.drawImage(picture, 0, y0, kWidth, y1 - y0, 0, y0 * k, w, (y1 - y0) * k);
        } else if (filter === kSharp) {
            const k = whole.height / kHeight;
            enlarged.imageSmoothingEnabled = false;
            enlarged.drawImage(picture, 0, y0, kWidth, y1 - y0, 0, y0 * k, whole.width, (y1 - y0) * k);
            // Linear filtering reaches a row further each way.
            const top = Math.max(0, Math.floor(y0 * h / kHeight) - 1);
            const bottom = Math.min(h, Math.ceil(y1 * h / kHeight) + 1);
            shown.save();
            shown.beginPath();
            shown.rect(0, top, w, bottom - top);
            shown.clip();
            shown.imageSmoothingEnabled = true;
            shown.imageSmoothingQuality = 'low';
            shown.drawImage(whole, 0, 0, w, h);
            shown.restore();
        } else {
            if (heap.toBytes < w * h * 4) {
                Module._free(heap.to);
                heap.toBytes = w * h * 4;
                heap.to = Module._malloc(heap.toBytes);
            }
            HEAPU8.set(source.getImageData(0, 0, kWidth, kHeight).data, heap.from);
            if (Module._lj_web_area_scaled(heap.from, w, h, heap.to)) {
                shown.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, heap.to, w * h * 4), w, h), 0, 0);
            }
        }
    }

    lj.draw = (image, y) => {
        source.putImageData(image, 0, y);
        paint(y, y + image.height);
    };

    // The canvas covers `w` x `h` device pixels: it gets as many, and the
    // way the rule reaches that size.
    function cover(w, h) {
        if (covered === w + 'x' + h) return;
        covered = w + 'x' + h;
        canvas.width = w;
        canvas.height = h;
        Module._lj_web_scaling(w, h, heap.answer);
        const answer = HEAP32.subarray(heap.answer >> 2, (heap.answer >> 2) + 3);
        filter = answer[0];
        whole.width = filter === kSharp ? answer[1] : 1;
        whole.height = filter === kSharp ? answer[2] : 1;
        paint(0, kHeight);
    }

    function layout() {
        if (!heap) return;
        const ratio = window.devicePixelRatio || 1;
        const box = area.getBoundingClientRect();
        Module._lj_web_picture_size(box.width, box.height, ratio, kFourThirds, heap.answer);
        const w = HEAP32[heap.answer >> 2];
        const h = HEAP32[(heap.answer >> 2) + 1];
        canvas.style.width = w / ratio + 'px';
        canvas.style.height = h / ratio + 'px';
        cover(w, h);
    }
    const resized = new ResizeObserver(layout);
    resized.observe(area);
    // A new devicePixelRatio (another monitor, the browser's zoom) without
    // any change of size in CSS pixels.
    function watchRatio() {
        matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
            layout();
            watchRatio();
        }, { once: true });
    }
    watchRatio();

    // The picture fills `element`'s box, the canvas's parent unless told
    // otherwise: on-screen keys, say, can take part of the page.
    lj.layoutIn = (element) => {
        resized.unobserve(area);
        area = element;
        resized.observe(area);
    };

    const started = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = () => {
        if (started) started();
        heap = { answer: Module._malloc(16), from: Module._malloc(kWidth * kHeight * 4), to: 0, toBytes: 0 };
        layout();
    };
})();
