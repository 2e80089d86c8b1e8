// Debian's Firefox ESR, headless, driven over WebDriver BiDi by
// puppeteer-core (never a browser of puppeteer's own: executablePath is
// Debian's). Headless Firefox has no sound device of its own: it plays into
// a null sink of a sound server started for it.
import puppeteer from 'puppeteer-core';

import { makePage } from './page-api.mjs';
import { FIREFOX } from './paths.mjs';
import { startSoundServer } from './services.mjs';

const CONSOLE_TYPES = { warn: 'warning' }; // named as playwright names them

// A KeyboardEvent.code name (as playwright takes them) as puppeteer's BiDi
// keyboard takes it: the key's value.
function keyValue(name) {
  if (name === 'Space') return ' ';
  const character = /^Key([A-Z])$/.exec(name) || /^Digit([0-9])$/.exec(name);
  return character ? character[1].toLowerCase() : name;
}

// viewport: {width, height}; init: [function, arg] pairs run in the page
// (and its frames) before its own scripts. Returns { page, logs, frame,
// close }: frame(selector) is the page of one of its <iframe>s.
export async function launchFirefox({ viewport, init = [] }) {
  const sound = await startSoundServer();
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: true,
      env: { ...process.env, ...sound.env },
      // Nothing reaching outside this machine.
      extraPrefsFirefox: { 'network.proxy.type': 0, 'network.captive-portal-service.enabled': false },
    });
  } catch (error) {
    await sound.close();
    throw error;
  }
  const close = async () => {
    await browser.close().catch(() => {});
    await sound.close();
  };
  try {
    const bidi = (await browser.pages())[0] || (await browser.newPage());
    // The first tab does not take the default viewport.
    await bidi.setViewport({ ...viewport, deviceScaleFactor: 1 });
    const logs = [];
    bidi.on('console', (message) =>
      logs.push({ type: CONSOLE_TYPES[message.type()] || message.type(), text: message.text() }),
    );
    bidi.on('pageerror', (error) => logs.push({ type: 'pageerror', text: String((error && error.stack) || error) }));
    for (const [script, arg] of init) await bidi.evaluateOnNewDocument(script, arg);
    const key = (kind, name) =>
      kind === 'down' ? bidi.keyboard.down(keyValue(name)) : bidi.keyboard.up(keyValue(name));
    const page = makePage({
      run: (expression) => bidi.evaluate(expression),
      key,
      click: (selector) => bidi.click(selector),
      goto: (url) => bidi.goto(url, { timeout: 60000 }),
    });
    page.setViewport = (size) => bidi.setViewport({ ...size, deviceScaleFactor: 1 });
    // The document of an <iframe> of the page, as a page of its own; keys
    // go wherever the focus is, as a player's do.
    const frame = async (selector) => {
      const inner = await (await bidi.waitForSelector(selector)).contentFrame();
      return makePage({
        run: (expression) => inner.evaluate(expression),
        key,
        click: (inside) => inner.click(inside),
        goto: (url) => inner.goto(url, { timeout: 60000 }),
      });
    };
    return { page, logs, frame, close };
  } catch (error) {
    await close();
    throw error;
  }
}
