// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A static host on 127.0.0.1 for the page's tests, as a plain web server
// is one: the files of a folder (the folder's address gives its
// index.html), each with the headers given (a Content-Security-Policy,
// say), 404 for anything else. It notes every path asked for. `root` may
// be changed while it runs (a new version published) and the server
// closed (the network gone).
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import { extname, join, normalize } from 'node:path';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

export async function serve(root, headers = {}) {
    const host = { root, headers, asked: [] };
    const server = http.createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        host.asked.push(path);
        const file = normalize(join(host.root, path.endsWith('/') ? path + 'index.html' : path));
        try {
            if (!file.startsWith(normalize(host.root))) throw new Error('outside the folder');
            const body = await readFile(file);
            response.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream', ...host.headers });
            response.end(body);
        } catch {
            response.writeHead(404, host.headers);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    host.url = `http://127.0.0.1:${server.address().port}/`;
    host.close = () => new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
    });
    return host;
}
