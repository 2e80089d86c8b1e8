// The bytes a first visit fetches by the time the page is idle: the game
// started and its files in, the site kept for offline play (the worker
// installed and told what to keep), and nothing asked for since. In
// Debian's Chromium, the site served as a static host serves it (gzipped,
// kept ten minutes, revalidated by its ETag), for three players:
// Japanese on a desktop at device pixel ratio 1, Chinese (simplified) at 2,
// English on a phone at 3. Prints each visit's total, its share of
// pictures, and the worker's kept files.
//   node bench-idle.mjs
import { launchBrowser } from './lib/browser.mjs';
import { SITE } from './lib/paths.mjs';
import { startServer } from './lib/server.mjs';

const KB = 1024;
const PLAYERS = [
  ['ja, DPR 1, 1280x720', 'ja', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }],
  ['zh_CN, DPR 2, 1280x720', 'zh_CN', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 2 }],
  [
    'en, DPR 3, a 390x844 phone',
    'en',
    { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  ],
];
// Idle: no file asked for in this many polls of 100 ms in a row.
const QUIET_POLLS = 20;

const sum = (entries) => entries.reduce((total, [, bytes]) => total + bytes, 0);

console.log('Olvend: bytes fetched by the time a first visit is idle (served gzipped, kept 10 minutes)');
for (const [label, code, context] of PLAYERS) {
  const server = await startServer({ root: SITE, compress: true, cacheSeconds: 600 });
  const browser = await launchBrowser(context);
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(`${server.url}?debug&lang=${code}`);
    await page.waitForFunction(() => window.olvend && window.olvend.ready, null, { timeout: 120000 });
    await page.evaluate(() => window.olvend.ready);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    let quiet = 0;
    let count = server.requested.length;
    while (quiet < QUIET_POLLS) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      quiet = server.requested.length === count ? quiet + 1 : 0;
      count = server.requested.length;
    }
    const sent = [...server.sent.entries()];
    const kept = await page.evaluate(async () => {
      let files = 0;
      for (const name of await caches.keys()) files += (await (await caches.open(name)).keys()).length;
      return files;
    });
    const pictures = sent.filter(([file]) => /^(img|first)/.test(file));
    console.log(
      `  ${label.padEnd(28)} ${(sum(sent) / KB).toFixed(0).padStart(6)} KB` +
        `  (pictures ${(sum(pictures) / KB).toFixed(0)} KB, ${sent.length} files; ${kept} kept)`,
    );
  } finally {
    await browser.close();
    await server.close();
  }
}
