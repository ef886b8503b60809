// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's layout as a rule, in CSS pixels of the viewport: where the
// picture, the on-screen keys and the page's buttons (the keys' toggle at
// the top left, the settings' and the word lists' at the top right) go on
// a screen of a given size. The picture is as large as it can be beside
// the keys at their smallest; the keys then take what is left. Nothing
// here touches the page (page_layout.js applies it), so the rule can be
// asked about any screen.

// A rect: {x, y, w, h}.
const rect = (x, y, w, h) => ({ x, y, w, h });

// Between the picture and the blocks of keys, and round the blocks: a
// finger aimed at a key's edge still lands on that key.
const kGap = 6;
// The smallest key a fingertip still hits: on a tablet, a whiteboard or a
// larger screen 44 pixels each way; on a phone (its shorter side below
// kTabletSide) ten keys must fit across, so they may be narrower, but no
// lower. And the smallest player button (a thumb, pressed in a hurry).
const kTabletSide = 600;
const kTabletKey = { w: 44, h: 44 };
const kPhoneKey = { w: 28, h: 40 };
const kPlayerW = 88;
const kPlayerH = 56;
// A screen at least this large is a wall (a classroom's whiteboard): three
// people stand at it, each at a third of the bottom. A laptop's screen is
// smaller either way, a tablet's too.
const kWallW = 1600;
const kWallH = 800;
// The wall's player buttons: this share of the height, but at least as
// tall as a hand and no taller than a hand's reach over the bottom edge.
const kWallRowShare = 0.17;
const kWallRowMin = 120;
const kWallRowMax = 240;
// A key's height to its width on the board: a little taller than wide, as
// a phone's keys are.
const kKeyShape = 1.5;
// The largest key that still looks like a key, not a tile.
const kKeyMaxH = 96;
const kKeyMaxW = 80;
// The player buttons keep at least this share of the height the keys get
// (the board takes the rest): they are what a race is pressed on.
const kPlayersShare = 0.3;
// A player button is at most this much taller than wide: beyond that it
// is a column, not a button.
const kPlayerMaxShape = 1.6;
// A layout counts as giving the picture more room only from half a pixel
// on: less than that is the rule's rounding, and the first layout stays.
const kLargerBy = 0.5;
// The labels in proportion to their keys: a share of the height and of
// the width, within sizes that stay readable and do not crowd the key.
// The words on keys (Home, PgUp) are a little smaller, to fit theirs, but
// no smaller than the least a label may be.
const kLabel = { ofHeight: 0.42, ofWidth: 0.5, min: 14, max: 30 };
const kWordLabel = 0.8;
const kPlayerLabel = { ofHeight: 0.22, ofWidth: 0.14, min: 14, max: 56 };

// The sizes of the blocks of keys at their smallest, with the gaps round
// them, on a screen `w` x `h`; `keyGap` is the style's gap between keys.
function smallest(w, h, keyGap) {
    const key = Math.min(w, h) >= kTabletSide ? kTabletKey : kPhoneKey;
    return {
        key,
        boardW: 10 * key.w + 9 * keyGap + 2 * kGap,
        boardH: 5 * key.h + 4 * keyGap + 2 * kGap,
        rowW: 3 * kPlayerW + 2 * keyGap + 2 * kGap,  // the player buttons side by side
        rowH: kPlayerH + 2 * kGap,
        columnW: kPlayerW + 2 * kGap,                 // above each other
        columnH: 3 * kPlayerH + 2 * keyGap + 2 * kGap,
    };
}

