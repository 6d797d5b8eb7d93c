// Keeps a copy of the game so that it starts and plays offline after a first visit.
//
// Network first: while the server answers, every file comes fresh from it (the server marks them
// no-cache and tags them, so an unchanged file costs a 304) and the copy is refreshed. When the
// network fails, or says nothing within a few seconds, the copy answers. Because the copy is never
// preferred while online, an update is picked up on the next load and the cache name need not change
// with the bundle.
'use strict';

const CACHE = 'octoblock-v1';
const PREFIX = 'octoblock-';
const BUNDLE = [
  './',
  'index.html',
  'octoblock.js',
  'octoblock.wasm',
  'octoblock.data',
  'manifest.webmanifest',
  'icon.svg',
  // The privacy page the game opens in a new tab.
  'privacy.html',
];
// Only the wait for the response's headers is bounded, not the download of a large body.
const NETWORK_TIMEOUT_MS = 4000;

const scope = new URL(self.registration.scope);
const bundleUrls = new Set(BUNDLE.map((name) => new URL(name, scope).href));

self.addEventListener('install', (event) => {
  // Revalidated rather than taken from the HTTP cache, so the copy is the server's current bundle.
  const requests = BUNDLE.map((name) => new Request(new URL(name, scope), { cache: 'no-cache' }));
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(requests))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE).map((name) => caches.delete(name))),
      )
      // The first visit's page is taken over at once, so that it works offline without a second visit.
      .then(() => self.clients.claim()),
  );
});

// The copy is kept under the address without its query: ?seed=5 and ?autoplay=1 are the same page.
// `refresh` says whether the network's answer is that file's new copy.
function cacheKeyOf(request) {
  if (request.method !== 'GET') {
    return null;
  }
  const url = new URL(request.url);
  if (url.origin !== scope.origin) {
    return null;
  }
  url.search = '';
  url.hash = '';
  if (bundleUrls.has(url.href)) {
    return { key: url.href, refresh: true };
  }
  // A navigation to another name inside the scope gets the page itself when offline; what the server
  // answers for that name is no copy of the page.
  if (request.mode === 'navigate' && url.href.startsWith(scope.href)) {
    return { key: new URL('./', scope).href, refresh: false };
  }
  return null;
}

function timeout(ms) {
  return new Promise((resolve, reject) => {
    setTimeout(() => reject(new Error('the network did not answer in time')), ms);
  });
}

async function networkFirst(event, { key, refresh }) {
  const network = fetch(event.request).then(async (response) => {
    if (refresh && response.ok && response.type === 'basic') {
      const cache = await caches.open(CACHE);
      await cache.put(key, response.clone());
    }
    return response;
  });
  // A refresh that arrives after the copy has answered still lands in the cache.
  event.waitUntil(network.catch(() => undefined));
  try {
    return await Promise.race([network, timeout(NETWORK_TIMEOUT_MS)]);
  } catch (error) {
    const cached = await caches.match(key);
    if (cached) {
      return cached;
    }
    // With no copy, a slow network is still better than none.
    return network;
  }
}

self.addEventListener('fetch', (event) => {
  const copy = cacheKeyOf(event.request);
  if (copy !== null) {
    event.respondWith(networkFirst(event, copy));
  }
});
