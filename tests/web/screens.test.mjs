// Every distinct screen of the scripted playthroughs, drawn by the page, is
// the offscreen --shot of the same frame: the same picture wherever no text
// is drawn, and each text line's ink in the same place (within 2 px); in
// each engine. Some of them again at a scale the page meets in a large
// window (1280x960), where the page draws pictures it resampled once, as
// the desktop does, against the desktop's shot at that size.
import assert from 'node:assert/strict';
import test from 'node:test';

import { DESKTOP, ENGINES, openGame } from './lib/browser.mjs';
import { compareFrame, keepPictures, scaledLines, textLines } from './lib/compare.mjs';
import { desktopShots, desktopTrace, scriptText, traceFrames } from './lib/desktop.mjs';
import { complaints, replayImage } from './lib/game.mjs';
import { decodePng } from './lib/png.mjs';

const SCALED_SIZE = '1280x960';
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
      const sprites = [
        ...new Set(
          draws
            .slice(1)
            .filter((c) => c[0].endsWith('Graph'))
            .map((c) => `${c[0]} ${c[3]}`),
        ),
      ];
      const lines = textLines(frame);
      const key = JSON.stringify([draws[0][3], sprites.sort(), lines]);
      if (seen.has(key)) continue;
      seen.add(key);
      screens.push({ script, frame: frame.frame, lines, mirrored: draws.some((c) => c[0] === 'DrawTurnGraph') });
    }
  }
  return screens;
}

// The scaled ones: the first screen of each script, the first with texts
// and the first with a mirrored sprite.
function scaledScreens(screens) {
  const firstWith = (has) => screens.find(has);
  const chosen = new Set([
    ...SCRIPTS.map((script) => firstWith((s) => s.script === script)),
    firstWith((s) => s.lines.length),
    firstWith((s) => s.mirrored),
  ]);
  return screens.filter((s) => chosen.has(s));
}

// The desktop's pictures of the screens, decoded, once for all engines:
// Map("script frame size" -> image).
const desktopImages = new Map();
function desktopImage(screens, screen, size = null) {
  const key = `${screen.script} ${screen.frame} ${size}`;
  if (!desktopImages.has(key)) {
    const frames = screens.filter((s) => s.script === screen.script).map((s) => s.frame);
    for (const [frame, png] of desktopShots(screen.script, frames, undefined, size)) {
      desktopImages.set(`${screen.script} ${frame} ${size}`, decodePng(png));
    }
  }
  return desktopImages.get(key);
}

for (const engine of ENGINES)
  test(`${engine}: every distinct screen matches its offscreen shot: picture exact, text ink within 2 px`, async (t) => {
    const screens = distinctScreens();
    assert.ok(screens.length >= 20, `only ${screens.length} distinct screens found in the scripts`);
    const scaled = scaledScreens(screens);
    assert.ok(scaled.length >= 4, `only ${scaled.length} screens to compare at ${SCALED_SIZE}`);
    const { page, logs } = await openGame(t, { engine, context: DESKTOP });
    await page.evaluate(() => document.fonts.ready);
    const failures = [];
    for (const screen of screens) {
      const label = `${engine}:${screen.script}:${screen.frame}`;
      const script = scriptText(screen.script);
      const background = await replayImage(page, script, screen.frame, true);
      const drawn = await replayImage(page, script, screen.frame);
      const desktop = desktopImage(screens, screen);
      const { faults } = compareFrame({ page: drawn, desktop, background, lines: screen.lines });
      if (scaled.includes(screen)) {
        const [width, height] = SCALED_SIZE.split('x').map(Number);
        const big = await replayImage(page, script, screen.frame, false, [width, height]);
        const bigBackground = screen.lines.length
          ? await replayImage(page, script, screen.frame, true, [width, height])
          : big;
        const bigDesktop = desktopImage(scaled, screen, SCALED_SIZE);
        const lines = scaledLines(screen.lines, width / 800);
        const scaledFaults = compareFrame({ page: big, desktop: bigDesktop, background: bigBackground, lines }).faults;
        if (scaledFaults.length)
          keepPictures(`${label}@${SCALED_SIZE}`, { page: big, offscreen: bigDesktop, background: bigBackground });
        faults.push(...scaledFaults.map((fault) => `at ${SCALED_SIZE}: ${fault}`));
      }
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
    assert.deepEqual(
      failures,
      [],
      `${failures.length} of ${screens.length} screens differ:\n  ${failures.join('\n  ')}`,
    );
    assert.deepEqual(complaints(logs), []);
  });
