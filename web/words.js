// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The player's own words on the page: a file picked or dropped, or words
// pasted, checked by the game's own word file parser; the list kept in the
// browser until the built-in words are chosen again; and links that carry
// a list in their fragment (#woorden=), which plays only once the person
// who opened it agrees. The game takes Module.lj.words (one word a line, or
// nothing for the built-in words) as each game starts (src/web_words.cpp).
//
// A link is #woorden= and one letter for the form, then base64url:
//   d  the words compressed as deflate-raw
//   t  the words as they are (UTF-8), from a browser that cannot compress
(function () {
    'use strict';
    const lj = Module.lj;
    lj.words = '';
    const kStore = 'letterjagt.woorden';
    const $ = (id) => document.getElementById(id);
    const root = $('words');
    const panel = $('words-panel');
    const opener = $('words-open');
    const offer = $('words-offer');

    // The game's limit on a list in bytes, once its code has started.
    let limit = 0;
    let markReady;
    const ready = new Promise((resolve) => { markReady = resolve; });
    const initialised = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = () => {
        if (initialised) initialised();
        limit = Module._lj_web_words_max_bytes();
        // Before the program starts, which asks for the words at once.
        restore();
        markReady();
    };

    // ---- checking: `bytes` (a Uint8Array) through the game's parser. The
    // answer: the name as messages show it, the number of words and the
    // words one a line (0 and '' when the list cannot be played), and the
    // messages as the terminal prints them.
    function check(name, bytes) {
        const nameBytes = lengthBytesUTF8(name) + 1;
        const namePtr = Module._malloc(nameBytes);
        const bytesPtr = Module._malloc(Math.max(1, bytes.length));
        try {
            stringToUTF8(name, namePtr, nameBytes);
            HEAPU8.set(bytes, bytesPtr);
            Module._lj_web_check_words(namePtr, bytesPtr, bytes.length);
            return lj.checked;
        } finally {
            lj.checked = null;
            Module._free(namePtr);
            Module._free(bytesPtr);
        }
    }
    const utf8 = (text) => new TextEncoder().encode(text);
    // Never more than the parser needs to tell that a list is too large.
    const head = (bytes) => bytes.subarray(0, limit + 1);
    const wordsWord = (n) => n + (n === 1 ? ' woord' : ' woorden');

    // ---- the list in play, kept in the browser.
    let current = null;  // {name, count}, or null for the built-in words
    const kNextGame = ' Ze spelen vanaf het volgende spel.';
    // `checked` (an answer of check() for the list called `name`) or null
    // for the built-in words; `note` is said after what is in play now.
    function choose(name, checked, note = '') {
        current = checked ? { name: checked.name, count: checked.count } : null;
        lj.words = checked ? checked.words : '';
        let kept = true;
        try {
            if (checked) localStorage.setItem(kStore, JSON.stringify({ name, words: checked.words }));
            else localStorage.removeItem(kStore);
        } catch (e) {
            kept = false;  // storage turned off, or full
        }
        showCurrent(note + (kept ? '' : ' De browser bewaart ze niet: na het herladen zijn het weer de ingebouwde woorden.'));
    }
    function restore() {
        let stored = null;
        try {
            stored = JSON.parse(localStorage.getItem(kStore));
        } catch (e) {
            // nothing kept, or not by this page
        }
        if (!stored || typeof stored.name !== 'string' || typeof stored.words !== 'string') return showCurrent('');
        const checked = check(stored.name, head(utf8(stored.words)));
        if (checked.count > 0) {
            current = { name: checked.name, count: checked.count };
            lj.words = checked.words;
        }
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
    const noProblem = () => { $('words-problem').hidden = true; };

    // A list from the player: played from the next game on when it is
    // wholly good, else what is wrong with it is told, line by line.
    async function take(name, bytes) {
        await ready;
        const checked = check(name, head(bytes));
        if (checked.count === 0) {
            problem('Met deze lijst kan niet gespeeld worden:', checked.report);
            return;
        }
        noProblem();
        choose(name, checked, kNextGame);
    }
    async function takeFile(file) {
        if (!file) return;
        await ready;
        let bytes;
        try {
            bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
        } catch (e) {
            problem('Het bestand kan niet gelezen worden.');
            return;
        }
        take(file.name, bytes);
    }

    // ---- the button: shown shorter where a corner beside the largest
    // picture the window can hold has no room for its name. The page's
    // layout (web/touch.js) keeps its place free of the picture.
    const kGap = 8;
    function place() {
        const w = document.documentElement.clientWidth;
        const h = document.documentElement.clientHeight;
        const pictureWidth = Math.min(w, h * 4 / 3);
        const spareX = w - pictureWidth;
        const spareY = h - pictureWidth * 3 / 4;
        const fits = () => spareX / 2 >= opener.offsetWidth + 2 * kGap || spareY / 2 >= opener.offsetHeight + 2 * kGap;
        root.classList.remove('words-compact');
        if (!fits()) root.classList.add('words-compact');
    }
    window.addEventListener('resize', place);
    place();

    // Once the program has ended the page offers only to start again.
    const ended = lj.ended;
    lj.ended = (status, message) => {
        root.hidden = true;
        ended(status, message);
    };

    // ---- the panel: opened and closed, and it keeps every key to itself,
    // as the picture keeps the game's.
    function openPanel() {
        panel.hidden = false;
        opener.setAttribute('aria-expanded', 'true');
        panel.focus();
    }
    function closePanel() {
        panel.hidden = true;
        opener.setAttribute('aria-expanded', 'false');
        if (lj.running) lj.canvas.focus();
    }
    opener.addEventListener('click', () => (panel.hidden ? openPanel() : closePanel()));
    $('words-close').addEventListener('click', closePanel);
    root.addEventListener('keydown', (e) => {
        e.stopPropagation();  // page.js gives the document's keys to the game
        if (e.key === 'Escape' && !panel.hidden && !offer.open) closePanel();
    });
    $('words-file').addEventListener('change', (e) => {
        takeFile(e.target.files[0]);
        e.target.value = '';  // the same file again is a change too
    });
    $('words-use').addEventListener('click', () => take('geplakt', utf8($('words-text').value)));
    $('words-builtin').addEventListener('click', () => {
        noProblem();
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
    function toBase64url(bytes) {
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }
    function fromBase64url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text)) return null;
        let s;
        try {
            s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
        } catch (e) {
            return null;
        }
        const bytes = new Uint8Array(s.length);
        for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
        return bytes;
    }
    async function compressed(bytes) {
        const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }
    // A piece of compressed data unpacks to at most about a thousand times
    // its size: fed this little at a time, the unpacking never runs far
    // past the limit before it is stopped there.
    const kPiece = 1024;
    // The bytes `data` unpacks to, or null when that is more than the limit.
    async function unpacked(data) {
        const stream = new DecompressionStream('deflate-raw');
        const writer = stream.writable.getWriter();
        const reader = stream.readable.getReader();
        const feeding = (async () => {
            for (let at = 0; at < data.length; at += kPiece) await writer.write(data.subarray(at, at + kPiece));
            await writer.close();
        })();
        feeding.catch(() => {});  // a damaged stream is the reader's error too
        const chunks = [];
        let total = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            total += value.length;
            if (total > limit) {
                reader.cancel().catch(() => {});
                return null;
            }
            chunks.push(value);
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const c of chunks) {
            bytes.set(c, at);
            at += c.length;
        }
        return bytes;
    }

    $('words-link').addEventListener('click', async () => {
        const bytes = utf8(lj.words);
        let link = '#woorden=t' + toBase64url(bytes);
        try {
            link = '#woorden=d' + toBase64url(await compressed(bytes));
        } catch (e) {
            // no deflate-raw in this browser: the words as they are
        }
        const url = location.href.split('#')[0] + link;
        $('words-url').value = url;
        $('words-url-note').textContent = 'De link is ' + url.length + ' tekens lang' + (url.length > 2000
            ? '; sommige programma\'s (mail, chat) knippen zo\'n lange link af.' : '.');
        $('words-share').hidden = false;
        $('words-url').focus();
        $('words-url').select();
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

    // The list a link carries: {bytes}, or {error} for the person who opened it.
    async function fromLink(value) {
        const damaged = { error: 'De link is beschadigd: de woorden erin zijn niet te lezen.' };
        const tooLarge = { error: 'De woorden in de link zijn samen groter dan 1 MB; een woordenlijst is veel kleiner.' };
        const form = value.charAt(0);
        // Its base64url may be a third larger than what it carries.
        if (value.length > Math.ceil((limit + 1) * 4 / 3) + 1) return tooLarge;
        const data = fromBase64url(value.slice(1));
        if (!data || data.length === 0 || (form !== 'd' && form !== 't')) return damaged;
        if (data.length > limit) return tooLarge;
        if (form === 't') return { bytes: data };
        if (typeof DecompressionStream === 'undefined') {
            return { error: 'Deze browser kan de woorden in de link niet uitpakken; probeer een nieuwere browser.' };
        }
        try {
            const bytes = await unpacked(data);
            return bytes ? { bytes } : tooLarge;
        } catch (e) {
            return damaged;
        }
    }

    // The address without its fragment, once the link has been answered:
    // reloading does not ask again.
    const forgetLink = () => history.replaceState(history.state, '', location.href.split('#')[0]);
    const notPlayed = () => (current ? ' Je speelt verder met ' + current.name + '.' : ' Je speelt met de ingebouwde woorden.');

    let offered = null;  // the answer of check() for the list the link offers
    async function openLink() {
        const match = /^#woorden=(.*)$/s.exec(location.hash);
        if (!match) return;
        await ready;
        // A page that has ended (a setting in its address it does not
        // understand, say) keeps the link for when it starts again.
        if (!lj.running) return;
        const got = await fromLink(match[1]);
        const checked = got.bytes ? check('link', got.bytes) : null;
        if (!checked || checked.count === 0) {
            forgetLink();
            if (checked) problem('Met de woorden in de link kan niet gespeeld worden.' + notPlayed(), checked.report);
            else problem(got.error + notPlayed());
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
        choose('link', offered);
        offer.close();
    });
    $('words-offer-no').addEventListener('click', () => offer.close());
    // Closed however (Esc says no too): the link has had its answer.
    offer.addEventListener('close', () => {
        forgetLink();
        if (lj.running) lj.canvas.focus();
    });
    $('words-offer-show').addEventListener('click', () => {
        const list = $('words-offer-list');
        list.hidden = !list.hidden;
        $('words-offer-show').setAttribute('aria-expanded', String(!list.hidden));
    });
    window.addEventListener('hashchange', openLink);
    openLink();
})();
