// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's files for hosts, made at build time (web/CMakeLists.txt):
//   node site.mjs shell TEMPLATE ICON OUT
//     the page's shell (letterjagt.html) with the game's icon inside it
//   node site.mjs site PAGE DIR ICON_192 ICON_512
//     a folder for any static host: the page as index.html with its web
//     app manifest, the icons, and a service worker that keeps them for
//     offline play, in a cache named from the hash of what it keeps.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// `text` with `token` replaced by `value`, which must be there once.
function filled(text, token, value, what) {
    const parts = text.split(token);
    if (parts.length !== 2) throw new Error(`${what} holds ${token} ${parts.length - 1} times, not once`);
    return parts.join(value);
}

function shell(template, icon, out) {
    const page = filled(readFileSync(template, 'utf8'), '@ICON@', 'data:image/png;base64,' + readFileSync(icon).toString('base64'), template);
    writeFileSync(out, page);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

function site(pagePath, dir, icon192, icon512) {
    mkdirSync(dir, { recursive: true });
    const page = readFileSync(pagePath, 'utf8');
    const description = /<meta name="description" content="([^"]*)">/.exec(page)?.[1];
    if (!description) throw new Error(`${pagePath} has no description`);
    // What the browser takes from the manifest to install the page as an
    // app: its name, its icons (192 and 512 pixels square are what
    // installing asks for), full screen, and any way up: upright the keys
    // go below the picture, on its side beside it.
    const manifest = {
        name: 'LETTERJAGT',
        short_name: 'Letterjagt',
        description,
        lang: 'nl',
        dir: 'ltr',
        id: './',
        start_url: './',
        scope: './',
        display: 'fullscreen',
        orientation: 'any',
        background_color: '#000000',
        theme_color: '#000000',
        categories: ['education', 'games'],
        icons: [
            { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
            { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
        ],
    };
    // The page's head names the manifest: only this page installs and
    // keeps itself (web/offline.js); the one-file page stays one file.
    const links = '<link rel="manifest" href="manifest.webmanifest">\n<link rel="apple-touch-icon" href="icon-192.png">\n';
    const files = {
        'index.html': Buffer.from(page.replace('</head>', links + '</head>')),
        'manifest.webmanifest': Buffer.from(JSON.stringify(manifest, null, 2) + '\n'),
        'icon-192.png': readFileSync(icon192),
        'icon-512.png': readFileSync(icon512),
    };
    const kept = Object.entries(files).map(([name, bytes]) => ({ name, sha256: sha256(bytes) }));
    const version = sha256(kept.map((f) => f.name + ' ' + f.sha256 + '\n').join('')).slice(0, 16);
    let worker = readFileSync(join(here, 'service_worker.js'), 'utf8');
    worker = filled(worker, '@CACHE@', 'letterjagt-' + version, 'service_worker.js');
    worker = filled(worker, '[/* @FILES@ */]', JSON.stringify(kept), 'service_worker.js');
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(dir, name), bytes);
    writeFileSync(join(dir, 'sw.js'), worker);
}

const [command, ...args] = process.argv.slice(2);
if (command === 'shell' && args.length === 3) {
    shell(...args);
} else if (command === 'site' && args.length === 4) {
    site(...args);
} else {
    console.error('usage: node site.mjs shell TEMPLATE ICON OUT\n       node site.mjs site PAGE DIR ICON_192 ICON_512');
    process.exit(2);
}
