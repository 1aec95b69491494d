// The page's service worker: it keeps the page's own files, and nothing
// else, so that the quiz plays without a network after the first visit.
//
// The build puts the list of those files in front of this script
// (self.zarvBuild: the build's version and each file's SHA-256), so that
// every new build is a new worker to the browser, whatever the server's
// headers say. Each version keeps its files in a cache of its own, named
// after the worker's folder and the version; the files are served from it
// first. The browser looks for a new worker at every visit; a new version
// downloads beside the old one and takes over at the next visit, when no
// page of the old one is open any more. Then the old caches are deleted.
"use strict";
const build = self.zarvBuild;
const folder = new URL("./", self.location.href);
const prefix = "zarv-quiz " + folder.pathname + " ";
const cacheName = prefix + build.version;
// A server that accepts and never answers does not keep an install waiting.
const timeoutMs = 3000;
// The page itself stands at the folder's own address too.
const page = "index.html";

// The file of the list that a URL asks for, or null: the query is the
// page's own settings (?clock=&keys=), never another file.
function listed(url) {
  const asked = new URL(url);
  if (asked.origin !== folder.origin || !asked.pathname.startsWith(folder.pathname)) return null;
  const name = asked.pathname.slice(folder.pathname.length) || page;
  return Object.hasOwn(build.files, name) ? name : null;
}

function hex(buffer) {
  return [...new Uint8Array(buffer)].map(byte => byte.toString(16).padStart(2, "0")).join("");
}

// A copy to keep of the response, if it holds exactly this build's file:
// its bytes and type only (a redirect or a Vary of the server's would stop
// the copy from answering the page's own address).
async function thisBuilds(name, response) {
  if (!response || !response.ok || response.type !== "basic") return null;
  const bytes = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", bytes)) !== build.files[name]) return null;
  const type = response.headers.get("Content-Type");
  return new Response(bytes, { headers: type ? { "Content-Type": type } : {} });
}

async function fetchWithin(url, cache) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  try {
    return await fetch(url, { cache, mode: "same-origin", signal: abort.signal });
  } finally {
    clearTimeout(timer);
  }
}

// One file of this build: from the browser's own cache where it holds this
// build's copy (the page's visit has just downloaded it), else from the
// server. Where the page was opened at the folder's own address, that copy
// of the page is the one the browser holds.
async function download(name, sameAs) {
  for (const url of sameAs) {
    const held = await thisBuilds(name, await fetchWithin(url, "only-if-cached").catch(() => null));
    if (held) return held;
  }
  const fresh = await thisBuilds(name, await fetchWithin(new URL(name, folder), "reload"));
  if (!fresh) throw new Error(name + " on the server is not the file of this version");
  return fresh;
}

// The page's addresses that the open pages used, for the page's file.
async function pageAddresses() {
  const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  const addresses = windows.map(client => new URL(client.url)).filter(url => listed(url.href) === page);
  return [...new Set([...addresses.map(url => url.href), new URL(page, folder).href])];
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const addresses = await pageAddresses();
    // The files a quiz needs come at once; the rest (the list editor's) when
    // first asked for.
    for (const name of build.install) {
      if (await cache.match(new URL(name, folder))) continue;
      const same = name === page ? addresses : [new URL(name, folder).href];
      await cache.put(new URL(name, folder), await download(name, same));
    }
    // The first version takes over the page that installed it; a later one
    // waits for the next visit.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      // Earlier versions of this folder's page, and the single cache of the
      // first worker, which kept whatever the site served.
      if ((name.startsWith(prefix) && name !== cacheName) || name === "zarv-quiz") await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", event => {
  const request = event.request;
  const name = request.method === "GET" ? listed(request.url) : null;
  // Every other address is the site's own business: not answered here, and
  // never kept.
  if (name === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const key = new URL(name, folder);
    const kept = await cache.match(key);
    if (kept) return kept;
    const response = await fetch(request);
    const mine = await thisBuilds(name, response);
    if (mine) event.waitUntil(cache.put(key, mine));
    return response;
  })());
});
