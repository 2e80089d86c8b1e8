// A tiny static server for the built site, on 127.0.0.1 (or another
// loopback address: 127.0.0.2 is another site) and a free port, at the
// root or under a path of its own, as a game portal serves an uploaded zip.
// Tests can make chosen files answer 404 (`missing`) or 403 (`forbidden`,
// as hosts that answer a missing file so do) or serve broken bytes in their
// place (`broken`), as a badly uploaded site would; it also counts
// the bytes it sends, for the web benchmark's transfer size, and keeps the
// paths asked for, in order, for tests of what a page fetches. A `prelude`
// script is put first in the page, before its own, for a browser whose
// driver cannot run a script there itself (WebKit over WebDriver).
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.webp': 'image/webp',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// The types a host compresses.
const COMPRESSED = /^(text\/|application\/(wasm|json|manifest\+json)|image\/svg)/;

// root: the site folder (null: none, only `pages`). host: the loopback
// address listened on. base: the path the site is served under, '/' or
// '/games/olvend/' (say); paths outside it answer 404. missing: paths
// relative to the site ("img/MAP.png") answered with 404; forbidden: with
// 403. broken: { path: Buffer } served instead of the file. pages:
// { path: HTML } served as they are, a page of the test's own beside the
// site (a portal's page round its frame); their paths are from the server's
// root, not the site's.
// prelude: JavaScript source, served as PRELUDE and loaded first by index.html.
// compress: gzip the text and the wasm for a client that takes it, as
// static hosts do (GitHub Pages, Netlify, a CDN in front of a portal); the
// pictures, fonts and music are compressed already and go as they are.
const PRELUDE = '__olvend-test-prelude.js';
// held: paths answered only once release(path) is called, as a slow line
// would bring them. cacheSeconds: how long a browser may keep each answer
// (as a static host says it, with an ETag to revalidate it by); by default
// nothing is kept.
export async function startServer({
  root,
  host = '127.0.0.1',
  base = '/',
  missing = [],
  forbidden = [],
  broken = {},
  pages = {},
  prelude = null,
  held = [],
  compress = false,
  cacheSeconds = 0,
}) {
  if (!base.startsWith('/') || !base.endsWith('/')) throw new Error(`base ${base}: not a folder's path`);
  const rootDir = root === null ? null : path.resolve(root);
  const gone = new Set(missing);
  const refused = new Set(forbidden);
  const holding = new Map(
    held.map((rel) => {
      let release;
      const released = new Promise((resolve) => {
        release = resolve;
      });
      return [rel, { released, release }];
    }),
  );
  const sent = new Map(); // path -> bytes
  const requested = []; // paths, as asked for
  const server = http.createServer((req, res) => {
    let asked;
    try {
      asked = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (asked.endsWith('/')) asked += 'index.html';
    let rel = null; // the path in the site
    const answer = (status, type, plain) => {
      const headers = {
        'Content-Type': type,
        'Cache-Control': cacheSeconds > 0 ? `public, max-age=${cacheSeconds}` : 'no-store',
      };
      // Where answers may be kept, each names its bytes (an ETag), and one
      // asked for again with that name is answered "not modified", as a
      // static host answers a revalidation.
      if (cacheSeconds > 0 && status === 200) {
        headers.ETag = `"${crypto.createHash('sha256').update(plain).digest('hex').slice(0, 16)}"`;
        if (req.headers['if-none-match'] === headers.ETag) {
          res.writeHead(304, headers);
          res.end();
          return;
        }
      }
      let body = plain;
      if (compress && COMPRESSED.test(type) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = zlib.gzipSync(plain, { level: 6 });
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(status, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (status === 200 && rel !== null) sent.set(rel, (sent.get(rel) || 0) + body.length);
    };
    const page = asked.replace(/^\/+/, '');
    if (Object.hasOwn(pages, page)) {
      answer(200, TYPES['.html'], Buffer.from(pages[page]));
      return;
    }
    if (!asked.startsWith(base) || rootDir === null) {
      answer(404, 'text/plain', Buffer.from('not found\n'));
      return;
    }
    rel = asked.slice(base.length).replace(/^\/+/, '');
    requested.push(rel);
    const file = path.resolve(rootDir, rel);
    const type = TYPES[path.extname(rel).toLowerCase()] || 'application/octet-stream';
    if (!file.startsWith(rootDir + path.sep) || gone.has(rel)) {
      answer(404, 'text/plain', Buffer.from('not found\n'));
      return;
    }
    if (refused.has(rel)) {
      answer(403, 'text/html; charset=utf-8', Buffer.from('<!doctype html><title>403 Forbidden</title>\n'));
      return;
    }
    if (prelude !== null && rel === PRELUDE) {
      answer(200, TYPES['.js'], Buffer.from(prelude));
      return;
    }
    if (broken[rel]) {
      answer(200, type, broken[rel]);
      return;
    }
    const serve = () =>
      fs.readFile(file, (err, body) => {
        if (err) answer(404, 'text/plain', Buffer.from('not found\n'));
        else if (prelude !== null && rel === 'index.html') {
          answer(200, type, Buffer.from(String(body).replace(/<head>/i, `$&<script src="${PRELUDE}"></script>`)));
        } else answer(200, type, body);
      });
    if (holding.has(rel)) holding.get(rel).released.then(serve);
    else serve();
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, host, resolve);
  });
  const { port } = server.address();
  return {
    // The site's address (under base).
    url: `http://${host}:${port}${base}`,
    // The server's own, for its pages.
    origin: `http://${host}:${port}`,
    // Bytes sent per path since the start or the last reset.
    sent,
    // Every path asked for since the start, in order (index.html for "/").
    requested,
    release: (rel) => holding.get(rel).release(),
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}
