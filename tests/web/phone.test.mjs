// The first minute on a phone: the on-screen pad beside the picture in
// landscape and below it in portrait, clear of the notch, every control a
// finger's size, the picture in one place from the first paint; the first
// press both starts the sound and plays; the loading screen with the game's
// name, version and percentage; a player who outruns the network waits for
// the file.
import assert from 'node:assert/strict';
import test from 'node:test';

import { DESKTOP, PHONE, PHONE_LANDSCAPE, openGame } from './lib/browser.mjs';
import {
  SCREEN,
  VERSION,
  advance,
  audio,
  canvasPicture,
  frames,
  holdKey,
  state,
  takeClock,
  waitFrames,
} from './lib/game.mjs';
import { manualAnimationFrames } from './lib/inject.mjs';
import { decodePng } from './lib/png.mjs';

const phone = (width, height) => ({ ...PHONE_LANDSCAPE, viewport: { width, height } });
const overlap = (a, b) =>
  Math.max(0, Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)) *
  Math.max(0, Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y));
const CONTROLS = '#touch-pad [data-pad], #fullscreen, #language';
// The page's own buttons, over the picture's top right corner.
const CORNER = ['fullscreen', 'language'];

async function boxes(page) {
  return page.evaluate(
    (selector) =>
      [...document.querySelectorAll(selector)]
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => {
          const r = element.getBoundingClientRect();
          return { id: element.dataset.pad || element.id, x: r.x, y: r.y, width: r.width, height: r.height };
        }),
    CONTROLS,
  );
}

const canvasBox = (page) => page.locator('#screen').boundingBox();

// Phones held sideways and upright; insets: a notch's safe-area insets.
const PHONES = [
  ['844x390, landscape', phone(844, 390), null],
  ['667x375, landscape', phone(667, 375), null],
  ['844x390, landscape, notch at the left', phone(844, 390), { top: 0, left: 47, right: 0, bottom: 21 }],
  ['390x844, portrait', PHONE, null],
];

for (const [name, context, insets] of PHONES) {
  test(`a phone ${name}: the pad clear of the picture and the notch, 44 px controls, the picture kept in its place`, async (t) => {
    const { page, context: browserContext } = await openGame(t, { context, ready: false });
    if (insets) {
      const cdp = await browserContext.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    }
    // The picture's place from the first layout, before the game runs.
    await page.waitForFunction(() => document.getElementById('screen').style.width !== '', null, { timeout: 30000 });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    const first = await canvasBox(page);
    await page.evaluate(() => window.olvend.ready);
    await page.locator('#touch-pad').waitFor({ state: 'visible', timeout: 10000 });
    const picture = await canvasBox(page);
    assert.deepEqual(picture, first, 'the picture moved when the pad appeared');
    const { width, height } = context.viewport;
    const safe = {
      left: insets ? insets.left : 0,
      right: width - (insets ? insets.right : 0),
      bottom: height - (insets ? insets.bottom : 0),
    };
    assert.ok(
      picture.x >= safe.left - 0.5 && picture.x + picture.width <= safe.right + 0.5,
      'the picture lies under the notch',
    );

    const controls = await boxes(page);
    assert.equal(
      controls.filter((c) => !CORNER.includes(c.id)).length,
      7,
      `pad buttons shown: ${JSON.stringify(controls)}`,
    );
    for (const control of controls) {
      assert.ok(control.width >= 44 && control.height >= 44, `${control.id} is ${control.width}x${control.height}`);
      assert.ok(
        control.x >= safe.left - 0.5 &&
          control.x + control.width <= safe.right + 0.5 &&
          control.y + control.height <= safe.bottom + 0.5,
        `${control.id} under the notch: ${JSON.stringify(control)}`,
      );
      if (CORNER.includes(control.id)) continue;
      if (width > height) {
        assert.equal(
          overlap(control, picture),
          0,
          `${control.id} covers the picture: ${JSON.stringify({ control, picture })}`,
        );
      } else {
        assert.ok(control.y >= picture.y + picture.height - 0.5, `${control.id} is not below the picture`);
      }
    }
    // Beside the picture, a picture as large as the room left allows.
    if (width > height) assert.ok(picture.height >= 0.7 * height, `the picture is ${picture.width}x${picture.height}`);
  });
}

