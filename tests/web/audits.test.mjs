// The page as tools nobody here wrote see it: axe-core finds no
// accessibility violation on the title with its language menu, in the room,
// on an ending's page and on the ended panel, in Japanese and in English;
// the Nu HTML checker finds no error in index.html; and with scripts
// blocked the page says why there is no game, in each of its languages, over
// the stage, and shows nothing that only a script could make work. The
// page's title and description follow its language. In Chromium: what is
// audited is the page's markup and style, the same in every engine.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import test from 'node:test';

import { DESKTOP, PHONE_LANDSCAPE, openGame, openSite } from './lib/browser.mjs';
import { SCREEN, replay, startByKey, state } from './lib/game.mjs';
import { pageLanguages } from './lib/languages.mjs';
import { ARTIFACTS, SCRIPTS, SITE } from './lib/paths.mjs';

const require = createRequire(import.meta.url);
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const VNU = require.resolve('vnu-jar/build/dist/vnu.jar');
const poll = { timeout: 30000, polling: 20 };

// axe's violations on the page as it is now, each as "rule: the elements".
async function violations(page) {
  await page.evaluate(AXE);
  const found = await page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return found;
}

for (const language of ['ja', 'en'])
  test(`chromium: axe finds no violation on the title, the room, an ending and the ended panel, in ${language}`, async (t) => {
    const { page } = await openGame(t, { query: `?debug&lang=${language}` });
    await startByKey(page);
    await page.locator('#language').waitFor({ state: 'visible', timeout: 30000 });
    const found = { title: await violations(page) };

    await page.keyboard.press('Enter');
    await page.waitForFunction((room) => window.olvend.state().screen === room, SCREEN.Room, poll);
    found.room = await violations(page);

    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: 30000 });
    found.ended = await violations(page);

    // An ending's page, replayed (its words in the screen reader's region).
    await replay(page, fs.readFileSync(path.join(SCRIPTS, 'ending3_leave.txt'), 'utf8'), { stopAt: 267 });
    found.ending = await violations(page);
    assert.deepEqual(found, { title: [], room: [], ended: [], ending: [] });
  });

test('the Nu HTML checker finds no error in index.html', () => {
  const checked = spawnSync('java', ['-jar', VNU, '--errors-only', path.join(SITE, 'index.html')], {
    encoding: 'utf8',
  });
  assert.equal(checked.error, undefined, `java could not be run: ${checked.error}`);
  assert.equal(checked.status, 0, `the checker's errors:\n${checked.stderr}${checked.stdout}`);
});

// The no-script page, on a desktop and on a phone held sideways.
for (const [label, context] of [
  ['a desktop', DESKTOP],
  ['a phone', PHONE_LANDSCAPE],
])
  test(`chromium: with scripts blocked, ${label} is told why in every language, over the stage, and shown nothing that needs a script`, async (t) => {
    const { htmlWords } = await pageLanguages();
    const opened = await openSite({ context: { ...context, javaScriptEnabled: false }, query: '' });
    t.after(opened.close);
    const { page } = opened;
    await page.locator('#no-script').waitFor({ state: 'visible', timeout: 30000 });
    const seen = await page.evaluate(() => {
      const box = document.getElementById('no-script');
      const middle = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
      return {
        onTop: box.contains(middle),
        firstLineTop: box.querySelector('p').getBoundingClientRect().top,
        lines: [...box.querySelectorAll('p')].map((p) => [p.lang, p.textContent]),
      };
    });
    assert.equal(seen.onTop, true, 'the no-script message is not over the middle of the page');
    assert.ok(seen.firstLineTop >= 0, `the message's first line is cut off above the page (${seen.firstLineTop})`);
    assert.deepEqual(
      seen.lines,
      htmlWords.noscript.map(([code, text]) => [code.replace('_', '-'), text]),
    );
    for (const selector of ['#loading', '#fullscreen', '#language', '#start-hint'])
      assert.equal(await page.locator(selector).isVisible(), false, `${selector} is shown without scripts`);
    fs.mkdirSync(ARTIFACTS, { recursive: true });
    await page.screenshot({ path: path.join(ARTIFACTS, `no-script-${label.replace(/ /g, '-')}.png`) });
  });

test("chromium: the page's title and description are in its language", async (t) => {
  const { byCode } = await pageLanguages();
  for (const code of ['ja', 'en', 'fr']) {
    const { page } = await openGame(t, { query: `?debug&lang=${code}` });
    const shown = await page.evaluate(() => ({
      title: document.title,
      description: document.querySelector('meta[name="description"]').content,
    }));
    const { words } = byCode(code);
    assert.deepEqual(shown, { title: words.title, description: words.description }, code);
  }
});

test('the page carries a link preview: Open Graph title, description and a 1200x630 picture on the site', () => {
  const html = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  const meta = (property) => new RegExp(`<meta property="${property}" content="([^"]*)">`).exec(html)?.[1];
  assert.ok(meta('og:title'), 'no og:title');
  assert.ok(meta('og:description'), 'no og:description');
  const image = meta('og:image');
  assert.ok(image && fs.existsSync(path.join(SITE, image)), `og:image ${image} is not on the site`);
  const bytes = fs.readFileSync(path.join(SITE, image));
  // A JPEG's size, from its frame header (SOF0 to SOF2) past the segments before it.
  let at = 2;
  while (at + 9 < bytes.length && bytes[at] === 0xff && !(bytes[at + 1] >= 0xc0 && bytes[at + 1] <= 0xc2))
    at += 2 + bytes.readUInt16BE(at + 2);
  assert.deepEqual(
    [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)],
    [1200, 630],
    'the preview is not 1200x630',
  );
  assert.ok(fs.existsSync(path.join(SITE, 'favicon.ico')), 'no favicon.ico');
});

// In landscape on a phone, the language menu keeps clear of the picture.
test('chromium: on a phone held sideways the language menu is clear of the picture', async (t) => {
  const { page } = await openGame(t, { context: PHONE_LANDSCAPE });
  await page.locator('#language').waitFor({ state: 'visible', timeout: 30000 });
  const boxes = await page.evaluate(() =>
    ['#language', '#screen'].map((selector) => document.querySelector(selector).getBoundingClientRect().toJSON()),
  );
  const [menu, picture] = boxes;
  const overlaps =
    menu.left < picture.right && picture.left < menu.right && menu.top < picture.bottom && picture.top < menu.bottom;
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTIFACTS, 'phone-landscape-menu.png') });
  assert.equal(overlaps, false, `the menu ${JSON.stringify(menu)} lies over the picture ${JSON.stringify(picture)}`);
  assert.equal((await state(page)).screen, SCREEN.Title);
});
