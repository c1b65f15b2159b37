// The page's worker: it keeps a copy of the page's folder, so that a page visited once opens
// and runs without a network. Each request goes to the network first, so a page that has
// changed is seen as soon as it can be fetched; the copy answers when the network cannot.
"use strict";

const store = "gainwise";
const files = ["./", "index.html", "page.js", "page.css", "gainwise.js", "gainwise.wasm",
               "DejaVuSansMono-cp437.woff2", "manifest.json", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

async function answer(request) {
  const cache = await caches.open(store);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
