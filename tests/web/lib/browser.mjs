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
// site (the site's folder; default the build's), missing / forbidden /
// broken / held / compress (see server.mjs), context (context options; outside Chromium only the viewport
// counts), init (init scripts: [function, arg] pairs run before the page's
// own), query (the page's query string), ready (wait for olvend.ready;
// default true).
// Returns { page, context, server, logs }; logs holds every console message
// ({type, text}, in Chromium with the url of the script or file it is
// about) and page error ({type: 'pageerror', text}). context is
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
    forbidden: options.forbidden,
    broken: options.broken,
    prelude,
    held: options.held,
    compress: options.compress,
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
  page.on('console', (message) =>
    logs.push({ type: message.type(), text: message.text(), url: message.location().url }),
  );
  page.on('pageerror', (error) => logs.push({ type: 'pageerror', text: String((error && error.stack) || error) }));
  // The document of an <iframe> of the page, as a page of its own (the
  // part of playwright's Page the tests use); keys go wherever the focus
  // is, as a player's do.
  const frame = async (selector) => {
    const inner = await (await page.waitForSelector(selector, { state: 'attached' })).contentFrame();
    return {
      evaluate: (fn, arg) => inner.evaluate(fn, arg),
      waitForFunction: (fn, arg, options) => inner.waitForFunction(fn, arg, options),
      goto: (url) => inner.goto(url),
      keyboard: page.keyboard,
      locator: (inside) => inner.locator(inside),
    };
  };
  return { page, logs, context, frame, close: browser.close };
}

// The iframe a game portal puts an uploaded HTML5 game in: scripts, its own
// origin (for its files), the pointer, full screen; nothing more.
export const PORTAL_FRAME = { sandbox: 'allow-scripts allow-same-origin allow-pointer-lock', allowfullscreen: '' };
// A portal's page: a desktop window, a little larger than the frame.
export const PORTAL_WINDOW = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 };

// The page of a portal round the game: a heading with a search box and a
// full-screen button of the portal's own (window.portalFullscreen says what
// the browser answered it: 'granted' or 'refused'), the game's frame at its
// 800x600, and a long page below it (comments, other games), so that a key
// the game leaves to the browser would scroll it.
function portalPage(src, attributes) {
  const escape = (text) => String(text).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
  const named = Object.entries(attributes)
    .map(([name, value]) => (value === '' ? name : `${name}="${escape(value)}"`))
    .join(' ');
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Games: Olvend</title>
<link rel="icon" href="data:,">
<style>
  body { margin: 0; background: #1d2733; color: #dde; font: 16px sans-serif; }
  header { height: 56px; padding: 0 24px; display: flex; align-items: center; background: #111a24; }
  iframe { display: block; margin: 24px auto; width: 800px; height: 600px; border: 0; background: #000; }
  #below { height: 3000px; padding: 0 24px; }
</style>
</head>
<body>
<header>Games &gt; Olvend <input id="search" type="search"> <button id="portal-fullscreen" type="button">Full screen</button></header>
<iframe id="game" src="${escape(src)}" ${named}></iframe>
<div id="below">Comments</div>
<script>
  document.getElementById('portal-fullscreen').addEventListener('click', () => {
    document.documentElement.requestFullscreen().then(
      () => document.exitFullscreen().then(() => (window.portalFullscreen = 'granted')),
      () => (window.portalFullscreen = 'refused'),
    );
  });
</script>
</body>
</html>
`;
}

// The site as a game portal shows it: its files served under
// /games/olvend/ on 127.0.0.2, the portal's page on 127.0.0.1 (another
// site: the frame is cross-origin and third-party), the game in the page's
// iframe#game. options: engine, init, query, ready and missing / forbidden
// / broken / held as for openGame (init scripts run in the frame too);
// frame: the iframe's attributes (PORTAL_FRAME unless given). Returns
// { page (the portal's), game (the frame's, as a page), server (the
// game's), logs, close }; closed when the test ends.
export async function openPortal(t, options = {}) {
  const engine = options.engine || 'chromium';
  const init = options.init || [];
  const prelude =
    engine === 'webkit'
      ? [[recordConsole], ...init].map(([script, arg]) => `(${script})(${source(arg)});`).join('\n')
      : null;
  const closers = [];
  const close = async () => {
    for (const closer of closers.reverse()) await closer().catch(() => {});
  };
  t.after(close);
  const server = await startServer({
    root: options.site || SITE,
    host: '127.0.0.2',
    base: '/games/olvend/',
    missing: options.missing,
    forbidden: options.forbidden,
    broken: options.broken,
    prelude,
    held: options.held,
    compress: options.compress,
  });
  closers.push(server.close);
  const src = `${server.url}index.html${options.query ?? '?debug&lang=ja'}`;
  const portal = await startServer({
    root: null,
    pages: { 'index.html': portalPage(src, options.frame || PORTAL_FRAME) },
  });
  closers.push(portal.close);
  const { viewport } = PORTAL_WINDOW;
  let opened;
  if (engine === 'chromium') opened = await openChromium(PORTAL_WINDOW, init);
  else if (engine === 'firefox') opened = await launchFirefox({ viewport, init });
  else if (engine === 'webkit') opened = await launchWebKit({ viewport });
  else throw new Error(`no engine ${engine}`);
  closers.push(opened.close);
  await opened.page.goto(portal.url);
  const game = await opened.frame('iframe#game');
  if (options.ready !== false) await gameReady(game);
  return { page: opened.page, game, server, logs: opened.logs, close };
}

export async function gameReady(page) {
  await page.waitForFunction(() => window.olvend && window.olvend.ready, null, { timeout: 30000, polling: 20 });
  await (page.read ?? page.evaluate).call(page, () => window.olvend.ready);
}
