// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's own words on the page: a file picked or dropped, or words
// pasted, checked by the game's own word file parser; the list kept in the
// browser until the built-in words are chosen again; and links that carry
// a list (links.js), which plays only once the person who opened it
// agrees. The game takes the list chosen here (chosenWords) as each game
// starts (src/app/web_words.cpp). Whatever order reads finish in, the list
// given last is the one that counts.
import { allocate, call, events, hasEnded, heap32, heapU8, readUtf8, release, withUtf8 } from './game.js';
import { focusGame } from './keys.js';
import { fromLink, linkFragment, linkValue } from './links.js';
import { storeWords, storedWords } from './settings.js';

const $ = (id) => document.getElementById(id);
const root = $('words');
const panel = $('words-panel');
const opener = $('words-open');
const offer = $('words-offer');

// The game's limit on a list in bytes, once its code has started.
let limit = 0;
let markReady;
const ready = new Promise((resolve) => { markReady = resolve; });
events.addEventListener('start', () => {
    limit = call('lj_web_words_max_bytes');
    // Before the program starts, which asks for the words at once.
    restore();
    markReady();
});

// ---- checking: `bytes` (a Uint8Array) through the game's parser. The
// answer: the name as messages show it, the number of words and the
// words one a line (0 and '' when the list cannot be played), and the
// messages as the terminal prints them.
function check(name, bytes) {
    return withUtf8(name, (namePtr) => {
        const bytesPtr = allocate(Math.max(1, bytes.length));
        try {
            heapU8().set(bytes, bytesPtr);
            // One block: the count, then where in the block its three texts are.
            const answer = call('lj_web_check_words', namePtr, bytesPtr, bytes.length);
            try {
                const at = (i) => heap32()[(answer >> 2) + i];
                return { count: at(0), name: readUtf8(answer + at(1)), words: readUtf8(answer + at(2)), report: readUtf8(answer + at(3)) };
            } finally {
                release(answer);
            }
        } finally {
            release(bytesPtr);
        }
    });
}
const utf8 = (text) => new TextEncoder().encode(text);
// Never more than the parser needs to tell that a list is too large.
const head = (bytes) => bytes.subarray(0, limit + 1);
const wordsWord = (n) => n + (n === 1 ? ' woord' : ' woorden');

// ---- the list in play, kept in the browser.
let current = null;  // {name, count, words}, or null for the built-in words
// The words the game plays from its next game on: one a line, or nothing
// for the built-in words.
export const chosenWords = () => (current ? current.words : '');

const kNextGame = ' Ze spelen vanaf het volgende spel.';
// An answer of check() as the list in play.
const inPlay = (checked) => ({ name: checked.name, count: checked.count, words: checked.words });
// `checked` (an answer of check() for the list called `name`) or null for
// the built-in words; `note` is said after what is in play now.
function choose(name, checked, note = '') {
    current = checked ? inPlay(checked) : null;
    const kept = storeWords(checked ? { name, words: checked.words } : null);
    showCurrent(note + (kept ? '' : notKept()));
}
// The list the browser keeps, {name, count, words} as it plays after a
// reload, or null for the built-in words.
function keptList() {
    const stored = storedWords();
    if (!stored) return null;
    const checked = check(stored.name, head(utf8(stored.words)));
    return checked.count > 0 ? inPlay(checked) : null;
}
// The choice was not kept: what plays after a reload is what the browser
// still keeps, as it is read then.
function notKept() {
    const next = keptList();
    return ' De browser bewaart deze keuze niet: na het herladen speel je met ' +
        (next ? next.name + ', ' + wordsWord(next.count) : 'de ingebouwde woorden') + '.';
}
function restore() {
    current = keptList();
    showCurrent('');
}
function showCurrent(extra) {
    $('words-now').textContent = (current
        ? 'Eigen woorden: ' + current.name + ', ' + wordsWord(current.count) + '.'
        : 'Je speelt met de ingebouwde woorden.') + extra;
    $('words-builtin').disabled = !current;
    $('words-link').disabled = !current;
    $('words-share').hidden = true;
}

// ---- messages on the panel, always as text.
function problem(text, report = '') {
    $('words-problem-text').textContent = text;
    $('words-report').textContent = report;
    $('words-report').hidden = !report;
    $('words-problem').hidden = false;
}
function noProblem() {
    $('words-problem').hidden = true;
    $('words-problem-text').textContent = '';
    $('words-report').textContent = '';
}

// ---- the list given last. Each list given (a file, a paste, a link, the
// built-in words) takes a turn; a read that finishes after a later list
// was given has lost its turn and changes nothing. What the panel said of
// the lists before goes as a new one is given.
let turns = 0;
function nextTurn() {
    noProblem();
    return ++turns;
}
const stillTurn = (turn) => turn === turns;

// A list from the player: played from the next game on when it is wholly
// good, else what is wrong with it is told, line by line.
async function take(turn, name, bytes) {
    await ready;
    if (!stillTurn(turn)) return;
    const checked = check(name, head(bytes));
    if (checked.count === 0) {
        problem('Met deze lijst kan niet gespeeld worden:', checked.report);
        return;
    }
    choose(name, checked, kNextGame);
}
async function takeFile(file) {
    if (!file) return;
    const turn = nextTurn();
    await ready;
    let bytes;
    try {
        bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
    } catch (e) {
        if (stillTurn(turn)) problem('Het bestand kan niet gelezen worden.');
        return;
    }
    await take(turn, file.name, bytes);
}

