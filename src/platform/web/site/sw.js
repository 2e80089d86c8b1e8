// The service worker: after one visit the whole site is kept in a cache
// named after its build, and the game plays without a network. The build's
// name and its files are written in by stamp-site.sh. The languages' fonts
// and their variants of pictures (img/CODE/) are the exception: each is
// kept once a page has shown its language (the page tells the worker,
// below), so that a player fetches nothing of a language he never reads.
// So are the denser sets of pictures (img@2x/, img@3x/): a page fetches the
// one its screen needs, and each of its files is kept once fetched; three
// sets kept whole would be nine times img/'s bytes, most never drawn. And
// the title's stand-in (first/), fetched only on a dense screen.
//
// A page is always one build, never a mix: the page itself (index.html)
// comes from the network when there is one, and when it names a newer build
// than this worker's, this worker drops its cache, so that everything that
// page asks for comes from the network too; the newer build's worker takes
// over as soon as it has cached its own files, and deletes the old cache.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = `olvend-${BUILD}`;
const PAGE = new URL('index.html', self.registration.scope).href;
const STAMP = /<meta name="olvend-build" content="([^"]*)"/;
const ON_DEMAND = /^(fonts\/[^/]*\.woff2|img\/[^/]+\/[^/]+|img@[0-9]+x\/.+|first\/.+)$/;
// Never asked for by the page: the browser's tab icon, which it keeps itself,
// and a link's preview, which only a preview's fetcher reads.
const NOT_KEPT = /^(favicon\.ico|preview\.jpg)$/;

// Past the browser's own cache, which may hold a file of another build.
const fresh = (file) => new Request(encodeURI(file), { cache: 'no-cache' });

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.filter((file) => !ON_DEMAND.test(file) && !NOT_KEPT.test(file)).map(fresh));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The page's own fetch starts with the navigation, not once this worker
    // has started up: on a slow phone the worker's start is a good part of a
    // second visit's time to the title.
    await self.registration.navigationPreload?.enable();
    for (const name of await caches.keys()) {
      if (name.startsWith('olvend-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// {keep: "fonts/NAME.woff2"} from a page: a font or a picture it has fetched, kept too.
self.addEventListener('message', (event) => {
  const file = event.data && event.data.keep;
  if (!FILES.includes(file) || !ON_DEMAND.test(file)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    if (!(await cache.match(encodeURI(file)))) await cache.add(fresh(file));
  })());
});

async function page(request, preloaded) {
  let response;
  try {
    response = (await preloaded) || (await fetch(request));
  } catch (error) {
    const kept = await caches.match(PAGE, { cacheName: CACHE });
    if (kept) return kept;
    throw error;
  }
  if (!response.ok) return response;
  const text = await response.text();
  const stamp = STAMP.exec(text);
  if (stamp && stamp[1] !== BUILD) await caches.delete(CACHE);
  return new Response(text, { status: response.status, statusText: response.statusText, headers: response.headers });
}

async function file(request) {
  const kept = await caches.match(request, { cacheName: CACHE });
  return kept || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(request.mode === 'navigate' ? page(request, event.preloadResponse) : file(request));
});
