// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// Offline play on a host: the site's page (web/site.mjs writes it beside its
// manifest and its service worker, sw.js) has the worker keep it, so that
// it opens and plays without network and takes a new version once one is
// published. The one-file page names no manifest and registers nothing,
// from disk or anywhere.
if (document.querySelector('link[rel="manifest"]') && location.protocol !== 'file:' && 'serviceWorker' in navigator) {
    // After the page's own start, which the worker's fetching would slow.
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn('LETTERJAGT: no offline play here:', e));
    });
}
