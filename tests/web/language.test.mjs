// The page's languages: which one it chooses (?lang=, else the browser's
// preferred languages by the desktop's rule for a locale, which the game
// decides: its own test holds the cases), its menu with the
// keys (in each engine) and with the pointer, the page's words and the
// game's texts in the chosen language and its face (Korean against the
// desktop's offscreen title, its how-to-play picture with the heading in
// Korean), and no other language's font nor picture fetched.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { DESKTOP, ENGINES, gameReady, openGame } from './lib/browser.mjs';
import { compareFrame, keepPictures, textLines } from './lib/compare.mjs';
import { desktopShots, desktopTrace, scriptText, traceFrames } from './lib/desktop.mjs';
import { SCREEN, canvasPicture, complaints, replayImage, startByKey, state, until, waitFrames } from './lib/game.mjs';
import { pageLanguages } from './lib/languages.mjs';
import { ASSETS } from './lib/paths.mjs';
import { decodePng } from './lib/png.mjs';

// Pixels of two pictures of one size that differ by more than a step in a
// channel.
function differing(a, b) {
  assert.equal(a.width * a.height, b.width * b.height);
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if ([0, 1, 2].some((c) => Math.abs(a.data[i + c] - b.data[i + c]) > 2)) count += 1;
  }
  return count;
}
const picture = (file) => decodePng(fs.readFileSync(path.join(ASSETS, 'img', file)));

// The fonts a page's server was asked for, each once.
const fontsAskedOf = (server) =>
  [...new Set(server.requested.filter((file) => /^fonts\/.*\.woff2$/.test(file)))].sort();

test('every language has every word of the page, the Japanese as the template has it', async () => {
  const { LANGUAGES, byCode } = await pageLanguages();
  const names = ['start', 'ended', 'again', 'failed', 'fullscreen', 'loading', 'language', 'selected'];
  names.push('up', 'down', 'left', 'right', 'menu'); // the touch pad's buttons
  names.push('title', 'description'); // the page's own, in the tab and a search result
  for (const language of LANGUAGES) {
    assert.deepEqual(Object.keys(language.words).sort(), [...names].sort(), language.code);
    for (const name of names) assert.ok(language.words[name].trim() !== '', `${language.code}: ${name} is empty`);
  }
  assert.equal(byCode('ja').words.start, 'キーを押すか、タップしてスタート');
  assert.equal(byCode('en').words.selected, ' (selected)');
  assert.equal(byCode('de').words.menu, 'Menü');
});

// The title menu's box in the title picture.
const MENU = { left: 298, top: 436, right: 508, bottom: 548 };

// Mean channel difference of two 800x600 pictures over the menu's box.
function menuDifference(a, b) {
  let sum = 0;
  let count = 0;
  for (let y = MENU.top; y < MENU.bottom; y++) {
    for (let x = MENU.left; x < MENU.right; x++) {
      for (let c = 0; c < 3; c++) {
        const i = (y * 800 + x) * 4 + c;
        sum += Math.abs(a.data[i] - b.data[i]);
        count++;
      }
    }
  }
  return sum / count;
}

// The desktop's first title frame in a language.
const desktopTitle = (language) => decodePng(desktopShots('menus.txt', [1], language).get(1));

// The live title menu on the page is the desktop's in `language`, not the Japanese.
async function assertTitleIn(page, language) {
  await startByKey(page);
  assert.equal((await state(page)).screen, SCREEN.Title);
  const drawn = decodePng(await canvasPicture(page));
  const same = menuDifference(drawn, desktopTitle(language));
  const other = menuDifference(drawn, desktopTitle('ja'));
  assert.ok(
    same < 4 && same * 3 < other,
    `the title menu differs from the desktop's in ${language} by ${same.toFixed(2)}, from the Japanese by ${other.toFixed(2)}`,
  );
}

// The desktop shapes each line whole (SDL_ttf with HarfBuzz), and Noto Sans
// CJK's contextual alternates make a space between two Hangul syllables
// 0.28 em wide instead of 0.224 (8 px at 28, not 6); the browsers shape word
// by word and keep the narrower one. Each such space lets the line's ink
// end this much further from the desktop's.
const HANGUL_SPACE = 2;
const spacesBetweenHangul = (text) => (text.match(/(?<=\p{Script=Hangul}) (?=\p{Script=Hangul})/gu) ?? []).length;

