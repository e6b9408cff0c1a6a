// The page opens offline once visited: every file of the page is kept in a
// cache as it is fetched, fetched afresh while online and taken from the
// cache when the network is not there. The season report and the plan the
// page opens are served from what the page put in the report's cache.
'use strict';

const kPage = 'zalvo-rindel-page';
const kReport = 'zalvo-rindel-report';
const kReports = ['report.html', 'plan.html'];
const kFiles = ['./', 'index.html', 'style.css', 'app.js', 'host.js', 'zalvo-rindel.js',
                'zalvo-rindel.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kPage).then((cache) => cache.addAll(kFiles))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const report = kReports.find((name) => url.pathname.endsWith('/' + name));
  if (report) {
    event.respondWith(caches.open(kReport).then((cache) => cache.match(report))
                          .then((found) => found || new Response('No such page yet', {status: 404})));
    return;
  }
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kPage).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.open(kPage).then((cache) => cache.match(event.request,
                                                                {ignoreSearch: true}))
                     .then((found) => found || Response.error())));
});
