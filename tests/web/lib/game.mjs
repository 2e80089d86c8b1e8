// What the tests ask of a running game page (its debug interface, window.olvend).
import fs from 'node:fs';
import path from 'node:path';
import { ROOT } from './paths.mjs';

// The game's screens by name ({Title: 0, ...}), read from the game's own
// enum ScreenId (src/state/game_state.h), which the state's `screen` holds.
function screenIds() {
  const header = fs.readFileSync(path.join(ROOT, 'src/state/game_state.h'), 'utf8');
  const body = header.match(/enum ScreenId\b[^{]*\{([^}]*)\}/);
  if (!body) throw new Error('src/state/game_state.h: no enum ScreenId');
  const entries = body[1].replace(/\/\/.*$/gm, ''); // comments off
  const ids = {};
  for (const [, name, value] of entries.matchAll(/(\w+)\s*=\s*(\d+)/g)) ids[name] = Number(value);
  return Object.freeze(ids);
}
export const SCREEN = screenIds();

// The game's version, as project() in CMakeLists.txt names it: the one place
// it is written.
function projectVersion() {
  const cmake = fs.readFileSync(path.join(ROOT, 'CMakeLists.txt'), 'utf8');
  const version = cmake.match(/^project\(olvend\s+VERSION\s+([0-9.]+)[\s)]/m);
  if (!version) throw new Error('CMakeLists.txt: no project(olvend VERSION ...)');
  return version[1];
}
export const VERSION = projectVersion();

export const frames = (page) => page.evaluate(() => window.olvend.frames());
export const state = (page) => page.evaluate(() => window.olvend.state());
export const audio = (page) => page.evaluate(() => window.olvend.audio());

// Waits (bounded) until the live loop has run `count` more frames than `from`.
export async function waitFrames(page, count, from) {
  const start = from ?? (await frames(page));
  await page.waitForFunction((target) => window.olvend.frames() >= target, start + count, {
    timeout: 60000,
    polling: 20,
  });
  return start + count;
}

// The first gesture: a key the game does not use, which starts the title.
export async function startByKey(page) {
  await page.keyboard.press('Space');
  await waitFrames(page, 1, 0);
}

// The display's clock in the test's hands (the page opened with
// init: [[manualAnimationFrames]]): from here on game frames run only when
// the test advances them, so a key is held for an exact number of frames
// however slow the machine.
export async function takeClock(page) {
  await page.evaluate(() => window.__raf.take());
  // The frame the browser had already scheduled passes into the test's queue.
  await page.waitForFunction(() => window.__raf.pending() > 0, null, { timeout: 60000, polling: 20 });
}

// Runs the display at 60 Hz until the game has run `count` more frames.
export async function advance(page, count = 1) {
  const done = await page.evaluate((n) => {
    const target = window.olvend.frames() + n;
    for (let ticks = 0; ticks < 4 * n + 4 && window.olvend.frames() < target; ticks++) window.__raf.run(1, 60);
    return window.olvend.frames() >= target;
  }, count);
  if (!done) throw new Error(`the game did not run ${count} frames on ${4 * count + 4} display frames`);
}

// Holds a key for exactly `count` game frames (clock taken), then lets it
// go and runs a frame so that the release is seen.
export async function holdKey(page, key, count = 2) {
  await page.keyboard.down(key);
  await advance(page, count);
  await page.keyboard.up(key);
  await advance(page, 1);
}

// olvend.replay in the page: the trace text of a whole script, or with
// stopAt the run up to that loop iteration, its picture left on the canvas.
export function replay(page, script, options) {
  return page.evaluate(([text, opts]) => window.olvend.replay(text, opts), [script, options]);
}

// The picture of loop iteration `stopAt` of a script, as PNG bytes: replayed
// and read from the canvas in one go, so that nothing the page does between
// two steps of the test (a resize, a redraw) comes between. With noText the
// frame is drawn without its texts (the replay's text: false); with size
// ([width, height]) at that size instead of 800x600.
export async function replayPicture(page, script, stopAt, noText = false, size = undefined) {
  const url = await page.evaluate(
    async ([text, frame, texts, wanted]) => {
      await window.olvend.replay(text, { stopAt: frame, text: texts, size: wanted });
      return document.getElementById('screen').toDataURL('image/png');
    },
    [script, stopAt, !noText, size],
  );
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}

// replayPicture's frame as decoded pixels ({width, height, data} RGBA),
// carried raw: no PNG to make in the page and read here, which cost more
// than the replay itself.
export async function replayImage(page, script, stopAt, noText = false, size = undefined) {
  const [width, height, base64] = await page.evaluate(
    async ([text, frame, texts, wanted]) => {
      await window.olvend.replay(text, { stopAt: frame, text: texts, size: wanted });
      // Read through a copy: reading the page's own canvas again and again
      // would slow its drawing (and Chromium says so on the console).
      const canvas = document.createElement('canvas');
      const shown = document.getElementById('screen');
      canvas.width = shown.width;
      canvas.height = shown.height;
      const g = canvas.getContext('2d', { willReadFrequently: true });
      g.drawImage(shown, 0, 0);
      const bytes = g.getImageData(0, 0, canvas.width, canvas.height).data;
      const url = await new Promise((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve(reader.result);
        reader.readAsDataURL(new Blob([bytes]));
      });
      return [canvas.width, canvas.height, url.slice(url.indexOf(',') + 1)];
    },
    [script, stopAt, !noText, size],
  );
  return { width, height, data: Buffer.from(base64, 'base64') };
}

// What the game drew: the canvas's own pixels as PNG bytes. Its backing
// store rather than a screenshot of the page, where the page's own controls
// (the full-screen button, the start hint) lie over the picture's corners.
export async function canvasPicture(page) {
  const url = await page.locator('#screen').evaluate((canvas) => canvas.toDataURL('image/png'));
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}

// Console lines that are errors or warnings, and uncaught page errors.
export const complaints = (logs) => logs.filter((log) => ['error', 'warning', 'pageerror'].includes(log.type));

// Polls `check` (an async function of the test's) until it gives something
// truthy, at most `tries` times `interval` ms apart; returns that.
export async function until(check, what, { tries = 600, interval = 100 } = {}) {
  for (let attempt = 0; attempt < tries; attempt++) {
    const value = await check();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
  throw new Error(`gave up waiting for ${what}`);
}
