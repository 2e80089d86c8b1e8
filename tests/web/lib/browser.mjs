// The built site served on 127.0.0.1, in one of three engines: Debian's
// Chromium (driven by playwright-core), Firefox ESR (firefox.mjs) and
// WebKitGTK (webkit.mjs). Each test gets a fresh browser, a fresh server and
// a page with its console recorded; all are closed when the test ends. The
// Firefox and WebKit pages offer the part of playwright's Page the tests use.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { chromium } from 'playwright-core';

import { launchFirefox } from './firefox.mjs';
import { source } from './page-api.mjs';
import { CHROMIUM, SITE } from './paths.mjs';
import { startServer } from './server.mjs';
import { launchWebKit, recordConsole } from './webkit.mjs';

// The engines every shared test runs in; OLVEND_ENGINES=firefox,webkit (say)
// runs only those.
const ALL_ENGINES = ['chromium', 'firefox', 'webkit'];
export const ENGINES = process.env.OLVEND_ENGINES
  ? ALL_ENGINES.filter((engine) => process.env.OLVEND_ENGINES.split(',').includes(engine))
  : ALL_ENGINES;

// Headless as root, with nothing reaching outside this machine.
export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // The tests start sound with a real key press; this keeps Chromium's own
  // policy (a gesture is needed) instead of a test-only shortcut.
  '--autoplay-policy=user-gesture-required',
];

// A desktop page: 800x600 at device pixel ratio 1, no touch.
export const DESKTOP = { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 };
// A phone held upright, touched with a finger.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// A phone held sideways (844x390 CSS px, as an iPhone 12 to 14).
export const PHONE_LANDSCAPE = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

export async function launchBrowser(contextOptions = DESKTOP) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    ...contextOptions,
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
// options: engine ('chromium', 'firefox' or 'webkit'; default Chromium),
// site (the site's folder; default the build's), missing / broken / held
// (see server.mjs), context (context options; outside Chromium only the viewport
// counts), init (init scripts: [function, arg] pairs run before the page's
// own), query (the page's query string), ready (wait for olvend.ready;
// default true).
// Returns { page, context, server, logs }; logs holds every console message
// ({type, text}) and page error ({type: 'pageerror', text}). context is
// playwright's BrowserContext in Chromium, null elsewhere.
export async function openGame(t, options = {}) {
  const opened = await openSite(options);
  t.after(opened.close);
  if (options.ready !== false) await gameReady(opened.page);
  return opened;
}

// openGame's page without a test to close it: { page, context, server,
// logs, close }, the game not waited for.
export async function openSite(options = {}) {
  const engine = options.engine || 'chromium';
  const init = options.init || [];
  const contextOptions = options.context || DESKTOP;
  // WebKit's driver runs nothing before the page's scripts: the server does.
  const prelude =
    engine === 'webkit'
      ? [[recordConsole], ...init].map(([script, arg]) => `(${script})(${source(arg)});`).join('\n')
      : null;
  const server = await startServer({
    root: options.site || SITE,
    missing: options.missing,
    broken: options.broken,
    prelude,
    held: options.held,
  });
  let opened;
  try {
    if (engine === 'chromium') opened = await openChromium(contextOptions, init);
    else if (engine === 'firefox') opened = await launchFirefox({ viewport: contextOptions.viewport, init });
    else if (engine === 'webkit') opened = await launchWebKit({ viewport: contextOptions.viewport });
    else throw new Error(`no engine ${engine}`);
  } catch (error) {
    await server.close();
    throw error;
  }
  const close = async () => {
    await opened.close();
    await server.close();
  };
  try {
    // In Japanese unless asked, whatever the browser's languages: the
    // pictures are compared with Japanese ones.
    await opened.page.goto(server.url + (options.query ?? '?debug&lang=ja'));
  } catch (error) {
    await close();
    throw error;
  }
  return { page: opened.page, context: opened.context || null, server, logs: opened.logs, close };
}

async function openChromium(contextOptions, init) {
  const browser = await launchBrowser(contextOptions);
  const { context } = browser;
  for (const [script, arg] of init) await context.addInitScript(script, arg);
  const page = context.pages()[0] || (await context.newPage());
  const logs = [];
  page.on('console', (message) => logs.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => logs.push({ type: 'pageerror', text: String((error && error.stack) || error) }));
  return { page, logs, context, close: browser.close };
}

export async function gameReady(page) {
  await page.waitForFunction(() => window.olvend && window.olvend.ready, null, { timeout: 30000, polling: 20 });
  await page.evaluate(() => window.olvend.ready);
}
