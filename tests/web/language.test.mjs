// The page in English: ?lang=en draws the game's English (the title menu as
// the desktop draws it with --lang en) and the page's own words in English;
// the language button reloads into the other language and back; with no
// ?lang the browser's first language decides, as the desktop's locale does.
import assert from 'node:assert/strict';
import test from 'node:test';

import { DESKTOP, openGame, gameReady } from './lib/browser.mjs';
import { desktopShots } from './lib/desktop.mjs';
import { canvasPicture, complaints, startByKey, state, SCREEN } from './lib/game.mjs';
import { decodePng } from './lib/png.mjs';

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

const titles = new Map();
// The desktop's first title frame in a language.
function desktopTitle(language) {
  if (!titles.has(language)) titles.set(language, decodePng(desktopShots('menus.txt', [1], language).get(1)));
  return titles.get(language);
}

// The title menu on the page is the desktop's in `language`, not the other's.
async function assertTitleIn(page, language) {
  await startByKey(page);
  assert.equal((await state(page)).screen, SCREEN.Title);
  const drawn = decodePng(await canvasPicture(page));
  const same = menuDifference(drawn, desktopTitle(language));
  const other = menuDifference(drawn, desktopTitle(language === 'en' ? 'ja' : 'en'));
  assert.ok(
    same < 4 && same * 3 < other,
    `the title menu differs from the desktop's in ${language} by ${same.toFixed(2)}, from the other by ${other.toFixed(2)}`,
  );
}

const pageWords = (page) =>
  page.evaluate(() => ({
    lang: document.documentElement.lang,
    hint: document.getElementById('start-hint').textContent,
    again: document.getElementById('play-again').textContent,
    button: document.getElementById('language').textContent,
    query: new URLSearchParams(location.search).get('lang'),
  }));

test('?lang=en draws the English title menu and the page speaks English', async (t) => {
  const { page, logs } = await openGame(t, { query: '?debug&lang=en' });
  assert.deepEqual(await pageWords(page), {
    lang: 'en',
    hint: 'Press any key or tap to start',
    again: 'Play again',
    button: '日本語',
    query: 'en',
  });
  await assertTitleIn(page, 'en');
  assert.deepEqual(complaints(logs), [], 'no text without its English, no font missing');
});

test('the language button reloads the page into the other language and back', async (t) => {
  const { page } = await openGame(t, { query: '?debug&lang=ja' });
  assert.equal((await pageWords(page)).button, 'English');
  await Promise.all([page.waitForURL(/lang=en/), page.click('#language')]);
  await gameReady(page);
  const english = await pageWords(page);
  assert.equal(english.lang, 'en');
  assert.equal(english.hint, 'Press any key or tap to start');
  assert.ok(page.url().includes('debug'), `the rest of the query is kept: ${page.url()}`);
  await assertTitleIn(page, 'en');

  await Promise.all([page.waitForURL(/lang=ja/), page.click('#language')]);
  await gameReady(page);
  assert.equal((await pageWords(page)).lang, 'ja');
  await assertTitleIn(page, 'ja');
});

test("without ?lang the browser's first language decides: Japanese for ja, English for others", async (t) => {
  for (const [locale, expected] of [
    ['fr-FR', 'en'],
    ['ja-JP', 'ja'],
    ['en-GB', 'en'],
  ]) {
    await t.test(locale, async (tt) => {
      const { page } = await openGame(tt, { query: '?debug', context: { ...DESKTOP, locale } });
      assert.equal((await pageWords(page)).lang, expected);
      if (locale === 'fr-FR') await assertTitleIn(page, expected);
    });
  }
});
