// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Links that carry a word list (web/links.js), under node alone: what a
// link is made of comes back whole, and whatever else a link holds ends in
// a named error: damaged base64url, a form that does not exist, a
// truncated or foreign deflate stream, too much data, and a zip bomb that
// is stopped at the limit.
//   node --test links_test.mjs
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { test } from 'node:test';
import zlib, { deflateRawSync } from 'node:zlib';
import { fromLink, linkFragment, linkValue } from '../../web/links.js';

const kLimit = 1 << 20;  // the game's limit on a list, 1 MiB
const b64url = (bytes) => Buffer.from(bytes).toString('base64url');
const text = (bytes) => new TextDecoder().decode(bytes);

test('a list comes back whole from its link, compressed or as it is', async () => {
    const list = 'kerstboom\nVijfhonderd\néénhoorn\n'.repeat(50);
    const fragment = await linkFragment(new TextEncoder().encode(list));
    assert.match(fragment, /^#woorden=d[A-Za-z0-9_-]+$/);
    assert.equal(text((await fromLink(linkValue(fragment), kLimit)).bytes), list);
    assert.equal(text((await fromLink('t' + b64url(Buffer.from(list)), kLimit)).bytes), list);
});

test('the fragment is a list only when it says so', () => {
    const cases = [
        ['#woorden=dAbC', 'dAbC'],
        ['#woorden=', ''],
        ['#woorden=d\nmore', 'd\nmore'],
        ['#woord=dAbC', null],
        ['', null],
        ['#x#woorden=d', null],
        // What chat and mail apps make of a link on its way.
        ['#woorden=dAbC&utm_source=chat', 'dAbC'],
        ['#woorden=dAbC&utm_source=chat&fbclid=IwAR0x', 'dAbC'],
        ['#woorden=dAbC&', 'dAbC'],
        ['#utm_source=chat&woorden=dAbC', 'dAbC'],
        ['#woorden%3DdAbC', 'dAbC'],
        ['#woorden%3ddAbC%26utm_source%3Dchat', 'dAbC'],
        ['#%77oorden=dAbC', 'dAbC'],
        ['#utm_source=chat', null],
        ['#woordenlijst=dAbC', null],
        // An escape that stands for nothing is kept, and so damages the list.
        ['#woorden=d%zzAbC', 'd%zzAbC'],
        ['#woorden=d%41bC', 'dAbC'],
    ];
    for (const [hash, value] of cases) assert.equal(linkValue(hash), value, JSON.stringify(hash));
});

test('a link with the parts of a chat app still gives its list', async () => {
    const list = 'kerstboom\nvijfhonderd\n';
    const fragment = await linkFragment(new TextEncoder().encode(list));
    for (const hash of [fragment + '&utm_source=chat&utm_medium=x', fragment.replace('=', '%3D') + '%26fbclid%3Dabc']) {
        assert.equal(text((await fromLink(linkValue(hash), kLimit)).bytes), list, hash.slice(-30));
    }
});

test('whatever else a link holds ends in a named error', async () => {
    const deflated = deflateRawSync(Buffer.from('kerstboom\n'.repeat(100)));
    const cases = [
        ['empty', '', 'damaged'],
        ['only the form', 'd', 'damaged'],
        ['a form that does not exist', 'x' + b64url(Buffer.from('kerstboom\n')), 'damaged'],
        ['plain base64 signs', 'd' + deflated.toString('base64').replace(/[A-Za-z0-9]/g, '') + '+/==', 'damaged'],
        ['padding', 't' + Buffer.from('kerstboom\n').toString('base64'), 'damaged'],
        ['not base64 at all', 'd<img src=x onerror=alert(1)>', 'damaged'],
        ['a control character', 't\u0000AAAA', 'damaged'],
        ['a truncated stream', 'd' + b64url(deflated.subarray(0, deflated.length - 3)), 'damaged'],
        ['bytes that are no deflate stream', 'd' + b64url(Buffer.from([0xff, 0xff, 0xff, 0xff, 0x00, 0x13])), 'damaged'],
        ['more than the limit as it is', 't' + b64url(Buffer.alloc(kLimit + 1, 0x61)), 'tooLarge'],
        ['a value far longer than any list', 't' + 'A'.repeat(2 * kLimit), 'tooLarge'],
    ];
    for (const [what, value, error] of cases) {
        const got = await fromLink(value, kLimit);
        assert.deepEqual(got, { error }, what);
    }
});

// `n` MiB of one letter, compressed: about a thousandth of that.
async function bomb(n) {
    const piece = Buffer.alloc(1 << 20, 0x61);
    const deflate = zlib.createDeflateRaw({ level: 9 });
    const chunks = [];
    deflate.on('data', (c) => chunks.push(c));
    const ended = once(deflate, 'end');
    for (let i = 0; i < n; i++) {
        if (!deflate.write(piece)) await once(deflate, 'drain');
    }
    deflate.end();
    await ended;
    return Buffer.concat(chunks);
}

test('a zip bomb is stopped at the limit, not unpacked', async () => {
    // 256 MiB in about 256 kB: stopped once the limit is passed, long
    // before the end, so the memory it takes stays far below that.
    const data = await bomb(256);
    const before = process.memoryUsage().rss;
    assert.deepEqual(await fromLink('d' + b64url(data), kLimit), { error: 'tooLarge' });
    assert.ok(process.memoryUsage().rss - before < 64 << 20, 'the unpacking stopped early');
    // Just at the limit it unpacks, one byte more it does not.
    const at = (n) => fromLink('d' + b64url(deflateRawSync(Buffer.alloc(n, 0x61))), kLimit);
    assert.equal((await at(kLimit)).bytes.length, kLimit);
    assert.deepEqual(await at(kLimit + 1), { error: 'tooLarge' });
});