// The plan for a screen, from
//   width, height    the viewport in CSS pixels (fractions at a zoom)
//   keysShown        whether the on-screen keys show
//   words            the sizes of the page's buttons at the top right (the
//                    settings' and the word lists'), {long: {w, h}, short:
//                    {w, h}, column: {w, h}} for their names written out and
//                    shortened side by side, and shortened one under the
//                    other (no column: as short); or null when not shown
//   sizes            the style's {edge, button, keyGap}: the page's buttons'
//                    distance from the edge, the toggle's size, the gap
//                    between keys
//   pictureRoom      the scaling rule's shape: (w, h) -> the {w, h} the
//                    picture's shape takes there at the largest
//   share            the share button's {w, h} while it shows, else null
// as {name, stage, toggle: {x, y}, board, players, column, labels: {board,
// words, players}, wordsShort, wordsColumn, share}: the picture's area, the
// keys' blocks (when shown; `column` when the player buttons stand above
// each other), their labels' sizes in pixels (the letters', the words' on
// keys, the player buttons'), whether the page's buttons show their short
// names, whether they stand one under the other, and the share button's
// place {x, y} (null while it does not show).
export function planLayout({ width, height, keysShown, words, share = null, sizes, pictureRoom }) {
    const wordsShort = !!words && !roomBeside(width, height, words.long, sizes, pictureRoom);
    const button = words ? (wordsShort ? words.short : words.long) : null;
    const column = words ? words.column ?? words.short : null;
    const plan = planWith({ w: width, h: height, keysShown, button, column, sizes, pictureRoom });
    // In a strip of their own they stand one under the other, shortened.
    return { ...plan, wordsShort: wordsShort || plan.wordsColumn,
        share: share && shareAt(plan, share, { w: width, h: height, button: plan.wordsColumn ? column : button, sizes, pictureRoom }) };
}

// Whether a margin beside the largest picture the screen holds (at the
// sides, or above and below) has room for `button` and the edge round it:
// else the page's buttons show their short names, so that the picture
// need not give way to them. The keys do not count here: with them shown,
// the layout keeps a place for the button of its own.
function roomBeside(w, h, button, sizes, pictureRoom) {
    const p = pictureRoom(w, h);
    // Whole pixels, as the button's box is laid out.
    return (w - p.w) / 2 >= Math.round(button.w) + 2 * sizes.edge || (h - p.h) / 2 >= Math.round(button.h) + 2 * sizes.edge;
}

// The plan with the page's buttons at `button` ({w, h}, or null), which
// stand at the top right, `edge` from both edges; in a strip of their own
// at the side, at `column`.
function planWith({ w, h, keysShown, button, column, sizes, pictureRoom }) {
    const { edge, keyGap } = sizes;
    const s = smallest(w, h, keyGap);
    // The picture's width in an area.
    const fit = (aw, ah) => pictureRoom(aw, ah).w;
    // Its height at width pw, to the whole pixel above: the rule then has
    // the whole width.
    const tall = (pw) => Math.ceil(pictureRoom(pw, Infinity).h);
    const c = {
        w, h, keyGap, s, fit, tall, sizes,
        // The width kept free at the right of the top, the height kept free
        // at the top, the width the page's buttons take there, and the
        // width of a strip of their own at the side.
        right: button ? button.w + 2 * edge : 0,
        bar: Math.max(edge + sizes.button, button ? edge + button.h : 0) + edge,
        strip: Math.max(sizes.button, column ? column.w : 0) + 2 * edge,
    };
    c.need = c.right + edge + sizes.button + edge;
    let a;
    if (!keysShown) {
        a = alone(c);
    } else if (w >= kWallW && h >= kWallH) {
        a = wall(c);
    } else {
        // The first of the largest: upright before beside.
        a = candidates(c).reduce((best, x) => (x.pw > best.pw + kLargerBy ? x : best));
    }
    // The toggle: at the top left, left of the page's other buttons, or
    // under them.
    const at = {
        left: [edge, edge],
        right: [w - c.right - sizes.button - edge, edge],
        below: [w - edge - sizes.button, column ? edge + column.h + edge : edge],
    }[a.toggle];
    const out = {
        name: a.name, pw: a.pw, stage: a.stage, toggle: { x: at[0], y: at[1] }, wordsColumn: !!column && a.toggle === 'below',
    };
    if (!keysShown) return out;
    const board = inset(a.board, kGap);
    const players = inset(a.players, kGap);
    const keyH = (board.h - 4 * keyGap) / 5;
    const keyW = (board.w - 9 * keyGap) / 10;
    const playerW = a.column ? players.w : (players.w - 2 * keyGap) / 3;
    const playerH = a.column ? (players.h - 2 * keyGap) / 3 : players.h;
    const boardLabel = labelSize(kLabel, keyH, keyW);
    return {
        ...out, board, players, column: a.column,
        labels: {
            board: boardLabel,
            words: Math.max(kLabel.min, Math.round(boardLabel * kWordLabel)),
            players: labelSize(kPlayerLabel, playerH, playerW),
        },
    };
}

