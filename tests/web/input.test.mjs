// A game pad (standard mapping, plugged in while the page runs) and the
// on-screen touch pad of a phone both play the game: they move the title
// cursor, start, walk up to the desk and examine it, and open the menu.
// The display's clock is the test's, so each press lasts exact frames.
// Chromium only: no headless engine has a real pad, so the pad is a fake of
// navigator.getGamepads that tests the page's own code, the same in every
// engine; and the phone (touch events, a mobile viewport) is Chromium's
// device emulation over CDP, which Firefox's and WebKit's drivers lack.
import assert from 'node:assert/strict';
import test from 'node:test';

import { PHONE, openGame } from './lib/browser.mjs';
import { SCREEN, advance, startByKey, state, takeClock, waitFrames } from './lib/game.mjs';
import { fakeGamepad, manualAnimationFrames } from './lib/inject.mjs';

const BUTTON = { a: 0, b: 1, up: 12, down: 13 };

async function padHold(page, button, count = 2) {
  await page.evaluate((b) => window.__pad.press(b, true), button);
  await advance(page, count);
  await page.evaluate((b) => window.__pad.press(b, false), button);
  await advance(page, 1);
}

test('a game pad plugged in while the page runs plays the game', async (t) => {
  const { page } = await openGame(t, { init: [[fakeGamepad], [manualAnimationFrames]] });
  await startByKey(page);
  await takeClock(page);
  await page.evaluate(() => window.__pad.plug());
  await padHold(page, BUTTON.down);
  assert.equal((await state(page)).titleCursor, 1, 'd-pad down moves the title cursor');
  await padHold(page, BUTTON.up);
  assert.equal((await state(page)).titleCursor, 0, 'd-pad up moves it back');
  await padHold(page, BUTTON.a);
  assert.equal((await state(page)).screen, SCREEN.Room, 'A starts the game');
  await padHold(page, BUTTON.a); // closes the opening monologue
  assert.equal((await state(page)).inDialogue, 0);

  // The left stick walks up until the desk stops the player.
  const start = await state(page);
  await page.evaluate(() => window.__pad.axis(1, -1));
  await advance(page, 45);
  await page.evaluate(() => window.__pad.axis(1, 0));
  await advance(page, 1);
  const atDesk = await state(page);
  assert.ok(atDesk.playerY < start.playerY, `the stick did not walk: y ${start.playerY} -> ${atDesk.playerY}`);
  await padHold(page, BUTTON.a);
  assert.equal((await state(page)).deskCount, 1, 'A examines the desk');
  await padHold(page, BUTTON.a); // closes the message

  // B opens the menu; a pad pulled out with B held leaves nothing held.
  await page.evaluate((b) => window.__pad.press(b, true), BUTTON.b);
  await advance(page, 2);
  assert.equal((await state(page)).screen, SCREEN.Pause, 'B opens the menu');
  await page.evaluate(() => window.__pad.unplug());
  await advance(page, 2);
  assert.equal((await state(page)).holdMenu, 0, 'B stays held after the pad was pulled out');
});

// Presses a button of the on-screen pad with a real touch for `count` frames.
async function touchHold(page, cdp, selector, count = 2) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is not on the page`);
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await advance(page, count);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await advance(page, 1);
}

test('on a phone the on-screen pad walks and examines', async (t) => {
  const { page, context } = await openGame(t, { context: PHONE, init: [[manualAnimationFrames]] });
  const cdp = await context.newCDPSession(page);
  // On a phone the pad is there from the start; a first tap on the picture
  // starts the sound.
  const canvas = await page.locator('#screen').boundingBox();
  const middle = { x: canvas.x + canvas.width / 2, y: canvas.y + canvas.height / 2, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [middle] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFrames(page, 1, 0);
  await takeClock(page);
  await advance(page, 1);
  assert.equal((await state(page)).screen, SCREEN.Title);
  await page.locator('#touch-pad').waitFor({ state: 'visible', timeout: 10000 });

  const pad = (name) => `#touch-pad [data-pad="${name}"]`;
  await touchHold(page, cdp, pad('down'));
  assert.equal((await state(page)).titleCursor, 1, "the pad's down moves the title cursor");
  await touchHold(page, cdp, pad('up'));
  await touchHold(page, cdp, pad('a'));
  assert.equal((await state(page)).screen, SCREEN.Room, "the pad's A starts the game");
  await touchHold(page, cdp, pad('a'));
  assert.equal((await state(page)).inDialogue, 0);

  const start = await state(page);
  await touchHold(page, cdp, pad('up'), 45);
  const atDesk = await state(page);
  assert.ok(atDesk.playerY < start.playerY, `the pad did not walk: y ${start.playerY} -> ${atDesk.playerY}`);
  await touchHold(page, cdp, pad('a'));
  assert.equal((await state(page)).deskCount, 1, "the pad's A examines the desk");
  await touchHold(page, cdp, pad('a'));
  await touchHold(page, cdp, pad('menu'));
  assert.equal((await state(page)).screen, SCREEN.Pause, "the pad's menu button opens the menu");
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'touching the pad scrolled the page');
});
