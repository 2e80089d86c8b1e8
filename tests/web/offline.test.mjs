// The site as an app: installable (its manifest, its icons, its service
// worker), played offline after one visit to the desktop's exact trace, a new
// build taking over whole on the next visit, and the page held to its
// Content-Security-Policy.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';

import { DESKTOP, gameReady, launchBrowser, openGame } from './lib/browser.mjs';
import { desktopTrace, scriptText } from './lib/desktop.mjs';
import { complaints, replay, startByKey, until } from './lib/game.mjs';
import { pageLanguages } from './lib/languages.mjs';
import { ROOT, SITE } from './lib/paths.mjs';
import { decodePng } from './lib/png.mjs';
import { startServer } from './lib/server.mjs';

// Waits until the site's service worker controls the page and has kept the
// site, the page's language's font too (the worker keeps a language's font
// once a page shows it); returns the names of the caches.
// Waits until the worker keeps the site as this page draws it: its
// language's font and the pictures of img/ in its language (a desktop page
// at device pixel ratio 1 draws that set; the worker keeps each picture as
// the page tells it, after the page has all its files).
async function kept(page, root = SITE) {
  const code = (await page.evaluate(() => document.documentElement.lang)).replace(/-/g, '_');
  const font = (await pageLanguages()).fontOf(code);
  // Each in the page's language's own, where it has one.
  const pictures = fs
    .readdirSync(path.join(root, 'img'), { withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) =>
      fs.existsSync(path.join(root, 'img', code, entry.name)) ? `img/${code}/${entry.name}` : `img/${entry.name}`,
    );
  await until(
    () =>
      page.evaluate(
        async (files) => {
          const registration = await navigator.serviceWorker.getRegistration();
          if (
            registration === undefined ||
            registration.active === null ||
            registration.active.state !== 'activated' ||
            navigator.serviceWorker.controller === null
          )
            return false;
          for (const file of files) if ((await caches.match(encodeURI(file))) === undefined) return false;
          return true;
        },
        [font, ...pictures],
      ),
    'the service worker to keep the site',
  );
  return page.evaluate(() => caches.keys());
}

const buildOf = (html) => /<meta name="olvend-build" content="([0-9a-f]+)"/.exec(html)[1];

// A browser and a server of the test's own, on a site folder of its own.
async function openSite(t, root) {
  const server = await startServer({ root });
  const browser = await launchBrowser(DESKTOP);
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const logs = [];
  page.on('console', (message) => logs.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => logs.push({ type: 'pageerror', text: String(error) }));
  return {
    page,
    logs,
    browser,
    url: () => `${server.url}?debug`,
    stopServer: async () => server.close(),
  };
}

test('installable: a manifest with its icons and a service worker, no installability errors', async (t) => {
  const { page, context, server } = await openGame(t);
  await kept(page);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');

  const { url, data } = await cdp.send('Page.getAppManifest');
  assert.ok(url.endsWith('/olvend.webmanifest'), `manifest at ${url}`);
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'Olvend');
  assert.equal(manifest.short_name, 'Olvend');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display), `display ${manifest.display}`);
  assert.equal(manifest.orientation, 'landscape');
  assert.ok(manifest.theme_color && manifest.background_color, 'theme and background colours');
  assert.equal(manifest.start_url, './', 'the start is relative to wherever the site is served');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((entry) => entry.sizes === `${size}x${size}`);
    assert.ok(icon, `no ${size} px icon`);
    const response = await fetch(new URL(icon.src, server.url));
    const image = decodePng(Buffer.from(await response.arrayBuffer()));
    assert.deepEqual([image.width, image.height], [size, size], `${icon.src} is not ${size}x${size}`);
  }
});

test("after one visit, with the network off, a reload plays an ending to the desktop's exact trace", async (t) => {
  const site = await openSite(t, SITE);
  const { page } = site;
  await page.goto(site.url());
  await gameReady(page);
  await kept(page);
  await site.stopServer();
  await site.browser.context.setOffline(true);
  await page.reload();
  await gameReady(page);
  const name = 'ending3_leave.txt';
  const trace = await replay(page, scriptText(name));
  assert.ok(trace === desktopTrace(name), `${name}: the offline page's trace differs from the desktop's`);
  assert.deepEqual(complaints(site.logs), [], 'console errors or warnings');
});

test('after a rebuild with a changed file, the next visit gets only the new build and the old cache goes', async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-site-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  fs.cpSync(SITE, root, { recursive: true });
  const site = await openSite(t, root);
  const { page } = site;

  await page.goto(site.url());
  await gameReady(page);
  const oldBuild = buildOf(fs.readFileSync(path.join(root, 'index.html'), 'utf8'));
  assert.deepEqual(await kept(page), [`olvend-${oldBuild}`]);

  // The rebuild: one file of the page changed, the site stamped again.
  const changed = 'page.js';
  fs.appendFileSync(path.join(root, changed), '// rebuilt\n');
  execFileSync(path.join(ROOT, 'src/platform/web/stamp-site.sh'), [root], { stdio: 'ignore' });
  const newBuild = buildOf(fs.readFileSync(path.join(root, 'index.html'), 'utf8'));
  assert.notEqual(newBuild, oldBuild, 'the changed file made no new build');

  // Every file the next visit gets is the new build's, byte for byte.
  const got = [];
  const listen = (response) => got.push(response);
  page.on('response', listen);
  await page.goto(site.url());
  await gameReady(page);
  page.off('response', listen);
  const fromOld = [];
  for (const response of got) {
    const file = decodeURIComponent(new URL(response.url()).pathname).replace(/^\//, '') || 'index.html';
    if (!fs.existsSync(path.join(root, file)) || response.status() !== 200) continue;
    const body = await response.body().catch(() => null);
    if (body !== null && !body.equals(fs.readFileSync(path.join(root, file)))) fromOld.push(file);
  }
  assert.ok(
    got.some((response) => response.url().endsWith(`/${changed}`)),
    `${changed} was not loaded`,
  );
  assert.deepEqual(fromOld, [], 'files of the old build served on the visit after the rebuild');
  assert.equal(await page.evaluate(() => document.querySelector('meta[name="olvend-build"]').content), newBuild);

  // The new build's worker takes over, keeps the new build, and the old cache is gone.
  await page.waitForFunction(
    async (build) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === `olvend-${build}`;
    },
    newBuild,
    { timeout: 60000, polling: 100 },
  );
  const served = await page.evaluate(async (file) => (await fetch(file)).text(), changed);
  assert.ok(served.endsWith('// rebuilt\n'), 'the kept site serves the old file');
});

test('the page keeps to its Content-Security-Policy: no violation in play, inline script refused', async (t) => {
  const watch = () => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  };
  const { page, logs } = await openGame(t, { init: [[watch]] });
  const policy = await page.evaluate(
    () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
  );
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'/);
  await startByKey(page);
  const name = 'ending1_sleep.txt';
  assert.ok((await replay(page, scriptText(name))) === desktopTrace(name), 'the trace differs under the policy');
  assert.deepEqual(await page.evaluate(() => window.__violations), [], 'the page broke its own policy');
  assert.deepEqual(complaints(logs), [], 'console errors or warnings');

  // A script put into the page by someone else does not run.
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.__injected = true;';
    document.body.append(script);
  });
  assert.equal(await page.evaluate(() => window.__injected), undefined, 'an inline script ran');
  assert.ok(
    (await page.evaluate(() => window.__violations)).some((v) => v.startsWith('script-src')),
    'no violation reported for the inline script',
  );
});
