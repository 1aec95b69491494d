// The page's service worker: it keeps the page's files, so that the quiz
// plays without a network after the first visit. Every file is asked of the
// server first (a school's server may carry a newer build) and kept; without
// a network, the kept copy serves, whatever the query (?clock=&keys=).
"use strict";
const CACHE = "zarv-quiz";
const FILES = ["./", "index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const kept = new URL(request.url);
      kept.search = "";
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then(cache => cache.put(kept, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then(kept => kept || Response.error())));
});
