// The music loops without a gap: the page plays the decoded track itself as
// a looping Web Audio buffer (an <audio loop> element leaves a gap at every
// turn), the whole track and nothing more, so the loop's seam is the
// track's own: its end runs straight into its start. In each engine, each
// playing into a sound device (a null sink where the machine has none).
import assert from 'node:assert/strict';
import test from 'node:test';

import { ENGINES, openGame } from './lib/browser.mjs';
import { SCREEN, advance, holdKey, startByKey, state, takeClock } from './lib/game.mjs';
import { manualAnimationFrames, watchAudio } from './lib/inject.mjs';

for (const engine of ENGINES)
  test(`${engine}: the title music loops its decoded track seamlessly`, async (t) => {
    const { page } = await openGame(t, { engine, init: [[watchAudio]] });
    await startByKey(page);
    await page.waitForFunction(() => window.olvend.audio().playing, null, { timeout: 10000, polling: 20 });
    const seam = await page.evaluate(async () => {
      const looping = window.__audio.sources.filter((s) => s.node.loop && s.node.buffer);
      const mediaLoops = window.__audio.media.filter((m) => m.loop).length;
      if (looping.length !== 1) return { error: `${looping.length} looping buffer sources started`, mediaLoops };
      const { node } = looping[0];
      const played = node.buffer;
      // The same file decoded afresh at the same rate: what the loop should be.
      const bytes = await (await fetch(window.olvend.audio().track)).arrayBuffer();
      const decoder = new OfflineAudioContext(played.numberOfChannels, 1, played.sampleRate);
      const track = await decoder.decodeAudioData(bytes);
      const a = played.getChannelData(0);
      const b = track.getChannelData(0);
      const window50 = Math.round(played.sampleRate * 0.05);
      const level = (data, from, to) => {
        let sum = 0;
        for (let i = from; i < to; i++) sum += data[i] * data[i];
        return Math.sqrt(sum / (to - from));
      };
      let leading = 0;
      while (leading < b.length && Math.abs(b[leading]) < 1e-4) leading++;
      return {
        mediaLoops,
        loopStart: node.loopStart,
        loopEnd: node.loopEnd,
        playedLength: played.length,
        trackLength: track.length,
        sampleRate: played.sampleRate,
        playedFirst: level(a, 0, window50),
        playedLast: level(a, a.length - window50, a.length),
        trackFirst: level(b, 0, window50),
        trackLast: level(b, b.length - window50, b.length),
        step: Math.abs(a[a.length - 1] - a[0]),
        leadingSilence: leading / played.sampleRate,
      };
    });
    assert.equal(seam.error, undefined, JSON.stringify(seam));
    assert.equal(seam.mediaLoops, 0, 'a looping <audio> element plays');
    assert.equal(seam.playedLength, seam.trackLength, 'the looped buffer is not the whole decoded track');
    const loopsWhole =
      seam.loopStart === 0 && (seam.loopEnd === 0 || Math.abs(seam.loopEnd * seam.sampleRate - seam.playedLength) < 1);
    assert.ok(loopsWhole, `the loop runs ${seam.loopStart}-${seam.loopEnd} s of the track, not all of it`);
    // The seam: the last 50 ms run into the first 50 ms as in the track, with
    // no step between the last sample and the first, and no lead-in silence
    // left by the decoder at the start.
    assert.ok(
      Math.abs(seam.playedFirst - seam.trackFirst) < 1e-6 && Math.abs(seam.playedLast - seam.trackLast) < 1e-6,
      `the loop's ends differ from the track's: ${JSON.stringify(seam)}`,
    );
    assert.ok(seam.playedFirst > 1e-3, `the loop starts silent: ${JSON.stringify(seam)}`);
    assert.ok(seam.step < 0.02, `a click at the seam: step ${seam.step}`);
    assert.ok(
      seam.leadingSilence < 0.005,
      `${(seam.leadingSilence * 1000).toFixed(1)} ms of silence at the seam's start`,
    );
  });