const labelSize = (k, h, w) => Math.round(Math.max(k.min, Math.min(h * k.ofHeight, w * k.ofWidth, k.max)));
const inset = (r, d) => rect(r.x + d, r.y + d, Math.max(0, r.w - 2 * d), Math.max(0, r.h - 2 * d));

// The board's height at width w: keys a little taller than wide, up to a
// size that still looks like keys.
function boardHeight(c, w) {
    const keyW = (w - 2 * kGap - 9 * c.keyGap) / 10;
    const row = Math.min(Math.max(keyW * kKeyShape, c.s.key.h), kKeyMaxH);
    return 5 * row + 4 * c.keyGap + 2 * kGap;
}
// The board at its height in `r`, at the side of r nearest the hands
// (its bottom), no wider than the widest keys.
function boardIn(c, r) {
    const w = Math.min(r.w, 10 * kKeyMaxW + 9 * c.keyGap + 2 * kGap);
    const h = Math.min(r.h, boardHeight(c, w));
    return rect(r.x + (r.w - w) / 2, r.y + r.h - h, w, h);
}
// The board over the player buttons, in `r`: the board at its height as
// far as the buttons keep their share of r (which gives way to the board's
// smallest keys), the buttons the rest, up to a button's shape; both at
// the bottom, near the hands.
function stacked(c, r) {
    const kept = Math.max(c.s.rowH, Math.min(r.h * kPlayersShare, r.h - c.s.boardH));
    const b = boardIn(c, rect(r.x, r.y, r.w, r.h - kept));
    const ph = Math.min(r.h - b.h, Math.max(c.s.rowH, r.w / 3 * kPlayerMaxShape));
    const top = r.y + r.h - ph - b.h;
    return { board: rect(b.x, top, b.w, b.h), players: rect(r.x, top + b.h, r.w, ph), column: false };
}

// Every way of sharing the screen with the keys shown. The first two
// always count: on a screen too small for any, the keys get smaller than
// their smallest.
function candidates(c) {
    const { w, h, bar, need, s, fit, tall } = c;
    const out = [];
    // Upright: the bar, the picture the full width, the keys below.
    const pw = fit(w, h - bar - s.boardH - s.rowH);
    const top = bar + tall(pw);
    out.push({ name: 'upright', pw, stage: rect(0, bar, w, top - bar), toggle: 'left', ...stacked(c, rect(0, top, w, h - top)) });
    // A column at the right, under the bar: the keys in it, or the player
    // buttons in it and the board under the picture, or the board in it
    // and the player buttons under the picture.
    const column = (min, under) => {
        const cw = fit(w - Math.max(min, need), h - under);
        return { pw: cw, ph: tall(cw), right: rect(cw, bar, w - cw, h - bar) };
    };
    const k = column(Math.max(s.boardW, s.rowW), 0);
    out.push({ name: 'beside', pw: k.pw, stage: rect(0, 0, k.pw, h), toggle: 'right', ...stacked(c, k.right) });
    const b = column(s.columnW, s.boardH);
    if (h - bar >= s.columnH && b.pw >= s.boardW) {
        out.push({ name: 'board under', pw: b.pw, stage: rect(0, 0, b.pw, b.ph),
            board: boardIn(c, rect(0, b.ph, b.pw, h - b.ph)), players: b.right, column: true, toggle: 'right' });
    }
    const p = column(s.boardW, s.rowH);
    if (h - bar >= s.boardH && p.pw >= s.rowW) {
        out.push({ name: 'players under', pw: p.pw, stage: rect(0, 0, p.pw, p.ph),
            board: boardIn(c, p.right), players: rect(0, p.ph, p.pw, h - p.ph), column: false, toggle: 'right' });
    }
    return out;
}

