// A site with files missing or broken on the server plays on as the desktop
// does with a damaged pack: a black picture, silence, and one console line
// for each bad file, naming it; in each engine.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINES, openGame } from './lib/browser.mjs';
import { SCREEN, advance, canvasPicture, holdKey, startByKey, state, takeClock } from './lib/game.mjs';
import { manualAnimationFrames } from './lib/inject.mjs';
import { pageLanguages } from './lib/languages.mjs';
import { decodePng, encodePng } from './lib/png.mjs';

const pixel = (image, x, y) => [...image.data.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 3)];

for (const engine of ENGINES)
  test(`${engine}: a 404 on a picture and on a track, and a broken picture: one console line each, the game plays on`, async (t) => {
    const missing = ['img/MAP.png', 'mp3/title.mp3'];
    const broken = { 'img/Title 1.jpg': Buffer.from('this is not a JPEG\n'.repeat(40)) };
    const { page, logs } = await openGame(t, { engine, missing, broken, init: [[manualAnimationFrames]] });
    await startByKey(page);
    await takeClock(page);
    await advance(page, 5);
    assert.equal((await state(page)).screen, SCREEN.Title);
    const title = decodePng(await canvasPicture(page));
    assert.deepEqual(pixel(title, 20, 20), [0, 0, 0], 'the broken title picture is not drawn black');
    const sound = await page.evaluate(() => window.olvend.audio());
    assert.notEqual(sound.playing, true, `a missing track plays: ${JSON.stringify(sound)}`);

    // Into the room, whose backdrop is missing, and a few steps in it.
    await holdKey(page, 'Enter');
    assert.equal((await state(page)).screen, SCREEN.Room);
    await holdKey(page, 'Enter');
    await holdKey(page, 'ArrowUp', 10);
    const room = await state(page);
    assert.ok(room.playerY < 320, `the player did not walk: y ${room.playerY}`);
    const picture = decodePng(await canvasPicture(page));
    assert.deepEqual(pixel(picture, 20, 20), [0, 0, 0], 'the missing backdrop is not black');

    const gameLines = logs.filter((log) => log.text.startsWith('olvend:'));
    for (const file of [...missing, ...Object.keys(broken)]) {
      const naming = gameLines.filter((log) => log.text.includes(file));
      assert.equal(
        naming.length,
        1,
        `${file}: ${naming.length} console lines name it:\n${JSON.stringify(gameLines, null, 1)}`,
      );
    }
    assert.equal(gameLines.length, 3, `console lines of the game:\n${JSON.stringify(gameLines, null, 1)}`);
    assert.deepEqual(
      logs.filter((log) => log.type === 'pageerror'),
      [],
      'uncaught errors in the page',
    );
  });

// A picture no larger than the game's largest is decoded; one a pixel over
// it, a real and valid PNG in the room backdrop's place, is refused from its
// header before the browser decodes it (a few hundred kilobytes of PNG can
// claim gigabytes): one line naming it and its size, and the room is
// played without it. The limit: the game's screen at the densest set,
// twice over on each side.
const LIMIT = [800 * 3 * 2, 600 * 3 * 2];
const blank = (width, height) => encodePng({ width, height, data: Buffer.alloc(width * height * 4, 255) });
test('a picture larger than the game can draw is refused from its header with one line, and the game plays on', async (t) => {
  const broken = {
    'img/MAP.png': blank(LIMIT[0] + 1, 1),
    'img/clear1.jpg': blank(LIMIT[0], 1),
    'img/clear2.jpg': blank(1, LIMIT[1] + 1),
  };
  const { page, logs } = await openGame(t, { broken, init: [[manualAnimationFrames]] });
  await startByKey(page);
  await takeClock(page);
  await holdKey(page, 'Enter');
  assert.equal((await state(page)).screen, SCREEN.Room);
  await holdKey(page, 'Enter');
  await holdKey(page, 'ArrowUp', 10);
  assert.ok((await state(page)).playerY < 320, 'the player did not walk');
  const lines = logs.filter((log) => log.text.startsWith('olvend:')).map((log) => log.text);
  assert.deepEqual(
    lines.map((line) => line.replace(/^olvend: /, '')).sort(),
    [
      `img/MAP.png: it is ${LIMIT[0] + 1}x1 pixels, more than the ${LIMIT.join('x')} a picture of the game can have`,
      `img/clear2.jpg: it is 1x${LIMIT[1] + 1} pixels, more than the ${LIMIT.join('x')} a picture of the game can have`,
    ].sort(),
  );
  assert.deepEqual(
    logs.filter((log) => log.type === 'pageerror'),
    [],
  );
});

// Without the game's wasm there is nothing to play: the page says so in its
// language, offers to load it again, names the file once, and still offers
// the other languages.
test('a 404 on the wasm: the page says the game cannot load, names the file, and keeps its language menu', async (t) => {
  const { page, logs } = await openGame(t, { missing: ['olvend.wasm'], query: '?debug&lang=en', ready: false });
  await page.locator('#ended').waitFor({ state: 'visible', timeout: 20000 });
  const words = await page.evaluate(() => ({
    said: document.querySelector('#ended p').textContent,
    loading: document.querySelector('#loading').hidden,
    languages: [...document.querySelectorAll('#language option')].map((option) => option.value),
    menuShown: !document.querySelector('#language').hidden,
  }));
  const { LANGUAGES, byCode } = await pageLanguages();
  assert.equal(words.said, byCode('en').words.failed);
  assert.equal(words.loading, true, 'the loading bar stays over the page');
  assert.equal(words.menuShown, true, 'the language menu is hidden');
  assert.deepEqual(
    words.languages,
    LANGUAGES.map((language) => language.code),
  );
  const naming = logs.filter((log) => log.text.startsWith('olvend:') && log.text.includes('olvend.wasm'));
  assert.equal(naming.length, 1, `console lines naming the wasm:\n${JSON.stringify(logs, null, 1)}`);
});
