// A tiny static server for the built site, on 127.0.0.1 and a free port.
// Tests can make chosen files answer 404 (`missing`) or serve broken bytes
// in their place (`broken`), as a badly uploaded site would; it also counts
// the bytes it sends, for the web benchmark's transfer size, and keeps the
// paths asked for, in order, for tests of what a page fetches. A `prelude`
// script is put first in the page, before its own, for a browser whose
// driver cannot run a script there itself (WebKit over WebDriver).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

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
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// root: the site folder. missing: paths relative to the root ("img/MAP.png")
// answered with 404. broken: { path: Buffer } served instead of the file.
// prelude: JavaScript source, served as PRELUDE and loaded first by index.html.
const PRELUDE = '__olvend-test-prelude.js';
// held: paths answered only once release(path) is called, as a slow line
// would bring them.
export async function startServer({ root, missing = [], broken = {}, prelude = null, held = [] }) {
  const rootDir = path.resolve(root);
  const gone = new Set(missing);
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
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).replace(/^\/+/, '');
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel === '' || rel.endsWith('/')) rel += 'index.html';
    requested.push(rel);
    const file = path.resolve(rootDir, rel);
    const answer = (status, type, body) => {
      res.writeHead(status, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : body);
      if (status === 200) sent.set(rel, (sent.get(rel) || 0) + body.length);
    };
    const type = TYPES[path.extname(rel).toLowerCase()] || 'application/octet-stream';
    if (!file.startsWith(rootDir + path.sep) || gone.has(rel)) {
      answer(404, 'text/plain', Buffer.from('not found\n'));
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
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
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