// The system stops the page's sound on its own (a phone call, another app
// taking the audio): the next key press starts it again.
for (const engine of ENGINES)
  test(`${engine}: sound the system stopped comes back at the next key`, async (t) => {
    const { page } = await openGame(t, { engine, init: [[watchAudio]] });
    await startByKey(page);
    await page.waitForFunction(() => window.olvend.audio().playing, null, { timeout: 10000, polling: 20 });
    await page.evaluate(() => window.__audio.sources[0].context.suspend());
    await page.waitForFunction(() => window.olvend.audio().context === 'suspended', null, {
      timeout: 10000,
      polling: 20,
    });
    // A key the game does not use.
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.olvend.audio().playing, null, { timeout: 10000, polling: 20 });
  });

// Changing pieces (the title's to the room's) and muting never cut a
// waveform: the old piece ramps down to silence and stops only then, the new
// one starts after it and rises, and M ramps the whole mix. Each ramp lasts
// 10 to 30 ms.
for (const engine of ENGINES)
  test(`${engine}: a change of piece and M fade instead of cutting`, async (t) => {
    const { page } = await openGame(t, { engine, init: [[watchAudio], [manualAnimationFrames]] });
    await startByKey(page);
    await takeClock(page);
    await page.waitForFunction(() => window.olvend.audio().playing, null, { timeout: 10000, polling: 20 });
    await holdKey(page, 'Enter'); // はじめる: the room and its music
    assert.equal((await state(page)).screen, SCREEN.Room);
    await page.waitForFunction(() => window.olvend.audio().track === 'mp3/play.mp3', null, {
      timeout: 10000,
      polling: 20,
    });
    const before = await page.evaluate(() => window.__audio.ramps.length);
    await page.keyboard.press('KeyM');
    await advance(page, 2);
    const seen = await page.evaluate((before) => {
      const { sources, ramps } = window.__audio;
      const played = sources.filter((s) => s.node.buffer);
      return {
        sources: played.length,
        roomStart: played.length > 1 ? played[1].args[0] : undefined,
        rampsBeforeMute: ramps.slice(0, before),
        mute: ramps.slice(before),
        muted: window.olvend.audio().muted,
      };
    }, before);
    assert.equal(seen.sources, 2, JSON.stringify(seen));
    // The title's fade-out ends at the room's start, and the room rises from there.
    const down = seen.rampsBeforeMute.filter((r) => r.value === 0);
    const up = seen.rampsBeforeMute.filter((r) => r.value === 1);
    assert.ok(down.length >= 1 && up.length >= 1, `no fade out and in: ${JSON.stringify(seen)}`);
    const fadeOut = down[down.length - 1];
    const fadeOutEnd = fadeOut.endTime;
    assert.ok(
      fadeOut.endTime - fadeOut.from >= 0.01 && fadeOut.endTime - fadeOut.from <= 0.03,
      `the title's piece fades over ${fadeOut.endTime - fadeOut.from} s`,
    );
    const fadeInEnd = up[up.length - 1].endTime;
    assert.ok(
      seen.roomStart >= fadeOutEnd - 1e-6,
      `the room's piece starts before the title's has faded: ${JSON.stringify(seen)}`,
    );
    const fadeIn = fadeInEnd - seen.roomStart;
    assert.ok(fadeIn >= 0.01 && fadeIn <= 0.03, `the room's piece rises over ${fadeIn} s`);
    assert.equal(seen.muted, true);
    assert.equal(seen.mute.length, 1, JSON.stringify(seen.mute));
    assert.equal(seen.mute[0].value, 0);
    const muteRamp = seen.mute[0].endTime - seen.mute[0].from;
    assert.ok(muteRamp >= 0.01 && muteRamp <= 0.03, `M cuts the mix instead of ramping it: ${JSON.stringify(seen)}`);
  });
