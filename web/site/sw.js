// The lesson's worker. The site's own files come from the network while it answers, so that a new
// version reaches pupils at their first visit online, and from this version's cache when it does
// not. The build writes the version (a digest of the site's files) and the files' names in.
"use strict";

const SCOPE = new URL(self.registration.scope);
// Caches belong to the whole origin: the scope in the name keeps another copy of the site apart.
const CACHE_PREFIX = "doppler-effect " + SCOPE.pathname + " ";
const CACHE = CACHE_PREFIX + "{{version}}";
const FILES = {{files}}.map((name) => new URL(name, SCOPE).href);
const INDEX = new URL("index.html", SCOPE).href;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((address) => new Request(address, { cache: "no-cache" }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The cached file that answers a request, or null when the request is none of the site's files.
// The folder itself is its index.html; a query changes no file.
function siteFile(request) {
    if (request.method !== "GET")
        return null;
    const url = new URL(request.url);
    if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname))
        return null;
    const address = url.pathname === SCOPE.pathname ? INDEX : url.origin + url.pathname;
    return FILES.includes(address) ? address : null;
}

async function fromNetwork(request, file) {
    // Past the browser's HTTP cache: a server's long cache lifetime must not hide a new version.
    let response = await fetch(request.url, { cache: "no-cache", credentials: "same-origin" });
    // A navigation may not be answered with a redirected response; the body is what counts.
    if (response.redirected)
        response = new Response(response.body, { status: response.status, statusText: response.statusText, headers: response.headers });
    // Into this version's cache only while it is there: a newer worker may have removed it.
    if (response.ok && await caches.has(CACHE))
        await (await caches.open(CACHE)).put(file, response.clone());
    return response;
}

async function fromCache(file) {
    return (await caches.match(file, { cacheName: CACHE })) || Response.error();
}

// How long the network may keep a page waiting before the kept copy answers: a network that
// neither answers nor fails (a school's Wi-Fi at its edge) is as good as none. What the network
// brings later still goes into the cache, for the next visit.
const NETWORK_PATIENCE_MS = 4000;

async function answer(event, file) {
    const network = fromNetwork(event.request, file);
    event.waitUntil(network.catch(() => {}));
    let waited;
    const patience = new Promise((resolve) => { waited = setTimeout(resolve, NETWORK_PATIENCE_MS); });
    try {
        const first = await Promise.race([network, patience]);
        if (first)
            return first;
        return (await caches.match(file, { cacheName: CACHE })) || await network;
    } catch (offline) {
        return fromCache(file);
    } finally {
        clearTimeout(waited);
    }
}

self.addEventListener("fetch", (event) => {
    const file = siteFile(event.request);
    if (file)
        event.respondWith(answer(event, file));
});
