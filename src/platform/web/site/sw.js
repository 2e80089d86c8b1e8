// The service worker: after one visit the game plays without a network,
// from a cache named after the site's build. The build's name and its
// files are written in by stamp-site.sh. It keeps what this player's screen
// and language draw, and no more: the page, the game, the music and what
// the browser asks for on every visit at once (AT_INSTALL); of the fonts and the pictures (ON_DEMAND) only those the
// page has fetched and draws, as it tells the worker (page.js): its
// language's font and picture variants, the set of pictures its screen's
// scale wants (img/, img@2x/ or img@3x/: three sets kept whole would be
// nine times img/'s bytes, most never drawn). The rest (the other
// languages', the other sets, the title's stand-in, the app's largest icon,
// the licences, a link's preview) a player fetches only if he needs it.
// A page drawn offline at another scale draws the set kept, scaled.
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
// The page, the game, the music, the tab's icon and the app's manifest with
// the one icon of it the browser reads on every visit (for the app's
// install; without it, an offline page has a warning on its console).
const AT_INSTALL = /^(index\.html|page\.js|page\.css|olvend\.wasm|olvend\.webmanifest|icon-(32|192)\.png|mp3\/.+)$/;
const ON_DEMAND = /^(fonts\/[^/]*\.woff2|img\/.+|img@[0-9]+x\/.+)$/;

// Past the browser's own cache, which may hold a file of another build.
const fresh = (file) => new Request(encodeURI(file), { cache: 'no-cache' });

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.filter((file) => AT_INSTALL.test(file)).map(fresh));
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

// {keep: "fonts/NAME.woff2"} from a page: a font or a picture it draws, kept too.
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
