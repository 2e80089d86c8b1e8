// Every distinct screen of the scripted playthroughs, drawn by the page, is
// the offscreen --shot of the same frame: the same picture wherever no text
// is drawn, and each text line's ink in the same place (within 2 px).
import assert from 'node:assert/strict';
import test from 'node:test';

import { DESKTOP, openGame } from './lib/browser.mjs';
import { compareFrame, keepPictures, textLines } from './lib/compare.mjs';
import { desktopShots, desktopTrace, scriptText, traceFrames } from './lib/desktop.mjs';
import { complaints, replayPicture } from './lib/game.mjs';
import { decodePng } from './lib/png.mjs';

const SCRIPTS = ['menus.txt', 'ending1_sleep.txt', 'ending2_study.txt', 'ending3_leave.txt'];

// A screen is told apart by its backdrop, the sprites on it (and whether
// mirrored) and its texts with their places and colours; the walk's
// positions are not. Returns [{ script, frame, lines }], the first frame of
// each screen over all scripts.
function distinctScreens() {
  const seen = new Set();
  const screens = [];
  for (const script of SCRIPTS) {
    for (const frame of traceFrames(desktopTrace(script))) {
      const draws = frame.calls.filter((call) => call[0].startsWith('Draw'));
      if (frame.frame === 0 || draws.length === 0) continue;
      const sprites = [...new Set(draws.slice(1).filter((c) => c[0].endsWith('Graph')).map((c) => `${c[0]} ${c[3]}`))];
      const lines = textLines(frame);
      const key = JSON.stringify([draws[0][3], sprites.sort(), lines]);
      if (seen.has(key)) continue;
      seen.add(key);
      screens.push({ script, frame: frame.frame, lines });
    }
  }
  return screens;
}

test('every distinct screen matches its offscreen shot: picture exact, text ink within 2 px', async (t) => {
  const screens = distinctScreens();
  assert.ok(screens.length >= 20, `only ${screens.length} distinct screens found in the scripts`);
  const { page, logs } = await openGame(t, { context: DESKTOP });
  await page.evaluate(() => document.fonts.ready);
  const shots = new Map(SCRIPTS.map((script) => [script,
    desktopShots(script, screens.filter((s) => s.script === script).map((s) => s.frame))]));
  const failures = [];
  for (const screen of screens) {
    const label = `${screen.script}:${screen.frame}`;
    const script = scriptText(screen.script);
    const background = decodePng(await replayPicture(page, script, screen.frame, true));
    const drawn = decodePng(await replayPicture(page, script, screen.frame));
    const desktop = decodePng(shots.get(screen.script).get(screen.frame));
    const { faults } = compareFrame({ page: drawn, desktop, background, lines: screen.lines });
    if (screen.lines.length && !faults.length) {
      // The background must really lack the text, or no ink was compared.
      const same = drawn.data.every((v, i) => v === background.data[i]);
      if (same) faults.push('the page drew the frame identically without its texts: no background to find ink on');
    }
    if (faults.length) {
      const kept = keepPictures(label, { page: drawn, offscreen: desktop, background });
      failures.push(`${label} (pictures in ${kept}):\n    ${faults.join('\n    ')}`);
    }
  }
  assert.deepEqual(failures, [], `${failures.length} of ${screens.length} screens differ:\n  ${failures.join('\n  ')}`);
  assert.deepEqual(complaints(logs), []);
});
