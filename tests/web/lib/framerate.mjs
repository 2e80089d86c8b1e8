// Game frames a second in a browser, the page as large as a big window:
// the live game (its own clock, the engine's own requestAnimationFrame) on
// the title, then walking in the room, counted over wall-clock seconds.
import { gameReady, openSite } from './browser.mjs';

// Runs in the page: the game frames run over `ms` of the page's clock.
function framesOver(ms) {
  return new Promise((resolve) => {
    const from = window.olvend.frames();
    const start = performance.now();
    setTimeout(() => resolve({ frames: window.olvend.frames() - from, ms: performance.now() - start }), ms);
  });
}

// engine, viewport {width, height}; site: the site's folder (default the
// build's). Resolves to { fps, canvas: 'WxH' } over `seconds` on each
// screen, after a second to settle on it.
export async function gameFrameRate(engine, viewport, { site, seconds = 5 } = {}) {
  const opened = await openSite({ engine, site, context: { viewport, deviceScaleFactor: 1 } });
  try {
    const { page } = opened;
    await gameReady(page);
    await page.keyboard.press('Space');
    await page.evaluate(framesOver, 1000);
    const title = await page.evaluate(framesOver, seconds * 1000);
    await page.keyboard.press('Enter');  // はじめる
    await page.evaluate(framesOver, 500);
    await page.keyboard.press('Enter');  // past the opening monologue
    await page.keyboard.down('ArrowLeft');
    await page.evaluate(framesOver, 1000);
    const room = await page.evaluate(framesOver, seconds * 1000);
    await page.keyboard.up('ArrowLeft');
    const canvas = await page.evaluate(() => `${document.getElementById('screen').width}x${document.getElementById('screen').height}`);
    return { fps: ((title.frames + room.frames) * 1000) / (title.ms + room.ms), canvas };
  } finally {
    await opened.close();
  }
}
