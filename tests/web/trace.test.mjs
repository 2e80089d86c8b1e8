// The same game, proven: the page plays each scripted ending and gives, line
// for line, the trace olvend-replay --trace gives on the desktop (every
// GameState field and every kit call of every frame), with nothing on the
// console on the way; in each engine.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINES, openGame } from './lib/browser.mjs';
import { desktopTrace, scriptText, traceDifference } from './lib/desktop.mjs';
import { complaints, replay } from './lib/game.mjs';

const ENDINGS = ['ending1_sleep.txt', 'ending2_study.txt', 'ending3_leave.txt'];

for (const engine of ENGINES)
  test(`${engine}: the page replays all three endings exactly as the desktop traces them, with a clean console`, async (t) => {
    const { page, logs } = await openGame(t, { engine });
    for (const name of ENDINGS) {
      await t.test(name, async () => {
        const expected = desktopTrace(name);
        assert.match(expected, /^\{"end":"(quit|closed|escape)","frames":\d+\}$/m, 'the desktop trace is complete');
        const actual = await replay(page, scriptText(name));
        const difference = traceDifference(expected, actual);
        assert.equal(difference, null, `${name}: ${difference}`);
      });
    }
    assert.deepEqual(complaints(logs), [], 'console errors or warnings during the plays');
  });