const pageWords = (page) =>
  page.evaluate(() => ({
    lang: document.documentElement.lang,
    hint: document.getElementById('start-hint').textContent,
    ended: document.querySelector('#ended p').textContent,
    again: document.getElementById('play-again').textContent,
    fullscreen: document.getElementById('fullscreen').getAttribute('aria-label'),
    loading: document.getElementById('loading').getAttribute('aria-label'),
    language: document.getElementById('language').getAttribute('aria-label'),
    chosen: document.getElementById('language').value,
  }));

// What the page should say in a language.
async function wordsIn(code) {
  const { byCode, tagOf } = await pageLanguages();
  const { words } = byCode(code);
  return {
    lang: tagOf(code),
    hint: words.start,
    ended: words.ended,
    again: words.again,
    fullscreen: words.fullscreen,
    loading: words.loading,
    language: words.language,
    chosen: code,
  };
}

// Waits (bounded) until the page shown is the one of ?lang=code, across a
// load: a page being replaced may fail to answer, and is asked again.
async function waitForLanguage(page, code) {
  await until(
    () =>
      page
        .evaluate(() => document.readyState !== 'loading' && new URLSearchParams(location.search).get('lang'))
        .then((shown) => shown === code)
        .catch(() => false),
    `the page in ${code}`,
    { interval: 50 },
  );
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// Presses a key for the game and lets the game see it go.
async function tapKey(page, key) {
  await page.keyboard.down(key);
  await waitFrames(page, 3);
  await page.keyboard.up(key);
  await waitFrames(page, 2);
}

for (const engine of ENGINES)
  test(`${engine}: the language menu with the keys: its keys kept from the game, Escape leaves it, Return loads the page in English`, async (t) => {
    const { LANGUAGES, tagOf } = await pageLanguages();
    const { page, logs } = await openGame(t, { engine });
    await startByKey(page);
    assert.deepEqual(await pageWords(page), await wordsIn('ja'));
    const entries = await page.evaluate(() =>
      [...document.querySelectorAll('#language option')].map((option) => [
        option.value,
        option.textContent,
        option.lang,
      ]),
    );
    assert.deepEqual(
      entries,
      LANGUAGES.map((language) => [language.code, language.name, tagOf(language.code)]),
      'every language, in its own name and lang',
    );

    // Tab to the menu; an arrow picks the next entry, the game does not move.
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'language', 'Tab does not reach the menu');
    await page.keyboard.press('ArrowDown');
    await waitFrames(page, 5);
    assert.equal(await page.evaluate(() => document.getElementById('language').value), 'en', 'the arrow did not pick');
    assert.equal((await state(page)).titleCursor, 0, 'the game took the arrow meant for the menu');
    assert.equal(await page.evaluate(() => new URLSearchParams(location.search).get('lang')), 'ja', 'an arrow loaded');

    // Escape puts Japanese back and hands the keys back to the game.
    await page.keyboard.press('Escape');
    await waitFrames(page, 3);
    assert.equal((await state(page)).screen, SCREEN.Title, 'the game took Escape meant for the menu');
    assert.equal(await page.evaluate(() => document.getElementById('language').value), 'ja');
    assert.notEqual(await focused(page), 'language', 'the menu kept the focus after Escape');
    await tapKey(page, 'ArrowDown');
    assert.equal((await state(page)).titleCursor, 1, 'the arrow did not reach the game after Escape');

    // Back to the menu (where Tab would go on from it, to full screen): an
    // arrow picks English, Return loads it.
    await page.locator('#language').evaluate((menu) => menu.focus());
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await waitForLanguage(page, 'en');
    await gameReady(page);
    assert.deepEqual(await pageWords(page), await wordsIn('en'));
    assert.match(await page.evaluate(() => location.search), /debug/, 'the rest of the query is kept');
    assert.notEqual(await focused(page), 'language', 'the menu has the focus after the load');
    await assertTitleIn(page, 'en');
    await tapKey(page, 'ArrowDown');
    assert.equal((await state(page)).titleCursor, 1, 'the keys are not the game after the load');
    assert.deepEqual(complaints(logs), []);
  });

