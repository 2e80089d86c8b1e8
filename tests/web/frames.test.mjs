// The loop's clock: one game frame per 1/60 s of the display's timestamps
// whatever its refresh rate, and none while the page is hidden, with no
// burst of catch-up frames when it comes back. The display is simulated:
// requestAnimationFrame is driven by the test with timestamps of its own.
// The display rates are the page's own arithmetic on those timestamps: they
// are checked once, in Chromium; a hidden page, in each engine.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINES, openGame } from './lib/browser.mjs';
import { audio, frames, startByKey, takeClock } from './lib/game.mjs';
import { controlledVisibility, manualAnimationFrames } from './lib/inject.mjs';

// Runs `seconds` of a display at `hz` and returns the game frames run.
async function framesOver(page, hz, seconds) {
  const before = await frames(page);
  await page.evaluate(([ticks, rate]) => window.__raf.run(ticks, rate), [Math.round(hz * seconds), hz]);
  return (await frames(page)) - before;
}

test('60, 120 and 144 Hz displays all give 60 game frames a second', async (t) => {
  for (const hz of [60, 120, 144]) {
    await t.test(`${hz} Hz`, async (st) => {
      const { page } = await openGame(st, { init: [[manualAnimationFrames]] });
      await startByKey(page);
      await takeClock(page);
      await framesOver(page, hz, 0.5); // settle into the test's clock
      const run = await framesOver(page, hz, 5);
      assert.ok(Math.abs(run - 300) <= 1, `${run} game frames in 5 s at ${hz} Hz, not 300`);
    });
  }
});

for (const engine of ENGINES)
  test(`${engine}: a hidden page holds frames and music, and comes back without catch-up frames`, async (t) => {
    const { page } = await openGame(t, { engine, init: [[manualAnimationFrames], [controlledVisibility]] });
    await startByKey(page);
    await page.waitForFunction(() => window.olvend.audio().playing, null, { timeout: 10000, polling: 20 });
    await takeClock(page);
    await framesOver(page, 60, 0.5);

    await page.evaluate(() => window.__visibility.set(true));
    const held = await framesOver(page, 60, 2);
    assert.equal(held, 0, `${held} game frames ran while the page was hidden`);
    // Suspending an AudioContext takes its engine a moment (Firefox's, on a
    // busy machine, longer than the frames above).
    const silenced = await page
      .waitForFunction(() => !window.olvend.audio().playing, null, { timeout: 10000, polling: 20 })
      .then(
        () => true,
        () => false,
      );
    assert.ok(silenced, `music goes on while hidden: ${JSON.stringify(await audio(page))}`);

    // Ten seconds away, then back: the game picks up where it was.
    await page.evaluate(() => window.__raf.skip(10000));
    await page.evaluate(() => window.__visibility.set(false));
    const back = await framesOver(page, 60, 1);
    assert.ok(back >= 58 && back <= 61, `${back} game frames in the first second back, not 60`);
    await page.waitForFunction(
      () => window.olvend.audio().playing && window.olvend.audio().context === 'running',
      null,
      { timeout: 10000, polling: 20 },
    );
  });
