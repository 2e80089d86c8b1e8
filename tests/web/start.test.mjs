// The page's first moments, the keyboard and the end: the hint until the
// first key, then the title (the offscreen title's picture) and its music;
// the game is asked for before the page's script is in, and each file
// the title needs fetched once; a font that comes last holds the game till it is in, and the
// title is drawn in it as when nothing is late;
// the game's keys never scroll the page; a key held while the page loses
// focus is not stuck when it comes back; Escape ends the game and the page
// offers to play again. The hint and the keys in each engine (the first
// with the site served compressed, as hosts serve it); the late font and
// the end, matters of the page's own order and buttons, once, in Chromium.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINES, openGame } from './lib/browser.mjs';
import { compareFrame, textLines } from './lib/compare.mjs';
import { desktopShots, desktopTrace, traceFrames } from './lib/desktop.mjs';
import {
  SCREEN,
  advance,
  audio,
  canvasPicture,
  complaints,
  frames,
  holdKey,
  startByKey,
  state,
  takeClock,
  until,
  waitFrames,
} from './lib/game.mjs';
import { manualAnimationFrames } from './lib/inject.mjs';
import { decodePng } from './lib/png.mjs';

const visible = (page, selector) => page.locator(selector).isVisible();

for (const engine of ENGINES)
  test(`${engine}: the hint waits for a key, then the title is drawn as on the desktop and its music starts`, async (t) => {
    const { page, logs } = await openGame(t, { engine, compress: true });
    assert.equal(await visible(page, '#start-hint'), true, 'the start hint is shown');
    assert.equal(await visible(page, '#loading'), false, 'the loading bar is gone once the pack is in');
    const before = await audio(page);
    assert.ok(['suspended', 'none'].includes(before.context), `sound before any gesture: ${JSON.stringify(before)}`);
    assert.notEqual(before.playing, true, 'no music plays before a gesture');

    await startByKey(page);
    assert.equal(await visible(page, '#start-hint'), false, 'the hint goes with the first key');
    const now = await state(page);
    assert.equal(now.screen, SCREEN.Title);
    assert.equal(now.titleCursor, 0);
    await page.waitForFunction(
      () => window.olvend.audio().context === 'running' && window.olvend.audio().playing,
      null,
      { timeout: 10000, polling: 20 },
    );
    assert.equal((await audio(page)).track, 'mp3/title.mp3');

    // The live title is the offscreen picture of the first frame (no key held).
    const desktop = decodePng(desktopShots('menus.txt', [1]).get(1));
    const title = traceFrames(desktopTrace('menus.txt'))[1];
    const drawn = decodePng(await canvasPicture(page));
    // No background without text here: only the picture outside the texts is compared.
    const { faults } = compareFrame({ page: drawn, desktop, background: drawn, lines: textLines(title) });
    assert.deepEqual(
      faults.filter((f) => f.startsWith('picture')),
      [],
    );
    assert.deepEqual(complaints(logs), []);
  });

// What the title needs: the game, the English font, the title's picture on
// a screen of one pixel per CSS pixel.
const TITLE_NEEDS = ['olvend.wasm', 'fonts/olvend-latin.woff2', 'img/Title 1.jpg'];

for (const engine of ENGINES)
  test(`${engine}: the game is asked for before the page's script is in, and what the title needs fetched once`, async (t) => {
    // With no page.js at all: the wasm by the page's own first script, and
    // nothing the game would choose (the font, the picture).
    const alone = await openGame(t, { engine, query: '?debug&lang=en', missing: ['page.js'], ready: false });
    await until(() => alone.server.requested.includes('olvend.wasm'), `olvend.wasm asked for without page.js`);
    assert.deepEqual(
      TITLE_NEEDS.filter((file) => alone.server.requested.includes(file)),
      ['olvend.wasm'],
    );
    // With it, the page takes those answers rather than ask again.
    const { page, logs } = await openGame(t, { engine, query: '?debug&lang=en' });
    const fetched = await page.evaluate(() =>
      performance.getEntriesByType('resource').map((entry) => decodeURI(new URL(entry.name).pathname.slice(1))),
    );
    for (const file of TITLE_NEEDS) {
      assert.equal(fetched.filter((name) => name === file).length, 1, `${file} fetched: ${fetched.join(', ')}`);
    }
    assert.deepEqual(complaints(logs), []);
  });

// The page in English with `late` held (answered once the test releases
// it), the display's clock the test's before the game can run a frame.
async function titleWithLate(t, late) {
  const { page, server, logs } = await openGame(t, {
    query: '?debug&lang=en', // a proportional face: the browser's own differs from it
    held: [late],
    ready: false,
    init: [[manualAnimationFrames]],
  });
  await page.evaluate(() => window.__raf.take());
  return { page, server, logs };
}