// A wall: the player buttons along the whole bottom, a third of the width
// each, the picture and the board above them.
function wall(c) {
    const { w, h, bar, need, s, fit } = c;
    const row = Math.min(Math.max(h * kWallRowShare, kWallRowMin), kWallRowMax);
    const pw = fit(w - Math.max(s.boardW, need), h - row);
    const above = h - row;
    return { name: 'wall', pw, stage: rect(0, 0, pw, above), board: boardIn(c, rect(pw, bar, w - pw, above - bar)),
        players: rect(0, above, w, row), column: false, toggle: 'right' };
}

// The keys hidden: the whole screen, with the page's buttons in the
// margins beside or above the picture; where those are too narrow, in a
// strip of their own at the side (the buttons one under the other) or at
// the top, whichever leaves the picture larger.
function alone(c) {
    const { w, h, bar, right, strip, fit, tall, sizes } = c;
    const pw = fit(w, h);
    const ph = Math.min(h, tall(pw));
    const side = (w - pw) / 2;
    if ((side >= sizes.edge + sizes.button + sizes.edge && side >= right) || (h - ph) / 2 >= bar) {
        return { name: 'alone', pw, stage: rect(side, (h - ph) / 2, pw, ph), toggle: 'left' };
    }
    const aside = fit(w - strip, h);
    const under = fit(w, h - bar);
    if (aside > under) return { name: 'alone beside the buttons', pw: aside, stage: rect(0, 0, w - strip, h), toggle: 'below' };
    return { name: 'alone under the buttons', pw: under, stage: rect(0, bar, w, h - bar), toggle: 'left' };
}

// The results screen's cells that stay empty beside the ranking and its
// prompt, in fractions of the picture: columns 50-73 of rows 18-22.
export const kResultsEmpty = { x: 49 / 80, y: 17 / 25, w: 24 / 80, h: 5 / 25 };

// The share button (`size`) beside the picture, by the page's other
// buttons: left of those at the top right, under them, or beside the
// toggle, whichever is first on the screen and on nothing of `plan`. Where
// none is (a margin too narrow for it), on the results screen's empty
// cells, at their bottom right: it shows only on that screen.
function shareAt(plan, size, { w, h, button, sizes, pictureRoom }) {
    const { edge } = sizes;
    const p = pictureRoom(plan.stage.w, plan.stage.h);
    const picture = rect(plan.stage.x + (plan.stage.w - p.w) / 2, plan.stage.y + (plan.stage.h - p.h) / 2, p.w, p.h);
    const taken = [picture, rect(plan.toggle.x, plan.toggle.y, sizes.button, sizes.button)];
    if (button) taken.push(rect(w - edge - button.w, edge, button.w, button.h));
    if (plan.board) taken.push(plan.board, plan.players);
    const topRight = taken.slice(1).filter((r) => r.x + r.w > w / 2);
    const left = Math.min(w, ...topRight.filter((r) => r.y === edge).map((r) => r.x));
    const below = Math.max(0, ...topRight.map((r) => r.y + r.h));
    const t = plan.toggle;
    const places = [
        rect(left - edge - size.w, edge, size.w, size.h),
        rect(w - edge - size.w, below + edge, size.w, size.h),
        rect(t.x + sizes.button + edge, t.y, size.w, size.h),
        rect(t.x, t.y + sizes.button + edge, size.w, size.h),
    ];
    const free = (r) => r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h && !taken.some((o) => overlaps(r, o));
    const at = places.find(free);
    if (at) return { x: at.x, y: at.y };
    const e = kResultsEmpty;
    return { x: picture.x + (e.x + e.w) * picture.w - size.w, y: picture.y + (e.y + e.h) * picture.h - size.h };
}
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
