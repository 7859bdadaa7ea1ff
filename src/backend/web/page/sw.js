// The page's service worker: it keeps every file of the page in a cache named after this build,
// so an installed page starts without a network; the cache of an older build is dropped once
// this one is in place. The site tool fills in the build's name and its files.
'use strict';
var BUILD = '@BUILD@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(BUILD).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== BUILD; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The cached copy first (the files of one build never change), the network for anything else;
// a page address with a query (?seed=3) is the cached page.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(BUILD).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      if (event.request.mode === 'navigate') {
        return fetch(event.request).catch(function () { return cache.match('./'); });
      }
      return fetch(event.request);
    });
  }));
});
