// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Links that carry a word list in their fragment, so that the list never
// reaches a web server: #woorden= and one letter for the form, then
// base64url:
//   d  the words compressed as deflate-raw
//   t  the words as they are (UTF-8), from a browser that cannot compress
// A link comes from outside: whatever it holds, reading it ends in the
// bytes it carries or in what is wrong with it, never in more than the
// game's limit of bytes, however well it is compressed.

const kPart = 'woorden=';  // the fragment's part that carries the list
const kStart = '#' + kPart;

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

// A piece of compressed data unpacks to at most about a thousand times its
// size: fed this little at a time, the unpacking never runs far past the
// limit before it is stopped there.
const kPiece = 1024;
// The bytes `data` unpacks to, or null when that is more than `limit`.
async function unpacked(data, limit) {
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

// The fragment of a link that carries `bytes`: compressed where the
// browser can, else as they are.
export async function linkFragment(bytes) {
    try {
        return kStart + 'd' + toBase64url(await compressed(bytes));
    } catch (e) {
        return kStart + 't' + toBase64url(bytes);  // no deflate-raw in this browser
    }
}

// What a link's fragment (location.hash) carries: null when it carries no
// word list at all, else what follows woorden=. Chat and mail apps add
// parts of their own (#woorden=d...&utm_source=chat) or percent-encode the
// fragment (#woorden%3Dd...): the list is the part called woorden, and the
// other parts count for nothing. Nothing a list needs is ever encoded, so
// every escape is read as the byte it stands for.
export function linkValue(hash) {
    if (!hash.startsWith('#')) return null;
    const fragment = hash.slice(1).replace(/%([0-9A-Fa-f]{2})/g, (escape, hex) => String.fromCharCode(parseInt(hex, 16)));
    for (const part of fragment.split('&')) {
        if (part.startsWith(kPart)) return part.slice(kPart.length);
    }
    return null;
}

// The list `value` (a linkValue) carries, as {bytes}, or {error} with
// 'damaged', 'tooLarge' (more than `limit` bytes) or 'cannotUnpack' (this
// browser has no deflate-raw).
export async function fromLink(value, limit) {
    const form = value.charAt(0);
    // Its base64url may be a third larger than what it carries.
    if (value.length > Math.ceil((limit + 1) * 4 / 3) + 1) return { error: 'tooLarge' };
    const data = fromBase64url(value.slice(1));
    if (!data || data.length === 0 || (form !== 'd' && form !== 't')) return { error: 'damaged' };
    if (data.length > limit) return { error: 'tooLarge' };
    if (form === 't') return { bytes: data };
    if (typeof DecompressionStream === 'undefined') return { error: 'cannotUnpack' };
    try {
        const bytes = await unpacked(data, limit);
        return bytes ? { bytes } : { error: 'tooLarge' };
    } catch (e) {
        return { error: 'damaged' };
    }
}