// Once the program has ended the page offers only to start again.
events.addEventListener('end', () => { root.hidden = true; });

// ---- the panel: opened and closed, and it keeps every key to itself, as
// the picture keeps the game's.
function openPanel() {
    panel.hidden = false;
    opener.setAttribute('aria-expanded', 'true');
    panel.focus();
}
function closePanel() {
    panel.hidden = true;
    opener.setAttribute('aria-expanded', 'false');
    focusGame();
}
opener.addEventListener('click', () => (panel.hidden ? openPanel() : closePanel()));
$('words-close').addEventListener('click', closePanel);
root.addEventListener('keydown', (e) => {
    e.stopPropagation();  // the document's keys are the game's (keys.js)
    if (e.key === 'Escape' && !panel.hidden && !offer.open) closePanel();
});
$('words-file').addEventListener('change', (e) => {
    takeFile(e.target.files[0]);
    e.target.value = '';  // the same file again is a change too
});
$('words-use').addEventListener('click', () => take(nextTurn(), 'geplakt', utf8($('words-text').value)));
$('words-builtin').addEventListener('click', () => {
    nextTurn();
    choose(null, null, kNextGame);
});

// A file dropped anywhere on the page.
const carriesFiles = (e) => e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files');
document.addEventListener('dragover', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
});
document.addEventListener('drop', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    openPanel();
    takeFile(e.dataTransfer.files[0]);
});

// ---- links.
// A page opened from disk makes links to a file on this computer, which
// open nowhere else: it says so, and offers the words as text.
const fromDisk = location.protocol === 'file:';
$('words-link').addEventListener('click', async () => {
    const url = location.href.split('#')[0] + await linkFragment(utf8(chosenWords()));
    $('words-local').hidden = !fromDisk;
    $('words-text-note').textContent = '';
    $('words-url').value = url;
    $('words-url-note').textContent = 'De link is ' + url.length + ' tekens lang' + (url.length > 2000
        ? '; sommige programma\'s (mail, chat) knippen zo\'n lange link af.' : '.');
    $('words-share').hidden = false;
    if (fromDisk) {
        $('words-copy-text').focus();
    } else {
        $('words-url').focus();
        $('words-url').select();
    }
});
$('words-copy').addEventListener('click', async () => {
    try {
        await navigator.clipboard.writeText($('words-url').value);
        $('words-url-note').textContent = 'De link is gekopieerd.';
    } catch (e) {
        $('words-url').focus();
        $('words-url').select();
        $('words-url-note').textContent = 'Kopieer de geselecteerde link met Ctrl+C (of Cmd+C).';
    }
});

$('words-copy-text').addEventListener('click', async () => {
    try {
        await navigator.clipboard.writeText(chosenWords());
        $('words-text-note').textContent = 'De woorden zijn gekopieerd, een per regel.';
    } catch (e) {
        $('words-text').value = chosenWords();
        $('words-text').focus();
        $('words-text').select();
        $('words-text-note').textContent = 'De woorden staan nu in het vak hierboven: kopieer ze met Ctrl+C (of Cmd+C).';
    }
});

// What is wrong with a link, for the person who opened it.
const kLinkErrors = {
    damaged: 'De link is beschadigd: de woorden erin zijn niet te lezen.',
    tooLarge: 'De woorden in de link zijn samen groter dan 1 MB; een woordenlijst is veel kleiner.',
    cannotUnpack: 'Deze browser kan de woorden in de link niet uitpakken; probeer een nieuwere browser.',
};

// The address without its fragment, once the link has been answered:
// reloading does not ask again.
const forgetLink = () => history.replaceState(history.state, '', location.href.split('#')[0]);
const notPlayed = () => (current ? ' Je speelt verder met ' + current.name + '.' : ' Je speelt met de ingebouwde woorden.');

let offered = null;  // the answer of check() for the list the link offers
async function openLink() {
    const value = linkValue(location.hash);
    if (value === null) return;
    await ready;
    // A page that has ended already (by a fault of its own) keeps the
    // link for when it is loaded again.
    if (hasEnded()) return;
    const turn = nextTurn();
    const got = await fromLink(value, limit);
    if (!stillTurn(turn)) return;
    const checked = got.bytes ? check('link', got.bytes) : null;
    if (!checked || checked.count === 0) {
        forgetLink();
        if (checked) problem('Met de woorden in de link kan niet gespeeld worden.' + notPlayed(), checked.report);
        else problem(kLinkErrors[got.error] + notPlayed());
        openPanel();
        return;
    }
    offered = checked;
    $('words-offer-title').textContent = wordsWord(checked.count) + ' uit de link';
    const list = $('words-offer-list');
    list.textContent = checked.words.trim().split('\n').join(', ');
    list.hidden = true;
    $('words-offer-show').setAttribute('aria-expanded', 'false');
    if (!offer.open) offer.showModal();
    $('words-offer-play').focus();
}
$('words-offer-play').addEventListener('click', () => {
    nextTurn();
    choose('link', offered);
    offer.close();
});
$('words-offer-no').addEventListener('click', () => offer.close());
// Closed however (Esc says no too): the link has had its answer.
offer.addEventListener('close', () => {
    forgetLink();
    focusGame();
});
$('words-offer-show').addEventListener('click', () => {
    const list = $('words-offer-list');
    list.hidden = !list.hidden;
    $('words-offer-show').setAttribute('aria-expanded', String(!list.hidden));
});
window.addEventListener('hashchange', openLink);
openLink();
