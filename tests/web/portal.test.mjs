// The web zip as a game portal shows it: the site served under a path of
// the portal's on another site (127.0.0.2), in a sandboxed cross-origin
// iframe (PORTAL_FRAME: allow-scripts allow-same-origin allow-pointer-lock,
// allowfullscreen) of a page taller than the window (127.0.0.1). The first
// click on the frame gives the game the keys and starts the sound; no key
// scrolls the portal's page, the game's nor any other while no game runs
// (loading, ended); the full-screen button takes
// the frame full screen, and a frame that does not allow it has no button;
// an ending plays to the desktop's exact trace, with what a frame cannot
// have (the app's manifest, the worker's offline copy) left out and nothing
// on the console; files the portal answers with 403 are survived as 404s
// are. In each engine.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINES, PORTAL_FRAME, gameReady, openPortal } from './lib/browser.mjs';
import { desktopTrace, scriptText, traceDifference } from './lib/desktop.mjs';
import {
  SCREEN,
  advance,
  canvasPicture,
  complaints,
  holdKey,
  replay,
  startByKey,
  state,
  takeClock,
  until,
  waitFrames,
} from './lib/game.mjs';
import { manualAnimationFrames } from './lib/inject.mjs';
import { pageLanguages } from './lib/languages.mjs';
import { decodePng } from './lib/png.mjs';

const scrolled = (page) => page.evaluate(() => window.scrollY);
const poll = { timeout: 15000, polling: 20 };

for (const engine of ENGINES)
  test(`${engine}: in a portal's frame the first click gives the game the keys and starts the sound; its keys never scroll the portal's page`, async (t) => {
    const { page, game, logs } = await openPortal(t, { engine, init: [[manualAnimationFrames]] });
    // A player arrives with the keys on the portal's page (its search box).
    // Nothing is asked of the frame from here until the keys are pressed:
    // WebKit's driver gives a frame the focus when it runs a script there.
    await page.evaluate(() => document.getElementById('search').focus());
    await page.keyboard.press('Enter'); // the portal's: it would start the game
    await page.locator('iframe#game').click();
    await page.keyboard.press('KeyS'); // the game's: the title's second entry
    assert.equal(
      await page.evaluate(() => document.activeElement.id),
      'game',
      "the click on the frame left the keys with the portal's page",
    );
    await game.waitForFunction(
      () => window.olvend.audio().context === 'running' && window.olvend.audio().playing,
      null,
      poll,
    );
    assert.equal((await game.evaluate(() => window.olvend.audio())).track, 'mp3/title.mp3');
    await game.waitForFunction(() => window.olvend.state().titleCursor !== 0, null, poll);
    const title = await state(game);
    assert.equal(title.screen, SCREEN.Title, 'the Return pressed on the portal reached the game');
    assert.equal(title.titleCursor, 1, 'S after the click did not move the title cursor once');

    // The game's keys, each held for two frames: the game takes them and the
    // portal's page stays where it was.
    await takeClock(game);
    const keys = ['ArrowUp', 'ArrowDown', 'ArrowUp', 'Space', 'PageDown', 'End', 'PageUp', 'Home'];
    for (const key of [...keys, 'ArrowLeft', 'ArrowRight']) {
      const cursor = (await state(game)).titleCursor;
      await holdKey(game, key, 2);
      const moved = (await state(game)).titleCursor;
      if (key === 'ArrowDown') assert.equal(moved, cursor + 1, 'ArrowDown did not reach the game');
      if (key === 'ArrowUp') assert.equal(moved, cursor - 1, 'ArrowUp did not reach the game');
      assert.equal(await scrolled(page), 0, `${key} on the title scrolled the portal's page`);
    }
    await holdKey(game, 'Enter', 2);
    assert.equal((await state(game)).screen, SCREEN.Room);
    await holdKey(game, 'Enter', 2); // the opening monologue
    const start = await state(game);
    await holdKey(game, 'ArrowUp', 8);
    const walked = await state(game);
    assert.ok(walked.playerY < start.playerY, `ArrowUp did not walk: y ${start.playerY} -> ${walked.playerY}`);
    for (const key of ['ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowRight', 'Space', 'PageDown', 'End']) {
      await holdKey(game, key, 8);
      assert.equal(await scrolled(page), 0, `${key} in the room scrolled the portal's page`);
    }
    assert.deepEqual(complaints(logs), [], 'console errors or warnings');
  });

