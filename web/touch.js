// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Keys on the screen, for playing with fingers on a phone, a tablet or a
// classroom's whiteboard: three big player buttons and the keys the rest of
// the game needs, each sending its KeyboardEvent.key through lj.pressKey as
// the keyboard does. They show on a device whose pointer is a finger, on
// the first touch, or through the toggle; the layout shares the screen
// between them and the picture (layout.js fits the picture into #stage).
// Nothing here runs while nobody touches the page or resizes it.
(function () {
    'use strict';
    const lj = Module.lj;

    // ---- the keys: [KeyboardEvent.key, label, width in half keys, name
    // when the label is not one]. The labels are the game's own where its
    // texts name the key ("[ENTER]", "[PgUp] Vorige pagina", "(J/N)").
    const letters = (s) => Array.from(s, (c) => [c, c.toUpperCase(), 2]);
    const gap = (halves) => [null, '', halves];
    const kBoard = [
        [['Escape', 'Esc', 2, 'Escape'], ...Array.from('456789', (d) => [d, d, 2]),
            ['PageUp', 'PgUp', 3, 'PgUp, vorige pagina'], ['PageDown', 'PgDn', 3, 'PgDn, volgende pagina']],
        letters('qwertyuiop'),
        [gap(1), ...letters('asdfghjkl'), gap(1)],
        [['Delete', 'Del', 3, 'Del, verwijderen'], ...letters('zxcvbnm'), ['Backspace', '\u232b', 3, 'Backspace, wissen']],
        [['Insert', 'Ins', 2, 'Ins, invoegen'], ['Home', 'Home', 3, 'Home, naar het begin'], ['ArrowLeft', '\u2190', 2, 'Pijl links'],
            ['ArrowRight', '\u2192', 2, 'Pijl rechts'], ['End', 'End', 3, 'End, naar het einde'], ['Enter', 'ENTER', 8, 'Enter']],
    ];
    // The abort prompt asks "(J/N)": ja or nee.
    const kNames = { j: 'J, ja', n: 'N, nee' };

    const keys = document.getElementById('touch-keys');
    const board = document.getElementById('touch-board');
    const players = document.getElementById('touch-players');
    const toggle = document.getElementById('touch-toggle');
    const stage = document.getElementById('stage');

    function makeKey(key, name) {
        const b = document.createElement('button');
        b.type = 'button';
        b.dataset.key = key;
        if (name) b.setAttribute('aria-label', name);
        return b;
    }
    kBoard.forEach((row, r) => {
        let column = 1;
        // (This emscripten's minifier takes no destructuring in a for-of.)
        row.forEach(([key, label, halves, name]) => {
            if (key) {
                const b = board.appendChild(makeKey(key, name || kNames[key]));
                b.textContent = label;
                if (label.length > 2) b.className = 'touch-word';
                b.style.gridArea = `${r + 1} / ${column} / auto / span ${halves}`;
            }
            column += halves;
        });
    });
    for (const n of ['1', '2', '3']) {
        const b = players.appendChild(makeKey(n));
        b.append('Speler ');
        b.appendChild(document.createElement('span')).textContent = n;
        b.lastChild.className = 'touch-digit';
    }

    // ---- pressing: a key counts when the finger lands, so that in a race
    // the first finger down is the first key the game reads, whatever the
    // other fingers do.
    const down = new Map();     // pointerId: the key it holds down
    const pressed = new Set();  // keys pressed by a pointer whose click is still to come
    const kBuzzMs = 40;
    function press(b) {
        lj.pressKey(b.dataset.key);
        if (b.parentElement === players && typeof navigator.vibrate === 'function') {
            try {
                navigator.vibrate(kBuzzMs);
            } catch (e) {
                // no buzz, then
            }
        }
    }
    keys.addEventListener('pointerdown', (e) => {
        const b = e.target.closest('button[data-key]');
        if (!b || (e.pointerType === 'mouse' && e.button !== 0)) return;
        // A mouse moves no focus and selects no text.
        e.preventDefault();
        down.set(e.pointerId, b);
        b.classList.add('down');
        pressed.add(b);
        press(b);
    });
    function release(e) {
        const b = down.get(e.pointerId);
        if (b) {
            down.delete(e.pointerId);
            if (![...down.values()].includes(b)) b.classList.remove('down');
        }
        // A touch is a gesture to the browser only once the finger lifts:
        // sound the press asked for before that may start now.
        if (lj.audio && lj.audio.state === 'suspended' && lj.tones.length > 0) lj.audio.resume();
    }
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', release);
    // Assistive technology clicks without a pointer; a pointer's click
    // comes after its press and was that press.
    keys.addEventListener('click', (e) => {
        const b = e.target.closest('button[data-key]');
        if (b && !pressed.delete(b)) press(b);
    });
    keys.addEventListener('contextmenu', (e) => e.preventDefault());

    // ---- showing and hiding: the toggle's choice is kept; without one the
    // keys show for a finger (a coarse pointer, or the first touch).
    const kChoice = 'letterjagt-toetsen';
    function storedChoice() {
        try {
            return localStorage.getItem(kChoice);
        } catch (e) {
            return null;  // no storage (a private window, say): nothing kept
        }
    }
    function show(on) {
        keys.hidden = !on;
        toggle.setAttribute('aria-pressed', String(on));
        arrange();
    }
    toggle.addEventListener('click', () => {
        const on = keys.hidden;
        try {
            localStorage.setItem(kChoice, on ? 'aan' : 'uit');
        } catch (e) {
            // kept for this visit only
        }
        show(on);
    });
    function firstTouch(e) {
        if (e.pointerType !== 'touch' || toggle.contains(e.target)) return;
        window.removeEventListener('pointerdown', firstTouch, true);
        if (storedChoice() === null && keys.hidden) show(true);
    }

    // ---- the layout, in CSS pixels of the viewport. The picture is as
    // large as it can be beside the keys at their smallest; the keys then
    // take what is left. The page's buttons (the toggle, the word lists'
    // button) keep a place of their own beside or above the picture. The
    // picture's size in its area is the scaling rule's (layout.js); here
    // it counts as 4:3.
    const kEdge = 8;      // the page's buttons from the edge
    const kButton = 44;   // the toggle's size
    const kGap = 6;       // between the picture and the blocks of keys, and round them
    const kKeyGap = 4;    // between keys, as in the style
    const kKeyW = 28;     // the smallest key a fingertip still hits
    const kKeyH = 36;
    const kPlayerW = 88;  // the smallest player button
    const kPlayerH = 56;
    const kBoardW = 10 * kKeyW + 9 * kKeyGap + 2 * kGap;
    const kBoardH = 5 * kKeyH + 4 * kKeyGap + 2 * kGap;
    const kRowW = 3 * kPlayerW + 2 * kKeyGap + 2 * kGap;  // the player buttons side by side
    const kRowH = kPlayerH + 2 * kGap;
    const kColumnW = kPlayerW + 2 * kGap;                 // above each other
    const kColumnH = 3 * kPlayerH + 2 * kKeyGap + 2 * kGap;
    // A screen this large is a wall: three people stand at it.
    const isWall = (w, h) => w >= 1600 && h >= 800;

    const fit = (w, h) => Math.max(0, Math.min(w, h * 4 / 3));  // the picture's width in w x h
    // Its height at width w, to the whole pixel above: the rule then has
    // the whole width.
    const tall = (w) => Math.ceil(w * 3 / 4);
    const rect = (x, y, w, h) => ({ x, y, w, h });

    // The board's height at width w: keys a little taller than wide, as a
    // phone's are, up to a size that still looks like keys.
    function boardHeight(w) {
        const keyW = (w - 2 * kGap - 9 * kKeyGap) / 10;
        const row = Math.min(Math.max(keyW * 1.5, kKeyH), 96);
        return 5 * row + 4 * kKeyGap + 2 * kGap;
    }
    // The board at its height in `r`, at the side of r nearest the hands
    // (its bottom), no wider than keys of 80.
    function boardIn(r) {
        const w = Math.min(r.w, 10 * 80 + 9 * kKeyGap + 2 * kGap);
        const h = Math.min(r.h, boardHeight(w));
        return rect(r.x + (r.w - w) / 2, r.y + r.h - h, w, h);
    }
    // The board over the player buttons, in `r`: the board at its height
    // as far as the buttons keep 30% of r, the buttons the rest, up to a
    // button's shape; both at the bottom, near the hands.
    function stacked(r) {
        const b = boardIn(rect(r.x, r.y, r.w, r.h - Math.max(kRowH, r.h * 0.3)));
        const ph = Math.min(r.h - b.h, Math.max(kRowH, r.w / 3 * 1.6));
        const top = r.y + r.h - ph - b.h;
        return { board: rect(b.x, top, b.w, b.h), players: rect(r.x, top + b.h, r.w, ph), column: false };
    }

    // Every way of sharing a w x h screen with the keys shown; `bar` is the
    // height kept free at the top for the page's buttons, `need` the width
    // they take there. The first two always count: on a screen too small
    // for any, the keys get smaller than their smallest.
    function candidates(w, h, bar, need) {
        const out = [];
        // Upright: the bar, the picture the full width, the keys below.
        const pw = fit(w, h - bar - kBoardH - kRowH);
        const top = bar + tall(pw);
        out.push(Object.assign({ name: 'upright', pw, stage: rect(0, bar, w, top - bar), toggle: 'left' }, stacked(rect(0, top, w, h - top))));
        // A column at the right, under the bar: the keys in it, or the
        // player buttons in it and the board under the picture, or the
        // board in it and the player buttons under the picture.
        const column = (min, under) => {
            const cw = fit(w - Math.max(min, need), h - under);
            return { pw: cw, ph: tall(cw), right: rect(cw, bar, w - cw, h - bar) };
        };
        const c = column(Math.max(kBoardW, kRowW), 0);
        out.push(Object.assign({ name: 'beside', pw: c.pw, stage: rect(0, 0, c.pw, h), toggle: 'right' }, stacked(c.right)));
        const b = column(kColumnW, kBoardH);
        if (h - bar >= kColumnH && b.pw >= kBoardW) {
            out.push({ name: 'board under', pw: b.pw, stage: rect(0, 0, b.pw, b.ph),
                board: boardIn(rect(0, b.ph, b.pw, h - b.ph)), players: b.right, column: true, toggle: 'right' });
        }
        const p = column(kBoardW, kRowH);
        if (h - bar >= kBoardH && p.pw >= kRowW) {
            out.push({ name: 'players under', pw: p.pw, stage: rect(0, 0, p.pw, p.ph),
                board: boardIn(p.right), players: rect(0, p.ph, p.pw, h - p.ph), column: false, toggle: 'right' });
        }
        return out;
    }

    // A whiteboard: the player buttons along the whole bottom, a third of
    // the width each, the picture and the board above them.
    function wall(w, h, bar, need) {
        const row = Math.min(Math.max(h * 0.17, 120), 240);
        const pw = fit(w - Math.max(kBoardW, need), h - row);
        const above = h - row;
        return { name: 'wall', pw, stage: rect(0, 0, pw, above), board: boardIn(rect(pw, bar, w - pw, above - bar)),
            players: rect(0, above, w, row), column: false, toggle: 'right' };
    }

    // The keys hidden: the whole screen, with the page's buttons in the
    // margins beside or above the picture; where those are too narrow, in a
    // strip of their own at the side (`strip` wide, the buttons one under
    // the other) or at the top, whichever leaves the picture larger.
    function alone(w, h, bar, right, strip) {
        const pw = fit(w, h);
        const ph = Math.min(h, tall(pw));
        const side = (w - pw) / 2;
        if ((side >= kEdge + kButton + kEdge && side >= right) || (h - ph) / 2 >= bar) {
            return { name: 'alone', pw, stage: rect(side, (h - ph) / 2, pw, ph), toggle: 'left' };
        }
        const aside = fit(w - strip, h);
        const under = fit(w, h - bar);
        if (aside > under) return { name: 'alone beside the buttons', pw: aside, stage: rect(0, 0, w - strip, h), toggle: 'below' };
        return { name: 'alone under the buttons', pw: under, stage: rect(0, bar, w, h - bar), toggle: 'left' };
    }

    const place = (el, r) => {
        el.style.left = r.x + 'px';
        el.style.top = r.y + 'px';
        el.style.width = r.w + 'px';
        el.style.height = r.h + 'px';
    };
    const inset = (r, d) => rect(r.x + d, r.y + d, Math.max(0, r.w - 2 * d), Math.max(0, r.h - 2 * d));

    function arrange() {
        // In fractions of a pixel, as the browser lays out at a zoom.
        const { width: w, height: h } = document.documentElement.getBoundingClientRect();
        // The word lists' button (web/words.js) keeps the top right corner.
        const words = document.getElementById('words-open');
        const wordsBox = words && words.getClientRects().length > 0 ? words.getBoundingClientRect() : null;
        const right = wordsBox ? w - wordsBox.left + kEdge : 0;
        const bar = Math.max(kEdge + kButton, wordsBox ? wordsBox.bottom : 0) + kEdge;
        const need = right + kEdge + kButton + kEdge;
        const strip = Math.max(kButton, wordsBox ? wordsBox.width : 0) + 2 * kEdge;
        let a;
        if (keys.hidden) {
            a = alone(w, h, bar, right, strip);
        } else if (isWall(w, h)) {
            a = wall(w, h, bar, need);
        } else {
            // The first of the largest: upright before beside.
            a = candidates(w, h, bar, need).reduce((best, c) => (c.pw > best.pw + 0.5 ? c : best));
        }
        stage.style.position = 'fixed';
        place(stage, a.stage);
        // The toggle: at the top left, left of the word lists' button, or
        // under it.
        const at = {
            left: [kEdge, kEdge], right: [w - right - kButton - kEdge, kEdge],
            below: [w - kEdge - kButton, wordsBox ? wordsBox.bottom + kEdge : kEdge],
        }[a.toggle];
        toggle.style.left = at[0] + 'px';
        toggle.style.top = at[1] + 'px';
        document.body.dataset.layout = a.name;
        if (keys.hidden) return;
        const b = inset(a.board, kGap);
        const p = inset(a.players, kGap);
        place(board, b);
        place(players, p);
        players.style.gridAutoFlow = a.column ? 'row' : 'column';
        // Labels in proportion to the keys.
        const keyH = (b.h - 4 * kKeyGap) / 5;
        const keyW = (b.w - 9 * kKeyGap) / 10;
        board.style.setProperty('--touch-font', Math.round(Math.max(12, Math.min(keyH * 0.42, keyW * 0.5, 30))) + 'px');
        const pW = a.column ? p.w : (p.w - 2 * kKeyGap) / 3;
        const pH = a.column ? (p.h - 2 * kKeyGap) / 3 : p.h;
        players.style.setProperty('--touch-player-font', Math.round(Math.max(13, Math.min(pH * 0.22, pW * 0.14, 56))) + 'px');
    }

    // The end of the program: nothing is left to press (the page offers
    // to start again by loading itself anew).
    const ended = lj.ended;
    lj.ended = (status, message) => {
        document.getElementById('touch').hidden = true;
        ended(status, message);
    };

    const resized = new ResizeObserver(() => arrange());
    resized.observe(document.documentElement);
    const wordsButton = document.getElementById('words-open');
    if (wordsButton) resized.observe(wordsButton);

    const choice = storedChoice();
    show(choice ? choice === 'aan' : matchMedia('(pointer: coarse)').matches);
    if (choice === null) window.addEventListener('pointerdown', firstTouch, true);
})();
