// The pictures' denser sets (img@2x/, img@3x/): the page fetches the set
// its canvas's scale needs and no other, draws that set's pictures in the
// game's rectangles as they are, shows the title from its stand-in (a
// smaller file of img/'s picture) while the sharper one is on its way, picks again when the pixel ratio changes, and
// its worker keeps what was fetched, never a set unasked. Chromium alone:
// device scale factors are its emulation; but that each engine draws a
// denser set's picture, in the site's format, as the pack has it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { ENGINES, openGame } from './lib/browser.mjs';
import { scriptText } from './lib/desktop.mjs';
import { advance, complaints, frames, replayImage, until } from './lib/game.mjs';
import { manualAnimationFrames } from './lib/inject.mjs';
import { ASSETS, SITE } from './lib/paths.mjs';
import { decodePng, pngChunk } from './lib/png.mjs';

const TITLE = 'Title 1.jpg';
const STAND_IN = 'first/Title 1.webp';
// The title's rows above its menu: no text is drawn there.
const TEXT_FREE_ROWS = 400;

// The pictures of a set the Japanese page draws (those of a language's own
// folder are another language's).
const setOf = (density) =>
  fs
    .readdirSync(path.join(SITE, `img@${density}x`), { withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => `img@${density}x/${entry.name}`)
    .sort();

const asked = (server, density) =>
  [...new Set(server.requested.filter((file) => file.startsWith(`img@${density}x/`)))].sort();

// The files in the worker's caches.
const keptFiles = (page) =>
  page.evaluate(async () => {
    const files = [];
    for (const name of await caches.keys()) {
      for (const request of await (await caches.open(name)).keys()) {
        files.push(decodeURI(new URL(request.url).pathname).replace(/^\//, ''));
      }
    }
    return files.sort();
  });

// In-page helpers: a canvas's pixels as base64 RGBA, and a committed
// picture decoded by the page's engine as the page decodes it, drawn at
// `width` x `height` (enlarged by a whole multiple, each pixel repeated, as
// the page enlarges img/).
const IN_PAGE = `
window.__pixels = async (canvas) => {
  const g = canvas.getContext('2d', { willReadFrequently: true });
  const bytes = g.getImageData(0, 0, canvas.width, canvas.height).data;
  const url = await new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.readAsDataURL(new Blob([bytes]));
  });
  return [canvas.width, canvas.height, url.slice(url.indexOf(',') + 1)];
};
window.__picture = async (base64, width, height) => {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none' });
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const g = canvas.getContext('2d', { willReadFrequently: true });
  g.imageSmoothingEnabled = false;
  g.drawImage(bitmap, 0, 0, width, height);
  return window.__pixels(canvas);
};
window.__canvas = () => {
  const shown = document.getElementById('screen');
  const copy = document.createElement('canvas');
  copy.width = shown.width;
  copy.height = shown.height;
  copy.getContext('2d').drawImage(shown, 0, 0);
  return window.__pixels(copy);
};`;

const image = ([width, height, base64]) => ({ width, height, data: Buffer.from(base64, 'base64') });

// A committed picture (or one of the site's own: root) as the page's engine
// draws it at width x height.
async function committed(page, file, width, height, root = ASSETS) {
  await page.evaluate(IN_PAGE);
  const base64 = fs.readFileSync(path.join(root, file)).toString('base64');
  return image(await page.evaluate(([b, w, h]) => window.__picture(b, w, h), [base64, width, height]));
}

async function liveCanvas(page) {
  await page.evaluate(IN_PAGE);
  return image(await page.evaluate(() => window.__canvas()));
}

// Pixels of the first `rows` rows of two pictures of one width that differ
// by more than a step in a channel.
function differing(a, b, rows) {
  assert.equal(a.width, b.width);
  let count = 0;
  for (let i = 0; i < a.width * rows * 4; i += 4) {
    if ([0, 1, 2].some((c) => Math.abs(a.data[i + c] - b.data[i + c]) > 2)) count += 1;
  }
  return count;
}

const AT_2X = { viewport: { width: 800, height: 600 }, deviceScaleFactor: 2 };
const AT_1X = { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 };

test('at device scale factor 2 the page fetches the 2x set and not the 3x one, draws its title as it is, and the worker keeps that set alone', async (t) => {
  const { page, server, logs } = await openGame(t, { context: AT_2X });
  assert.deepEqual(await page.evaluate(() => document.getElementById('screen').width), 1600);
  assert.deepEqual(asked(server, 2), setOf(2));
  const rows = 2 * TEXT_FREE_ROWS;
  const drawn = await replayImage(page, scriptText('menus.txt'), 1, true, [1600, 1200]);
  const sharp = await committed(page, `img@2x/${TITLE}`, 1600, 1200);
  const enlarged = await committed(page, `img/${TITLE}`, 1600, 1200);
  // The comparison tells the two apart.
  assert.ok(differing(enlarged, sharp, rows) > 10000, 'img/ enlarged is img@2x/ itself');
  assert.equal(differing(drawn, sharp, rows), 0, "the title is not img@2x/'s picture");
  await until(async () => {
    const kept = await keptFiles(page);
    return setOf(2).every((file) => kept.includes(file));
  }, 'the worker to keep the 2x set');
  assert.deepEqual(asked(server, 3), []);
  assert.deepEqual(
    (await keptFiles(page)).filter((file) => file.startsWith('img')),
    setOf(2),
    'the worker keeps the set the screen draws, no more: no img/ picture the set has, no stand-in',
  );
  assert.deepEqual(complaints(logs), []);
});

test('at device scale factor 1 the page fetches img/ alone, and the worker keeps no denser set', async (t) => {
  const { page, server, logs } = await openGame(t, { context: AT_1X });
  await until(async () => (await keptFiles(page)).includes('img/MAP.png'), 'the worker to keep the set');
  assert.ok(server.requested.includes(`img/${TITLE}`) && server.requested.includes('img/MAP.png'));
  assert.deepEqual(
    server.requested.filter((file) => file.startsWith('img@') || file.startsWith('first/')),
    [],
  );
  assert.deepEqual(
    (await keptFiles(page)).filter((file) => file.startsWith('img@')),
    [],
  );
  assert.deepEqual(complaints(logs), []);
});

test('a first visit at factor 2 shows the title from its stand-in while img@2x/ is on its way, then the sharper one', async (t) => {
  const held = [`img@2x/${TITLE}`];
  const { page, server, logs } = await openGame(t, { context: AT_2X, held, ready: false });
  await until(async () => (await frames(page)) > 0, 'the title');
  const rows = 2 * TEXT_FREE_ROWS;
  const sharp = await committed(page, `img@2x/${TITLE}`, 1600, 1200);
  const standIn = await committed(page, STAND_IN, 1600, 1200, SITE);
  const before = await liveCanvas(page);
  assert.equal(before.width, 1600);
  assert.ok(differing(before, sharp, rows) > 10000, 'the sharp title before its file came');
  assert.equal(differing(before, standIn, rows), 0, 'the title is not its stand-in, each pixel repeated');
  // img/'s is for the worker's offline copy, later.
  assert.ok(server.requested.includes(STAND_IN) && !server.requested.includes(`img/${TITLE}`));
  server.release(`img@2x/${TITLE}`);
  await until(async () => differing(await liveCanvas(page), sharp, rows) === 0, 'the sharp title');
  await page.evaluate(() => window.olvend.ready);
  await until(async () => (await keptFiles(page)).includes(`img@2x/${TITLE}`), 'the worker to keep the title');
  assert.equal((await keptFiles(page)).includes(STAND_IN), false, 'the worker keeps the stand-in');
  assert.deepEqual(complaints(logs), []);
});

// One title picture before the title, whatever the window: img/'s where the
// page draws at img/'s scale or less, the stand-in where a larger one wants
// a denser set. [window, device scale factor, the file].
const FIRST_PICTURES = [
  [[800, 600], 1, `img/${TITLE}`],
  [[640, 480], 1, `img/${TITLE}`],
  [[1280, 720], 1, STAND_IN],
  [[1920, 1080], 1, STAND_IN],
  [[800, 600], 2, STAND_IN],
];
test('the page fetches one title picture before the title, chosen by the scale it draws at', async (t) => {
  const fetched = [];
  for (const [[width, height], deviceScaleFactor] of FIRST_PICTURES) {
    const context = { viewport: { width, height }, deviceScaleFactor };
    // The denser sets' titles held: they come after the title, if at all.
    const held = [`img@2x/${TITLE}`, `img@3x/${TITLE}`];
    const { page, server } = await openGame(t, { context, ready: false, held });
    await until(async () => (await frames(page)) > 0, 'the title');
    const titles = [...new Set(server.requested.filter((file) => file === `img/${TITLE}` || file === STAND_IN))];
    fetched.push([[width, height], deviceScaleFactor, titles.join(' and ')]);
  }
  assert.deepEqual(fetched, FIRST_PICTURES);
});

test('a stand-in that cannot be had (404) is one console line, and the title shows from img/ instead', async (t) => {
  const held = [`img@2x/${TITLE}`];
  const { page, server, logs } = await openGame(t, { context: AT_2X, held, missing: [STAND_IN], ready: false });
  await until(async () => (await frames(page)) > 0, 'the title');
  const rows = 2 * TEXT_FREE_ROWS;
  const enlarged = await committed(page, `img/${TITLE}`, 1600, 1200);
  assert.equal(differing(await liveCanvas(page), enlarged, rows), 0, "the title is not img/'s, each pixel repeated");
  server.release(`img@2x/${TITLE}`);
  const sharp = await committed(page, `img@2x/${TITLE}`, 1600, 1200);
  await until(async () => differing(await liveCanvas(page), sharp, rows) === 0, 'the sharp title');
  const lines = logs.filter((log) => log.text.startsWith('olvend:')).map((log) => log.text);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /first\/Title 1\.webp.*HTTP 404/);
  assert.deepEqual(
    logs.filter((log) => log.type === 'pageerror'),
    [],
  );
});

// The display's clock in the test's hands from the page's start, once the
// test has asked for it (on the next visit).
function clockFromStart() {
  if (sessionStorage.getItem('clock') === 'taken') window.__raf.take();
}

test('a later visit at factor 2 shows the title from the kept img@2x/ picture from its first frame', async (t) => {
  const { page, logs } = await openGame(t, { context: AT_2X, init: [[manualAnimationFrames], [clockFromStart]] });
  await until(async () => (await keptFiles(page)).includes(`img@2x/${TITLE}`), 'the worker to keep the title');
  await page.evaluate(() => sessionStorage.setItem('clock', 'taken'));
  await page.reload();
  await page.waitForFunction(
    () => document.getElementById('loading').hidden && window.__raf.pending() > 0 && window.olvend,
    null,
    { timeout: 60000, polling: 20 },
  );
  await advance(page, 1);
  const sharp = await committed(page, `img@2x/${TITLE}`, 1600, 1200);
  assert.equal(differing(await liveCanvas(page), sharp, 2 * TEXT_FREE_ROWS), 0, "the first title is not img@2x/'s");
  await page.evaluate(() => sessionStorage.removeItem('clock'));
  assert.deepEqual(complaints(logs), []);
});

// Chromium's emulated pixel ratio, changed on a page, tells the page
// nothing (no resize, no media query's change); a larger window (full
// screen) is the same change of scale to the page.
test('a larger window (full screen) fetches the set its scale needs, and the title is drawn from it', async (t) => {
  const { page, server, logs } = await openGame(t, { context: AT_1X });
  assert.deepEqual(asked(server, 2), []);
  await page.setViewportSize({ width: 1600, height: 1200 });
  await until(
    () => page.evaluate(() => document.getElementById('screen').width === 1600),
    'the canvas at the new size',
  );
  await until(async () => asked(server, 2).length === setOf(2).length, 'the 2x set');
  assert.deepEqual(asked(server, 2), setOf(2));
  const sharp = await committed(page, `img@2x/${TITLE}`, 1600, 1200);
  await until(async () => differing(await liveCanvas(page), sharp, 2 * TEXT_FREE_ROWS) === 0, 'the title from img@2x/');
  assert.deepEqual(asked(server, 3), []);
  assert.deepEqual(complaints(logs), []);
});

// The site's file of the 2x how-to-play picture (a lossless WebP where
// make-site.sh made one).
const HOW_TO_PLAY_2X = ['howtoplay.webp', 'howtoplay.png']
  .map((name) => `img@2x/${name}`)
  .find((file) => fs.existsSync(path.join(SITE, file)));

for (const engine of ENGINES)
  test(`${engine}: drawn at 1600x1200, the how-to-play screen is img@2x/'s picture pixel for pixel (${HOW_TO_PLAY_2X} in the site)`, async (t) => {
    const { page, server, logs } = await openGame(t, { engine });
    const drawn = await replayImage(page, scriptText('menus.txt'), 8, true, [1600, 1200]);
    assert.ok(server.requested.includes(HOW_TO_PLAY_2X), `${HOW_TO_PLAY_2X} not fetched`);
    const committedPicture = decodePng(fs.readFileSync(path.join(ASSETS, 'img@2x/howtoplay.png')));
    assert.equal(differing(drawn, committedPicture, 1200), 0, "the how-to-play screen is not img@2x/'s picture");
    assert.deepEqual(complaints(logs), []);
  });

// The desktop draws a picture's numbers as they are, whatever colours its
// file says they mean; the browser would convert them (Chromium, asked not
// to, does not; the others convert such a file whatever they are asked).
test('chromium: a picture whose file says its colours (a gamma of 1.0) is drawn as its numbers, as the desktop draws it', async (t) => {
  const room = fs.readFileSync(path.join(ASSETS, 'img/MAP.png'));
  const gamma = Buffer.alloc(4);
  gamma.writeUInt32BE(100000);
  // After the signature and the header chunk (8 + 25 bytes).
  const linear = Buffer.concat([room.subarray(0, 33), pngChunk('gAMA', gamma), room.subarray(33)]);
  const { page, logs } = await openGame(t, { context: AT_1X, broken: { [`img/${TITLE}`]: linear } });
  const drawn = await replayImage(page, scriptText('menus.txt'), 1, true);
  assert.equal(differing(drawn, decodePng(room), TEXT_FREE_ROWS), 0, "the picture's colours were converted");
  assert.deepEqual(complaints(logs), []);
});