// Keys that scroll a page, when the browser is left to act on them.
const SCROLLING = ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Space', 'PageDown', 'End', 'PageUp', 'Home'];

for (const engine of ENGINES)
  test(`${engine}: in a portal's frame keys scroll the portal's page no more while no game runs: the loading screen, the ended panel`, async (t) => {
    const { page, game, server } = await openPortal(t, { engine, held: ['img/Title 1.jpg'], ready: false });
    // Keys pressed before anything else is asked of the frame (see above),
    // as a player presses them: at the loading screen they see.
    await page.locator('iframe#game').click();
    await game.locator('#loading').waitFor({ state: 'visible', timeout: 15000 });
    for (const key of SCROLLING) await game.keyboard.press(key);
    assert.equal(await scrolled(page), 0, "keys on the loading screen scrolled the portal's page");
    assert.equal(await game.locator('#loading').isVisible(), true, 'the loading screen was not shown');

    server.release('img/Title 1.jpg');
    await gameReady(game);
    await startByKey(game);
    await game.keyboard.press('Escape');
    await game.locator('#ended').waitFor({ state: 'visible', timeout: 15000 });
    // Not the space bar: on the focused "play again" it is the button's.
    for (const key of SCROLLING.filter((key) => key !== 'Space')) await game.keyboard.press(key);
    assert.equal(await game.evaluate(() => window.olvend.ended()), true, 'the keys started the game again');
    assert.equal(await scrolled(page), 0, "keys on the ended panel scrolled the portal's page");
  });

// Headless Firefox grants full screen to no page: its window is never the
// focused one, and Firefox grants it only to the focused tab. In a window
// that has the focus (Firefox on Xvfb with a window manager, clicked into)
// the frame's button goes full screen as in the other engines; here the
// test holds Firefox to refusing the portal's own page as well, so that a
// refusal of the frame alone still fails.
const NO_FULL_SCREEN = new Set(['firefox']);

// Clicks the page's full-screen button (or presses F11) and waits for the
// browser's answer: 'fullscreenchange' or 'fullscreenerror'.
async function fullScreenAnswer(game, press) {
  await game.evaluate(() => {
    window.__fullscreen = [];
    for (const type of ['fullscreenchange', 'fullscreenerror'])
      document.addEventListener(type, () => window.__fullscreen.push(type), { once: true });
  });
  await press();
  await game.waitForFunction(() => window.__fullscreen.length > 0, null, poll);
  return game.evaluate(() => window.__fullscreen[0]);
}

// The picture as large as the frame's window lets it be, at 4:3: [width,
// height] of the canvas, of the window, and the largest 4:3 in it.
const picture = (game) =>
  game.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const fit = Math.min(innerWidth / 800, innerHeight / 600);
    return { canvas: [box.width, box.height], window: [innerWidth, innerHeight], fit: [800 * fit, 600 * fit] };
  });
const fills = ({ canvas, fit }) => Math.abs(canvas[0] - fit[0]) <= 1 && Math.abs(canvas[1] - fit[1]) <= 1;