test('the first key both starts the sound and plays', async (t) => {
  const { page } = await openGame(t, { context: DESKTOP, init: [[manualAnimationFrames]] });
  await waitFrames(page, 1, 0);
  await takeClock(page);
  assert.notEqual((await audio(page)).context, 'running', 'sound before any key');
  await holdKey(page, 'ArrowDown', 2);
  assert.equal((await state(page)).titleCursor, 1, 'the key that started the sound did not move the cursor');
  await page.waitForFunction(() => window.olvend.audio().context === 'running', null, { timeout: 10000, polling: 20 });
});

test('on a phone the first tap on the pad both starts the sound and plays', async (t) => {
  const { page, context } = await openGame(t, { context: PHONE_LANDSCAPE, init: [[manualAnimationFrames]] });
  await waitFrames(page, 1, 0);
  await takeClock(page);
  assert.equal(await page.locator('#touch-pad').isVisible(), true, 'no pad on a phone before the first touch');
  const cdp = await context.newCDPSession(page);
  const box = await page.locator('#touch-pad [data-pad="down"]').boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await advance(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await advance(page, 1);
  assert.equal((await state(page)).titleCursor, 1, 'the tap that started the sound did not move the cursor');
  await page.waitForFunction(() => window.olvend.audio().context === 'running', null, { timeout: 10000, polling: 20 });
});

// The loading screen's name, version and percentage, as shown.
const loadingText = (page) =>
  page.evaluate(() => {
    const loading = document.getElementById('loading');
    return loading.hidden ? null : loading.innerText.replace(/\s+/g, ' ').trim();
  });

// What the loading screen says: the name, project()'s version, a percentage.
const LOADING = new RegExp(`^Olvend ${VERSION.replace(/\./g, '\\.')} (\\d+)%$`);

test('loading shows the name, the version and the percentage; a player who outruns the network waits for the file, then plays on', async (t) => {
  const held = ['img/Title 1.jpg', 'img/MAP.png'];
  const { page, server } = await openGame(t, { held, ready: false, init: [[manualAnimationFrames]] });
  // The title's picture is on its way: the name and how far along, never a black page.
  await page.waitForFunction(() => /[1-9]\d*%/.test(document.querySelector('#loading .percent').textContent), null, {
    timeout: 30000,
    polling: 20,
  });
  const before = await loadingText(page);
  assert.match(before, LOADING, `the loading screen says ${before}, not Olvend ${VERSION} and a percentage`);
  assert.ok(Number(LOADING.exec(before)[1]) < 100, before);

  server.release('img/Title 1.jpg');
  await waitFrames(page, 1, 0);
  assert.equal(await loadingText(page), null, 'the loading screen stays over the title');
  await takeClock(page);
  // Into the room before its picture is in: the game holds on the first
  // frame that draws it, the loading screen over it.
  await page.keyboard.down('Enter');
  await page.evaluate(() => window.__raf.run(4, 60));
  await page.keyboard.up('Enter');
  assert.equal((await state(page)).screen, SCREEN.Room);
  const heldAt = await frames(page);
  await page.evaluate(() => window.__raf.run(30, 60));
  assert.equal(await frames(page), heldAt, "frames passed while the room's picture was on its way");
  assert.match(await loadingText(page), LOADING);

  server.release('img/MAP.png');
  await page.waitForFunction(
    () => {
      window.__raf.run(1, 60);
      return document.getElementById('loading').hidden;
    },
    null,
    { timeout: 30000, polling: 20 },
  );
  await advance(page, 1);
  const room = decodePng(await canvasPicture(page));
  let lit = 0;
  for (let i = 0; i < room.data.length; i += 4) if (room.data[i] + room.data[i + 1] + room.data[i + 2] > 0) lit += 1;
  assert.ok(lit > room.width * room.height * 0.5, 'the room is drawn without its picture');
});
