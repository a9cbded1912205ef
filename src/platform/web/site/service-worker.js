// The site kept for visits without the network: every file of one build,
// each checked against the digest the build wrote here, in a cache named
// after the build. The site's files are answered from that cache; anything
// else goes to the network as it would without the worker. A new build is a
// new worker (its digests differ): it fills a cache of its own, and takes
// over once no tab runs the old build, or when the only tab asks before its
// program starts (page.js); the old build's cache goes then. So a tab never
// mixes the files of two builds.
"use strict";

const kVersion = "@BITPAINT_SITE_VERSION@";
// The site's files and the SHA-256 of each, as the build wrote them.
const kFiles = @BITPAINT_SITE_FILES@;
const kPrefix = "bitpaint-site-";
const kCache = kPrefix + kVersion;

const urlOf = (name) => new URL(name, self.registration.scope).href;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// The file as this build wrote it: fetched (the browser's HTTP cache may
// answer, as it holds what the page has just loaded), and when that is
// another build's, fetched again from the server.
async function fetchChecked(name) {
  for (const mode of ["default", "reload"]) {
    const response = await fetch(urlOf(name), { cache: mode });
    if (response.ok && hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer())) === kFiles[name])
      return response;
  }
  throw new Error(`the server's ${name} is not the one of the build ${kVersion}`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(kFiles);
    const responses = await Promise.all(names.map(fetchChecked));
    const cache = await caches.open(kCache);
    await Promise.all(names.map((name, i) => cache.put(urlOf(name), responses[i])));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((key) => key.startsWith(kPrefix) && key !== kCache).map((key) => caches.delete(key)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET")
    return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return;
  // The site's address alone (with ?skip-intro, say) is its page.
  let name = url.pathname.slice(scope.pathname.length);
  if (name === "" && request.mode === "navigate")
    name = "index.html";
  if (!Object.hasOwn(kFiles, name))
    return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(urlOf(name)))
    .then((kept) => kept || fetch(request)));
});

// A tab about to start its program asks the waiting worker of a new build to
// take over; it does when that tab is the site's only one, and answers
// whether it will (the old worker may finish its work first).
self.addEventListener("message", (event) => {
  if (event.data !== "take over" || !event.ports[0])
    return;
  event.waitUntil(self.clients.matchAll({ type: "window", includeUncontrolled: true }).then((tabs) => {
    const alone = tabs.length <= 1;
    event.ports[0].postMessage(alone);
    return alone ? self.skipWaiting() : undefined;
  }));
});