for (const engine of ENGINES)
  test(`${engine}: ?lang=ko draws the Korean title as the desktop does, in its own face, and the page speaks Korean`, async (t) => {
    const { words } = (await pageLanguages()).byCode('ko');
    const { page, logs } = await openGame(t, { engine, query: '?debug&lang=ko' });
    assert.deepEqual(await pageWords(page), await wordsIn('ko'));
    await page.evaluate(() => document.fonts.ready);
    const script = scriptText('menus.txt');
    const background = await replayImage(page, script, 1, true);
    const drawn = await replayImage(page, script, 1);
    const desktop = decodePng(desktopShots('menus.txt', [1], 'ko').get(1));
    // The trace names the game's Japanese; the Korean of a line is as wide
    // as it is, so each line's box reaches the picture's right edge. The
    // Korean each line drew is the screen reader's (in the same order).
    const korean = (await page.evaluate(() => document.getElementById('reader').textContent))
      .split('\n')
      .map((line) => (line.endsWith(words.selected) ? line.slice(0, -words.selected.length) : line));
    const lines = textLines(traceFrames(desktopTrace('menus.txt'))[1]).map((line, i) => ({
      ...line,
      width: 800 - line.x,
      extraSlack: { right: HANGUL_SPACE * spacesBetweenHangul(korean[i] ?? '') },
    }));
    assert.equal(korean.length, lines.length, `the texts drawn: ${korean}`);
    const { faults } = compareFrame({ page: drawn, desktop, background, lines });
    if (faults.length) keepPictures(`${engine}:korean-title`, { page: drawn, offscreen: desktop, background });
    assert.deepEqual(faults, []);
    // Not the Japanese title, which the same comparison tells apart.
    const japanese = compareFrame({ page: drawn, desktop: desktopTitle('ja'), background, lines });
    assert.ok(japanese.faults.length > 0, 'the Korean title matches the Japanese one');
    // The how-to-play screen draws the Korean variant of its picture, where
    // the game loads img/howtoplay.png.
    const howToPlay = await replayImage(page, script, 8, true);
    assert.equal(differing(howToPlay, picture('ko/howtoplay.png')), 0, 'the Korean how-to-play picture');
    assert.ok(differing(howToPlay, picture('howtoplay.png')) > 1000, 'the Japanese picture drawn in Korean');
    assert.deepEqual(complaints(logs), []);
  });

test("only the shown language's font is fetched, and the worker keeps that one; a pick with the pointer loads another language", async (t) => {
  const { fontOf } = await pageLanguages();
  const { page, server, logs } = await openGame(t, { query: '?debug&lang=ko' });
  const fontsAsked = () => fontsAskedOf(server);
  // The fonts in the worker's caches.
  const keptFonts = () =>
    page.evaluate(async () => {
      const files = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) {
          files.push(decodeURI(new URL(request.url).pathname).replace(/^\//, ''));
        }
      }
      return files.filter((file) => /^fonts\/.*\.woff2$/.test(file)).sort();
    });
  const waitKept = (font) =>
    until(
      () => page.evaluate(async (file) => (await caches.match(file)) !== undefined, font),
      `the worker to keep ${font}`,
    );

  await waitKept(fontOf('ko'));
  assert.deepEqual(fontsAsked(), [fontOf('ko')]);
  // Of the pictures each language has its own of, Korean's alone.
  const variantsAsked = () => [...new Set(server.requested.filter((file) => /^img\/[^/]+\//.test(file)))].sort();
  await waitKept('img/ko/howtoplay.png');
  assert.deepEqual(variantsAsked(), ['img/ko/howtoplay.png']);
  assert.deepEqual(await keptFonts(), [fontOf('ko')]);

  // The pointer's pick (the browser's list): the page loads at once in English.
  await Promise.all([page.waitForURL(/lang=en/), page.selectOption('#language', 'en')]);
  await gameReady(page);
  assert.deepEqual(await pageWords(page), await wordsIn('en'));
  await waitKept(fontOf('en'));
  assert.deepEqual(fontsAsked(), [fontOf('en'), fontOf('ko')].sort());
  await waitKept('img/en/howtoplay.png');
  assert.deepEqual(variantsAsked(), ['img/en/howtoplay.png', 'img/ko/howtoplay.png']);
  assert.deepEqual(await keptFonts(), [fontOf('en'), fontOf('ko')].sort());
  assert.deepEqual(complaints(logs), []);
});

test("without ?lang the browser's language decides, as the desktop's locale does", async (t) => {
  for (const [locale, expected] of [
    ['fr-FR', 'fr'],
    ['zh-HK', 'zh_TW'],
    ['ja-JP', 'ja'],
    ['nl-NL', 'en'],
  ]) {
    await t.test(locale, async (tt) => {
      const { page, server } = await openGame(tt, { query: '?debug', context: { ...DESKTOP, locale } });
      assert.deepEqual(await pageWords(page), await wordsIn(expected));
      // The page's first script, which asks for the font ahead, chose the
      // same language.
      assert.deepEqual(fontsAskedOf(server), [(await pageLanguages()).fontOf(expected)]);
    });
  }
});
