// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// English as the program writes it: the words of the messages' English in
// po/nl.po that no Dutch translation there uses, so that a page's text can
// be checked to hold none of them.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const kCatalogue = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'po', 'nl.po');
// English words of the messages that are Dutch words as well.
const kAlsoDutch = new Set(['extra', 'quiz', 'start']);

const wordsOf = (text) => text.toLowerCase().match(/\p{L}{2,}/gu) ?? [];

// The catalogue's entries as {english, dutch}: each text whole, its lines
// joined, a plural's forms one after the other.
function entries() {
    const all = [];
    let field = null;
    for (const line of readFileSync(kCatalogue, 'utf8').split('\n')) {
        const start = /^(msgid|msgid_plural|msgstr(?:\[\d+\])?) (".*")$/.exec(line);
        const more = /^(".*")$/.exec(line);
        if (start) {
            if (start[1] === 'msgid') all.push({ english: '', dutch: '' });
            field = start[1].startsWith('msgstr') ? 'dutch' : 'english';
            all.at(-1)[field] += ' ' + JSON.parse(start[2]);
        } else if (more && field) {
            all.at(-1)[field] += JSON.parse(more[1]);
        }
    }
    return all;
}

const catalogue = entries().filter((e) => e.english.trim() !== '');  // not the header
const dutch = new Set(catalogue.flatMap((e) => wordsOf(e.dutch)));
export const englishWords = new Set(catalogue.flatMap((e) => wordsOf(e.english)).filter((w) => !dutch.has(w) && !kAlsoDutch.has(w)));

// The English words of the messages that `text` holds, in order.
export const englishIn = (text) => wordsOf(text).filter((w) => englishWords.has(w));
