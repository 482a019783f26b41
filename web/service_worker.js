// The page's service worker: every file of the page is kept in a cache as it is fetched, so
// the page also runs offline once it has run online (installed on a phone, a tablet or a
// kiosk). The network comes first, so a new release is taken as soon as it can be fetched;
// the cache answers only when the network does not. Only the page's own files go through it.
"use strict";

var cacheName = "prismora";
var files = ["./", "index.html", "page.js", "page.css", "prismora.js", "favicon.ico",
             "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(files);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request).then(function (answer) {
    if (answer.ok) {
      var copy = answer.clone();
      caches.open(cacheName).then(function (cache) {
        cache.put(request, copy);
      });
    }
    return answer;
  }, function () {
    return caches.match(request, {ignoreSearch: true}).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