// Runs the display till the game's first frame.
const firstFrame = (page) =>
  page.waitForFunction(
    () => {
      if (window.olvend.frames() === 0) window.__raf.run(1, 60);
      return window.olvend.frames() > 0;
    },
    null,
    { timeout: 30000, polling: 20 },
  );

test("while the title's font is on its way no frame runs and no key or tap counts; then the title is drawn as when the game is the last file in", async (t) => {
  const font = 'fonts/olvend-latin.woff2';
  const { page, server, logs } = await titleWithLate(t, font);
  // The game compiled, the font still held.
  await page.waitForFunction(
    () => {
      try {
        return window.olvend.state().screen !== undefined;
      } catch {
        return false; // not made yet
      }
    },
    null,
    { timeout: 30000, polling: 20 },
  );
  // A tap, keys and display frames meanwhile, and the idle time in which
  // the page makes texts ahead.
  await page.mouse.click(400, 300);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  for (let i = 0; i < 10; i++) {
    await page.evaluate(() => {
      window.__raf.run(3, 60);
      return new Promise((resolve) => {
        requestIdleCallback(resolve, { timeout: 1000 });
      });
    });
  }
  assert.equal(await frames(page), 0, 'a frame ran before the font was in');
  assert.equal(await visible(page, '#loading'), true, 'the loading screen went before the title');

  server.release(font);
  await firstFrame(page);
  const now = await state(page);
  assert.deepEqual([now.screen, now.titleCursor], [SCREEN.Title, 0], 'a tap or a key while loading moved the game');
  assert.equal((await audio(page)).context, 'none', 'a tap or a key while loading started the sound');
  const drawn = decodePng(await canvasPicture(page)).data;

  // The same frame with the game itself the last file in.
  const wasm = await titleWithLate(t, 'olvend.wasm');
  wasm.server.release('olvend.wasm');
  await firstFrame(wasm.page);
  const reference = decodePng(await canvasPicture(wasm.page)).data;
  assert.ok(Buffer.compare(drawn, reference) === 0, 'the title drawn after a late font differs');
  assert.deepEqual(complaints(logs), []);
});

for (const engine of ENGINES)
  test(`${engine}: the game keys move the game, never the page`, async (t) => {
    const { page } = await openGame(t, { engine, init: [[manualAnimationFrames]] });
    // A page taller than the window, so that a key left to the browser would scroll it.
    await page.evaluate(() => {
      const filler = document.createElement('div');
      filler.style.height = '3000px';
      document.body.appendChild(filler);
    });
    await startByKey(page);
    await takeClock(page);
    const keys = ['ArrowDown', 'ArrowUp', 'ArrowDown', 'ArrowUp', 'Space', 'KeyS', 'KeyW', 'ArrowLeft', 'ArrowRight'];
    for (const key of keys) {
      const cursor = (await state(page)).titleCursor;
      await holdKey(page, key, 2);
      const moved = (await state(page)).titleCursor;
      if (key === 'ArrowDown' || key === 'KeyS') assert.equal(moved, cursor + 1, `${key} moves the title cursor down`);
      if (key === 'ArrowUp' || key === 'KeyW') assert.equal(moved, cursor - 1, `${key} moves the title cursor up`);
    }
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');

    // Into the room, walk right with the key held, and lose focus meanwhile.
    await holdKey(page, 'Enter', 2);
    assert.equal((await state(page)).screen, SCREEN.Room);
    await holdKey(page, 'Enter', 2); // the opening monologue
    assert.equal((await state(page)).inDialogue, 0);
    await page.keyboard.down('ArrowRight');
    await advance(page, 5);
    const walked = (await state(page)).playerX;
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await advance(page, 2);
    const stopped = (await state(page)).playerX;
    await advance(page, 10);
    assert.equal((await state(page)).playerX, stopped, 'the right arrow stayed held after focus came back');
    assert.ok(walked > 375, `the right arrow did not walk: x ${walked}`);
    await page.keyboard.up('ArrowRight');
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');
  });

test('Escape ends the game: the page says so and offers to play again', async (t) => {
  const { page } = await openGame(t);
  await startByKey(page);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.olvend.ended(), null, { timeout: 10000, polling: 20 });
  await page.locator('#ended').waitFor({ state: 'visible', timeout: 10000 });
  const stopped = await frames(page);
  // Six display frames later no game frame has run.
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        let seen = 0;
        const step = () => (++seen >= 6 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
  );
  assert.equal(await frames(page), stopped, 'the loop runs on after the end');

  await page.locator('#play-again').click();
  await page.waitForFunction(() => !window.olvend.ended(), null, { timeout: 10000, polling: 20 });
  await page.locator('#ended').waitFor({ state: 'hidden', timeout: 10000 });
  await waitFrames(page, 3);
  const again = await state(page);
  assert.equal(again.screen, SCREEN.Title);
  assert.equal(again.titleCursor, 0);
});