for (const engine of ENGINES)
  test(`${engine}: in a portal's frame the full-screen button and F11 take the game full screen and back; a frame that does not allow it has no button`, async (t) => {
    await t.test('a frame with allowfullscreen', async (t) => {
      const { page, game, logs } = await openPortal(t, { engine });
      await page.locator('iframe#game').click();
      assert.equal(await game.evaluate(() => document.fullscreenEnabled), true, 'allowfullscreen is not honoured');
      assert.equal(await game.locator('#fullscreen').isVisible(), true, 'no full-screen button');
      const answer = await fullScreenAnswer(game, () => game.locator('#fullscreen').click());
      if (NO_FULL_SCREEN.has(engine)) {
        assert.equal(answer, 'fullscreenerror', `${engine} went full screen: take it off NO_FULL_SCREEN`);
        await page.locator('#portal-fullscreen').click();
        await page.waitForFunction(() => window.portalFullscreen !== undefined, null, poll);
        assert.equal(
          await page.evaluate(() => window.portalFullscreen),
          'refused',
          `${engine} refuses the frame full screen but grants it to the portal's page`,
        );
        assert.deepEqual(complaints(logs), [], 'console errors or warnings');
        return;
      }
      assert.equal(answer, 'fullscreenchange', 'the button did not go full screen');
      assert.equal(await game.evaluate(() => document.fullscreenElement === document.documentElement), true);
      await game.waitForFunction(
        () => {
          const box = document.getElementById('screen').getBoundingClientRect();
          return innerWidth > 800 && Math.abs(box.width - Math.min(innerWidth, (innerHeight * 4) / 3)) <= 1;
        },
        null,
        poll,
      );
      const full = await picture(game);
      assert.ok(fills(full), `full screen, the picture is not as large as it can be: ${JSON.stringify(full)}`);

      assert.equal(await fullScreenAnswer(game, () => game.locator('#fullscreen').click()), 'fullscreenchange');
      assert.equal(await game.evaluate(() => document.fullscreenElement), null, 'the button did not leave full screen');
      await game.waitForFunction(() => innerWidth === 800, null, poll);
      const framed = await picture(game);
      assert.deepEqual(framed.canvas, [800, 600], `back in the frame the picture is ${framed.canvas.join('x')}`);

      // F11, the desktop's key, does the same from the game's keys.
      assert.equal(await fullScreenAnswer(game, () => game.keyboard.press('F11')), 'fullscreenchange', 'F11');
      assert.equal(await game.evaluate(() => document.fullscreenElement === document.documentElement), true);
      assert.equal(await fullScreenAnswer(game, () => game.keyboard.press('F11')), 'fullscreenchange', 'F11 again');
      assert.equal(await game.evaluate(() => document.fullscreenElement), null, 'F11 did not leave full screen');
      assert.equal(await scrolled(page), 0, "the portal's page scrolled");
      assert.deepEqual(complaints(logs), [], 'console errors or warnings');
    });

    await t.test('a frame without allowfullscreen', async (t) => {
      const { sandbox } = PORTAL_FRAME;
      const { page, game, logs } = await openPortal(t, { engine, frame: { sandbox } });
      await page.locator('iframe#game').click();
      assert.equal(await game.evaluate(() => document.fullscreenEnabled), false);
      assert.equal(await game.locator('#fullscreen').isVisible(), false, 'a full-screen button that cannot work');
      // The language menu takes the button's corner.
      const gap = await game.evaluate(
        () => innerWidth - document.getElementById('language').getBoundingClientRect().right,
      );
      assert.equal(gap, 4, `the language menu is ${gap} px from the frame's right edge, not in the corner`);
      // F11 asks nothing of the browser: no refusal, nothing on the console.
      await game.evaluate(() => {
        window.__fullscreen = [];
        for (const type of ['fullscreenchange', 'fullscreenerror'])
          document.addEventListener(type, () => window.__fullscreen.push(type));
      });
      await game.keyboard.press('F11');
      await waitFrames(game, 10);
      assert.deepEqual(await game.evaluate(() => window.__fullscreen), [], 'F11 asked for full screen');
      assert.deepEqual(complaints(logs), [], 'console errors or warnings');
    });
  });

// What a page in a frame cannot have is left out of it: the app's manifest
// and icons (no browser installs a framed page) and the service worker's
// copy for offline play (some refuse a third party's frame its worker, and
// the copy would be of no use without the portal's page).
const LEFT_OUT = ['sw.js', 'olvend.webmanifest', 'icon-192.png', 'icon-512.png'];

