// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The site's service worker (sw.js, written by web/site.mjs): it keeps the
// page and its files, so that the game plays without network, and a new
// version once one is published. Each version is a cache of its own,
// named from the hash of the files it keeps; the browser looks for a new
// sw.js whenever the page is opened, and a new one keeps its files and
// throws the old ones away. The page that is open plays on; the next one
// opened is the new version.

const kCache = '@CACHE@';
const kFiles = [/* @FILES@ */];  // {name, sha256}, as site.mjs wrote them
const kCachePrefix = 'letterjagt-';

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// Fetches `file` past the browser's cache and keeps it, once it is the
// very file of this version: a host's cache that still hands out the old
// one fails the install, which the browser tries again at the next visit.
async function keep(cache, file) {
    const response = await fetch(new Request(file.name, { cache: 'reload' }));
    if (!response.ok) throw new Error(`${file.name}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) !== file.sha256) throw new Error(`${file.name}: not of this version`);
    // Kept as a plain answer: a host that answers index.html by a redirect to
    // its folder would otherwise leave one that no page can be opened with.
    await cache.put(file.name, new Response(body, { headers: response.headers }));
}

self.addEventListener('install', (e) => {
    e.waitUntil((async () => {
        const cache = await caches.open(kCache);
        try {
            await Promise.all(kFiles.map((file) => keep(cache, file)));
        } catch (error) {
            await caches.delete(kCache);  // nothing half kept
            throw error;
        }
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (e) => {
    e.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(kCachePrefix) && name !== kCache) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// The file a request of this site asks for, or null: the page at the
// site's folder or as index.html, with any address settings (?dag), or
// one of the other files kept.
function keptName(request) {
    if (request.method !== 'GET') return null;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
    const name = url.pathname.slice(scope.pathname.length) || 'index.html';
    return kFiles.some((file) => file.name === name) ? name : null;
}

self.addEventListener('fetch', (e) => {
    const name = keptName(e.request);
    if (name === null) return;  // the network's, as without a worker
    e.respondWith((async () => (await caches.match(name, { cacheName: kCache })) ?? fetch(e.request))());
});
