// Debian's Chromium, driven by playwright-core, on the built site served on
// 127.0.0.1. Each test gets a fresh profile, a fresh server and a page with
// its console recorded; all are closed when the test ends.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { chromium } from 'playwright-core';

import { CHROMIUM, SITE } from './paths.mjs';
import { startServer } from './server.mjs';

// Headless as root, with nothing reaching outside this machine.
export const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // The tests start sound with a real key press; this keeps Chromium's own
  // policy (a gesture is needed) instead of a test-only shortcut.
  '--autoplay-policy=user-gesture-required',
];

// A desktop page: 800x600 at device pixel ratio 1, no touch.
export const DESKTOP = { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 };
// A phone held upright, touched with a finger.
export const PHONE = {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
};

export async function launchBrowser(contextOptions = DESKTOP) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS, ...contextOptions,
  });
  return {
    context,
    profile,
    close: async () => {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the game page in debug mode and waits until the pack is loaded.
// options: missing / broken (see server.mjs), context (context options),
// init (init scripts: [function, arg] pairs run before the page's own),
// query (the page's query string), ready (wait for olvend.ready; default true).
// Returns { page, context, server, logs }; logs holds every console message
// ({type, text}) and page error ({type: 'pageerror', text}).
export async function openGame(t, options = {}) {
  const server = await startServer({ root: SITE, missing: options.missing, broken: options.broken });
  const browser = await launchBrowser(options.context || DESKTOP);
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const { context } = browser;
  for (const [script, arg] of options.init || []) await context.addInitScript(script, arg);
  const page = context.pages()[0] || (await context.newPage());
  const logs = [];
  page.on('console', (message) => logs.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => logs.push({ type: 'pageerror', text: String(error && error.stack || error) }));
  // In Japanese unless asked, whatever the browser's languages: the pictures
  // are compared with Japanese ones.
  await page.goto(server.url + (options.query ?? '?debug&lang=ja'));
  if (options.ready !== false) await gameReady(page);
  return { page, context, server, logs };
}

export async function gameReady(page) {
  await page.waitForFunction(() => window.olvend && window.olvend.ready, null, { timeout: 30000, polling: 20 });
  await page.evaluate(() => window.olvend.ready);
}