for (const engine of ENGINES)
  test(`${engine}: in a portal's frame an ending plays exactly as the desktop traces it; what a frame cannot have is left out, with a clean console`, async (t) => {
    const { game, server, logs } = await openPortal(t, { engine });
    const name = 'ending2_study.txt';
    const expected = desktopTrace(name);
    assert.match(expected, /^\{"end":"(quit|closed|escape)","frames":\d+\}$/m, 'the desktop trace is complete');
    const actual = await replay(game, scriptText(name));
    const difference = traceDifference(expected, actual);
    assert.equal(difference, null, `${name}: ${difference}`);
    assert.deepEqual(
      server.requested.filter((file) => LEFT_OUT.includes(file)),
      [],
      'the frame asked for what it should leave out',
    );
    assert.equal(
      await game.evaluate(() => document.querySelector('link[rel="manifest"]') === null),
      true,
      "the app's manifest is linked in a frame",
    );
    assert.deepEqual(complaints(logs), [], 'console errors or warnings');
  });

const pixel = (image, x, y) => [...image.data.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 3)];

for (const engine of ENGINES)
  test(`${engine}: in a portal's frame files answered with 403 are survived as 404s are: one console line each, the game plays on`, async (t) => {
    // A portal's storage may answer 403 for a file it does not have: the
    // room's picture, the title's music, the page's font.
    const forbidden = ['img/MAP.png', 'mp3/title.mp3', (await pageLanguages()).fontOf('ja')];
    const { page, game, logs } = await openPortal(t, { engine, forbidden, init: [[manualAnimationFrames]] });
    await page.locator('iframe#game').click();
    await waitFrames(game, 1);
    await takeClock(game);
    assert.equal((await state(game)).screen, SCREEN.Title);
    const sound = await game.evaluate(() => window.olvend.audio());
    assert.notEqual(sound.playing, true, `a forbidden track plays: ${JSON.stringify(sound)}`);

    await holdKey(game, 'Enter');
    assert.equal((await state(game)).screen, SCREEN.Room);
    await holdKey(game, 'Enter');
    await holdKey(game, 'ArrowUp', 10);
    const room = await state(game);
    assert.ok(room.playerY < 320, `the player did not walk: y ${room.playerY}`);
    // The picture is read from a frame drawn at the frame's 800x600: on a
    // busy machine the page's box can be laid out after the frames above.
    await until(
      async () => {
        await advance(game, 1);
        return game.evaluate(() => document.getElementById('screen').width >= 800);
      },
      "the canvas at its frame's size",
      { tries: 200, interval: 50 },
    ).catch(async (error) => {
      const sizes = await game.evaluate(() => {
        const box = document.getElementById('safe-area').getBoundingClientRect();
        const canvas = document.getElementById('screen');
        return `canvas ${canvas.width}x${canvas.height}, box ${box.width}x${box.height}`;
      });
      throw new Error(`${error.message}: ${sizes}`);
    });
    const drawn = decodePng(await canvasPicture(game));
    assert.deepEqual(pixel(drawn, 20, 20), [0, 0, 0], 'the forbidden backdrop is not black');

    const gameLines = logs.filter((log) => log.text.startsWith('olvend:'));
    for (const file of forbidden) {
      const naming = gameLines.filter((log) => log.text.includes(file) && log.text.includes('403'));
      assert.equal(naming.length, 1, `${file}: ${naming.length} lines name it:\n${JSON.stringify(gameLines, null, 1)}`);
    }
    assert.equal(
      gameLines.length,
      forbidden.length,
      `console lines of the game:\n${JSON.stringify(gameLines, null, 1)}`,
    );
    assert.deepEqual(
      logs.filter((log) => log.type === 'pageerror'),
      [],
      'uncaught errors in the page',
    );
  });
