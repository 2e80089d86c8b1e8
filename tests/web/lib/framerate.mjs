// Game frames a second in a browser, the page as large as a big window:
// the live game (its own clock, the engine's own requestAnimationFrame) on
// the title, then walking in the room, counted over wall-clock seconds.
import { gameReady, openSite } from './browser.mjs';

// Runs in the page: the game frames run over `ms` of the page's clock, and
// the animation frames the browser gave meanwhile (how often the picture
// can change: at 30 of them a second the game's 60 frames come two at a
// time).
function framesOver(ms) {
  return new Promise((resolve) => {
    const from = window.olvend.frames();
    const start = performance.now();
    let animation = 0;
    let counting = true;
    const count = () => {
      animation += 1;
      if (counting) requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
    setTimeout(() => {
      counting = false;
      resolve({ frames: window.olvend.frames() - from, animation, ms: performance.now() - start });
    }, ms);
  });
}

// engine, viewport {width, height}; site: the site's folder (default the
// build's). Resolves to { fps, animationFps, canvas: 'WxH' } over `seconds`
// on each screen, after a second to settle on it.
export async function gameFrameRate(engine, viewport, { site, seconds = 5 } = {}) {
  const opened = await openSite({ engine, site, context: { viewport, deviceScaleFactor: 1 } });
  try {
    const { page } = opened;
    await gameReady(page);
    await page.keyboard.press('Space');
    await page.evaluate(framesOver, 1000);
    const title = await page.evaluate(framesOver, seconds * 1000);
    await page.keyboard.press('Enter'); // はじめる
    await page.evaluate(framesOver, 500);
    await page.keyboard.press('Enter'); // past the opening monologue
    await page.keyboard.down('ArrowLeft');
    await page.evaluate(framesOver, 1000);
    const room = await page.evaluate(framesOver, seconds * 1000);
    await page.keyboard.up('ArrowLeft');
    const canvas = await page.evaluate(
      () => `${document.getElementById('screen').width}x${document.getElementById('screen').height}`,
    );
    const ms = title.ms + room.ms;
    return {
      fps: ((title.frames + room.frames) * 1000) / ms,
      animationFps: ((title.animation + room.animation) * 1000) / ms,
      canvas,
    };
  } finally {
    await opened.close();
  }
}
