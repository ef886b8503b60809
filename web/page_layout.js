// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's layout on the page: measures the screen, the page's buttons
// at the top right (the settings' and the word lists') and the share
// button, asks the rule (layout.js) and places the picture's area, the
// keys' toggle, the share button and the blocks of keys, and the labels'
// sizes. It runs from the game's start on, when the screen or a button
// changes size (the share button shows or hides), and when the keys are
// shown or hidden (arrange).
import { events, hasStarted } from './game.js';
import { planLayout } from './layout.js';
import { fit, pictureRoom } from './picture.js';

const $ = (id) => document.getElementById(id);
const stage = $('stage');
const toggle = $('touch-toggle');
const keys = $('touch-keys');
const board = $('touch-board');
const players = $('touch-players');
const words = $('words');
const buttons = $('page-buttons');
const share = $('share');
const shareButton = $('share-button');

// The sizes the style gives the page's buttons and the keys (:root).
function styleSizes() {
    const style = getComputedStyle(document.documentElement);
    const px = (name) => parseFloat(style.getPropertyValue(name));
    return { edge: px('--edge'), button: px('--button'), keyGap: px('--key-gap') };
}

// The page's buttons at the top right with their names written out and
// shortened, side by side, and shortened one under the other; null while
// they are not shown.
function buttonSizes() {
    if (buttons.getClientRects().length === 0) return null;
    const measure = (short, column = false) => {
        words.classList.toggle('words-compact', short);
        words.classList.toggle('words-column', column);
        const box = buttons.getBoundingClientRect();
        return { w: box.width, h: box.height };
    };
    return { long: measure(false), short: measure(true), column: measure(true, true) };
}

const place = (el, r) => {
    el.style.left = r.x + 'px';
    el.style.top = r.y + 'px';
    el.style.width = r.w + 'px';
    el.style.height = r.h + 'px';
};

// The box of `el` ({w, h}), null while it is not shown.
const shownBox = (el) => {
    if (el.getClientRects().length === 0) return null;
    const box = el.getBoundingClientRect();
    return { w: box.width, h: box.height };
};
const sizesText = (...boxes) => boxes.map((b) => (b ? `${b.w}x${b.h}` : '-')).join(' ');
// What the last arrangement was made for: the page's size, the page's
// buttons' as it left them and the share button's.
let arrangedFor = '';
const sizesNow = () => sizesText(shownBox(document.documentElement), shownBox(buttons), shownBox(shareButton));

export function arrange() {
    if (!hasStarted()) return;
    // In fractions of a pixel, as the browser lays out at a zoom.
    const page = shownBox(document.documentElement);
    const { w: width, h: height } = page;
    const shareBox = shownBox(shareButton);
    const ways = buttonSizes();
    const plan = planLayout({ width, height, keysShown: !keys.hidden, words: ways, sizes: styleSizes(), pictureRoom, share: shareBox });
    arrangedFor = sizesText(page, ways && (plan.wordsColumn ? ways.column : plan.wordsShort ? ways.short : ways.long), shareBox);
    words.classList.toggle('words-compact', plan.wordsShort);
    words.classList.toggle('words-column', plan.wordsColumn);
    if (plan.share) {
        share.style.left = plan.share.x + 'px';
        share.style.top = plan.share.y + 'px';
    }
    stage.style.position = 'fixed';
    place(stage, plan.stage);
    toggle.style.left = plan.toggle.x + 'px';
    toggle.style.top = plan.toggle.y + 'px';
    document.body.dataset.layout = plan.name;
    if (!keys.hidden) {
        place(board, plan.board);
        place(players, plan.players);
        players.style.gridAutoFlow = plan.column ? 'row' : 'column';
        board.style.setProperty('--touch-font', plan.labels.board + 'px');
        board.style.setProperty('--touch-word-font', plan.labels.words + 'px');
        players.style.setProperty('--touch-player-font', plan.labels.players + 'px');
    }
    fit();
}

// The observer looks once the page is laid out, and the first time after
// the start's arrangement: then it finds what that arrangement saw, and
// measuring the buttons again would only lay the page out once more.
const resized = new ResizeObserver(() => {
    if (sizesNow() !== arrangedFor) arrange();
});
resized.observe(document.documentElement);
resized.observe(buttons);
// Shown and hidden with the results of a game of the day (share.js).
resized.observe(shareButton);
events.addEventListener('start', arrange);
