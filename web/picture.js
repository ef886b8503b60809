// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The picture: its size and its painting. The size is the game's own
// scaling rule (render/scaling.h, through the wasm: the window's sizes and
// filters), in device pixels at any devicePixelRatio and zoom, at 4:3.
// The game's rows go into a 720x400 canvas of their own (#picture, the
// renderer's exact picture); the page's canvas (#screen), sized to the
// device pixels it covers, shows it: nearest neighbour at whole numbers,
// enlarged by the whole numbers above and filtered down otherwise,
// averaged by the rule's area filter below 720x400. It is drawn again only
// when the picture or the size changes. The picture fills the box of the
// canvas's parent (#stage), which the page's layout places.
import { allocate, call, events, heap32, heapF64, heapU8, release } from './game.js';

const kWidth = 720;
const kHeight = 400;
// A cell of the game's 80x25 screen in the picture.
const kCellW = 9;
const kCellH = 16;
const kNearest = 0;
const kSharp = 1;
// The page shows the picture as the monitors of the time did.
const kFourThirds = 1;

const canvas = document.getElementById('screen');
const shown = canvas.getContext('2d', { alpha: false });
const picture = document.getElementById('picture');
const source = picture.getContext('2d', { alpha: false, willReadFrequently: true });

// The whole-number enlargement, for sharp scaling.
const whole = document.createElement('canvas');
const enlarged = whole.getContext('2d', { alpha: false });
let filter = kNearest;
const area = canvas.parentElement;  // what the picture fills
let covered = '';                   // the canvas's size in device pixels, as last set
// In the wasm's memory: the rule's answers, and the area filter's
// picture and result.
let heap = null;

// The picture's size by the rule in an area of `cssW` x `cssH` CSS pixels
// of this screen, in device pixels.
function devicePictureSize(cssW, cssH, ratio) {
    call('lj_web_picture_size', cssW, cssH, ratio, kFourThirds, heap.answer);
    const answer = heap32();
    return { w: answer[heap.answer >> 2], h: answer[(heap.answer >> 2) + 1] };
}

// The room the picture's shape takes in an area of `cssW` x `cssH` CSS
// pixels ({w, h}, in fractions): what the page's layout plans with. The
// picture then takes its size in that room by the rule. Only once the
// game has started.
export function pictureRoom(cssW, cssH) {
    call('lj_web_picture_room', cssW, cssH, kFourThirds, heap.room);
    const answer = heapF64();
    return { w: answer[heap.room >> 3], h: answer[(heap.room >> 3) + 1] };
}

// The cell of the game's screen under a point of the viewport (CSS
// pixels, as a pointer event gives it): {row, column}, rows 1-25 and
// columns 1-80; null off the picture. The picture fills the canvas.
export function cellAt(x, y) {
    const box = canvas.getBoundingClientRect();
    const px = ((x - box.left) / box.width) * kWidth;
    const py = ((y - box.top) / box.height) * kHeight;
    if (!(px >= 0 && px < kWidth && py >= 0 && py < kHeight)) return null;
    return { row: Math.floor(py / kCellH) + 1, column: Math.floor(px / kCellW) + 1 };
}

// The rectangle [x0, x1) x [y0, y1) of the picture changed: the canvas
// pixels it reaches. Nothing before the game's first picture: the canvas
// is black already.
let drawn = false;
function paint(x0, y0, x1, y1) {
    const w = canvas.width;
    const h = canvas.height;
    if (!heap || !drawn || w === 0 || h === 0) return;
    if (filter === kNearest) {
        const kx = w / kWidth;
        const ky = h / kHeight;
        shown.imageSmoothingEnabled = false;
        shown.drawImage(picture, x0, y0, x1 - x0, y1 - y0, x0 * kx, y0 * ky, (x1 - x0) * kx, (y1 - y0) * ky);
    } else if (filter === kSharp) {
        const kx = whole.width / kWidth;
        const ky = whole.height / kHeight;
        enlarged.imageSmoothingEnabled = false;
        enlarged.drawImage(picture, x0, y0, x1 - x0, y1 - y0, x0 * kx, y0 * ky, (x1 - x0) * kx, (y1 - y0) * ky);
        // Linear filtering reaches a pixel further each way.
        const left = Math.max(0, Math.floor(x0 * w / kWidth) - 1);
        const right = Math.min(w, Math.ceil(x1 * w / kWidth) + 1);
        const top = Math.max(0, Math.floor(y0 * h / kHeight) - 1);
        const bottom = Math.min(h, Math.ceil(y1 * h / kHeight) + 1);
        shown.save();
        shown.beginPath();
        shown.rect(left, top, right - left, bottom - top);
        shown.clip();
        shown.imageSmoothingEnabled = true;
        shown.imageSmoothingQuality = 'low';
        shown.drawImage(whole, 0, 0, w, h);
        shown.restore();
    } else {
        if (heap.toBytes < w * h * 4) {
            release(heap.to);
            heap.toBytes = w * h * 4;
            heap.to = allocate(heap.toBytes);
        }
        heapU8().set(source.getImageData(0, 0, kWidth, kHeight).data, heap.from);
        if (call('lj_web_area_scaled', heap.from, w, h, heap.to)) {
            shown.putImageData(new ImageData(new Uint8ClampedArray(heapU8().buffer, heap.to, w * h * 4), w, h), 0, 0);
        }
    }
}

// 'shown' in a task after the one that draws the first picture: after a
// task that long the browser draws the frame that shows it first. A
// message, not a timer or an animation frame: the menu that follows
// wakes for nothing.
function announceShown() {
    const after = new MessageChannel();
    after.port1.onmessage = () => events.dispatchEvent(new Event('shown'));
    after.port2.postMessage(null);
}

// The game's rows from `y` on (an ImageData as wide as the picture), of
// which the `w` columns from `x` on changed.
export function draw(image, x, y, w) {
    source.putImageData(image, 0, y, x, 0, w, image.height);
    if (!drawn) announceShown();
    drawn = true;
    paint(x, y, x + w, y + image.height);
}

// The canvas covers `w` x `h` device pixels: it gets as many, and the
// way the rule reaches that size.
function cover(w, h) {
    if (covered === w + 'x' + h) return;
    covered = w + 'x' + h;
    canvas.width = w;
    canvas.height = h;
    call('lj_web_scaling', w, h, heap.answer);
    const answer = heap32().subarray(heap.answer >> 2, (heap.answer >> 2) + 3);
    filter = answer[0];
    whole.width = filter === kSharp ? answer[1] : 1;
    whole.height = filter === kSharp ? answer[2] : 1;
    paint(0, 0, kWidth, kHeight);
}

// The picture fitted to its area as it is now: the page's layout calls it
// once it has placed the area, so that the picture is drawn at its size
// from the first on.
export function fit() {
    if (!heap) return;
    const ratio = window.devicePixelRatio || 1;
    const box = area.getBoundingClientRect();
    const size = devicePictureSize(box.width, box.height, ratio);
    canvas.style.width = size.w / ratio + 'px';
    canvas.style.height = size.h / ratio + 'px';
    cover(size.w, size.h);
}
new ResizeObserver(fit).observe(area);
// A new devicePixelRatio (another monitor, the browser's zoom) without
// any change of size in CSS pixels.
function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
        fit();
        watchRatio();
    }, { once: true });
}
watchRatio();

// Fitted by the page's layout at the start (page_layout.js).
events.addEventListener('start', () => {
    heap = { answer: allocate(16), room: allocate(16), from: allocate(kWidth * kHeight * 4), to: 0, toBytes: 0 };
});
