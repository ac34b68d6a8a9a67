// The page's service worker: keeps one copy of the whole bundle, so a second visit loads and
// plays with the network off. It knows no build of its own: each index.html names its version
// and files (two meta tags the build writes), and a build's files are kept in a cache of that
// version, "brimly-<version>"; a small cache "brimly-meta" says which version is complete.
//
// - The page itself comes from the network when there is one, so a new build is seen at the
//   next visit; the worker then fetches that build's files past the HTTP cache into a cache of
//   their own, and only once all of them are in does it make that version the current one and
//   drop the others. Without a network the current version's page is served.
// - The page asks for its files with ?v=<its version>; they come from the cache of that version,
//   else from the network. A page never runs with files of another build.
const PREFIX = "brimly-";
const META = PREFIX + "meta";

async function currentVersion() {
  const answer = await (await caches.open(META)).match("current");
  return answer ? answer.text() : null;
}

function bundleOf(html) {
  const read = (name) => {
    const found = new RegExp(`<meta name="${name}" content="([^"]*)">`).exec(html);
    return found ? found[1] : null;
  };
  const version = read("brimly-version");
  const files = read("brimly-files");
  return version && files ? { version, files: files.split(" ").filter((f) => f) } : null;
}

// Keeps the build of `html` (the page as the network gave it), unless it is kept already.
async function keep(html) {
  const bundle = bundleOf(html);
  if (!bundle || (await currentVersion()) === bundle.version) return;
  const cache = await caches.open(PREFIX + bundle.version);
  await cache.addAll(bundle.files.map((f) => new Request(`${f}?v=${bundle.version}`, { cache: "reload" })));
  await cache.put("index.html", new Response(html, { headers: { "Content-Type": "text/html" } }));
  await (await caches.open(META)).put("current", new Response(bundle.version));
  for (const key of await caches.keys())
    if (key.startsWith(PREFIX) && key !== META && key !== PREFIX + bundle.version) await caches.delete(key);
}

async function fetchAndKeep(request) {
  const fresh = await fetch(request, { cache: "no-cache" });
  if (fresh.ok) await keep(await fresh.clone().text());
  return fresh;
}

self.addEventListener("install", (event) => {
  // The page that registered this worker was not seen by it: its build is kept now.
  event.waitUntil(fetchAndKeep(new Request("./")).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

async function page(event) {
  try {
    const fresh = await fetch(event.request);
    if (fresh.ok) event.waitUntil(fresh.clone().text().then(keep).catch(() => {}));
    return fresh;
  } catch (e) {
    const version = await currentVersion();
    const cached = version && (await caches.match("index.html", { cacheName: PREFIX + version }));
    if (cached) return cached;
    throw e;
  }
}

async function file(request) {
  const url = new URL(request.url);
  const version = url.searchParams.get("v") || (await currentVersion());
  // (caches.match with a cache's name opens no cache that is not there.)
  const key = url.pathname.split("/").pop() + "?v=" + version;
  const cached = version && (await caches.match(key, { cacheName: PREFIX + version }));
  return cached || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === "navigate" ? page(event) : file(request));
});
