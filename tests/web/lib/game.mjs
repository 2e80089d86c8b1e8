// What the tests ask of a running game page (its debug interface, window.olvend).
export const SCREEN = { Title: 0, Title2: 1, Title3: 2, HowToPlay: 3, Room: 4, Pause: 5, Clear1: 7, Clear2: 8, Clear3: 9 };

export const frames = (page) => page.evaluate(() => window.olvend.frames());
export const state = (page) => page.evaluate(() => window.olvend.state());
export const audio = (page) => page.evaluate(() => window.olvend.audio());

// Waits (bounded) until the live loop has run `count` more frames than `from`.
export async function waitFrames(page, count, from) {
  const start = from ?? (await frames(page));
  await page.waitForFunction((target) => window.olvend.frames() >= target, start + count, { timeout: 60000, polling: 20 });
  return start + count;
}

// The first gesture: a key the game does not use, which starts the title.
export async function startByKey(page) {
  await page.keyboard.press('Space');
  await waitFrames(page, 1, 0);
}

// Holds a key for at least `count` game frames, then lets it go and waits a
// frame so that the release is seen.
export async function holdKey(page, key, count = 2) {
  await page.keyboard.down(key);
  await waitFrames(page, count);
  await page.keyboard.up(key);
  await waitFrames(page, 1);
}

// Waits (bounded) until the game state satisfies `predicate` (a function of
// the state object, run in the page).
export async function waitState(page, predicate, timeout = 60000) {
  await page.waitForFunction(`(${predicate})(window.olvend.state())`, null, { timeout, polling: 20 });
}

// olvend.replay in the page: the trace text of a whole script, or with
// stopAt the run up to that loop iteration, its picture left on the canvas.
export function replay(page, script, options) {
  return page.evaluate(([text, opts]) => window.olvend.replay(text, opts), [script, options]);
}

// The picture of loop iteration `stopAt` of a script, as PNG bytes: replayed
// and read from the canvas in one go, so that nothing the page does between
// two steps of the test (a resize, a redraw) comes between. With noText the
// frame is drawn without its texts (the replay's text: false).
export async function replayPicture(page, script, stopAt, noText = false) {
  const url = await page.evaluate(async ([text, frame, texts]) => {
    await window.olvend.replay(text, { stopAt: frame, text: texts });
    return document.getElementById('screen').toDataURL('image/png');
  }, [script, stopAt, !noText]);
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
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
