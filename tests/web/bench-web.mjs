// make bench-web: the browser build's figures, in headless Chromium against
// the site served on 127.0.0.1, then the game's frame rate in each engine.
// Not a test: it prints tables of figures beside their goals and always
// exits 0 once measured.
//
//   node bench-web.mjs [RUNS]     (medians of RUNS page loads, default 5)
//   node bench-web.mjs --frame-rate   (only the frame rates)
//
// - sizes: the wasm file and the whole site, and what one play transfers;
// - navigation to the first title frame: from the navigation's start to the
//   end of the animation frame that ran the first game frame, fresh profile;
// - script time per frame: the page's animation-frame callbacks timed with
//   performance.now() while the live game runs (the title, then walking),
//   and Chromium's own script time (CDP Performance.getMetrics) per frame;
// - memory after a whole play (the three endings replayed in the page):
//   JS heap, the wasm memory, and the renderer process's resident size;
// - game frames a second in Chromium, Firefox and WebKitGTK (under Xvfb),
//   the page 1280x960 and 1920x1080 (framerate.mjs), beside the figure
//   before the canvas was painted once per animation frame at most, and
//   only when its frame changed; and the animation frames the engine gave
//   meanwhile.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchBrowser, DESKTOP } from './lib/browser.mjs';
import { scriptText } from './lib/desktop.mjs';
import { gameFrameRate } from './lib/framerate.mjs';
import { SITE } from './lib/paths.mjs';
import { startServer } from './lib/server.mjs';

const FRAME_RATE_ONLY = process.argv[2] === '--frame-rate';
const RUNS = Math.max(1, Number(process.argv[2]) || 5);
const KB = 1000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

function siteFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory()
      ? siteFiles(full, base)
      : [{ rel: path.relative(base, full), size: fs.statSync(full).size }];
  });
}

// Runs in the page before its own scripts: times every animation-frame
// callback and notes when the first game frame has been run.
function timeFrames() {
  const native = window.requestAnimationFrame.bind(window);
  window.__bench = { callbacks: [], firstFrameAt: null };
  window.requestAnimationFrame = (callback) =>
    native((time) => {
      const start = performance.now();
      callback(time);
      const end = performance.now();
      window.__bench.callbacks.push(end - start);
      if (window.__bench.firstFrameAt === null && window.olvend && window.olvend.frames() >= 1) {
        window.__bench.firstFrameAt = end;
      }
    });
}

// The resident size of the renderer processes started for this profile (kB).
function rendererResident(profileMarker) {
  let largest = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer') || !command.includes(profileMarker)) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      largest = Math.max(largest, Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  return largest;
}

async function waitFrames(page, count) {
  const target = (await page.evaluate(() => window.olvend.frames())) + count;
  await page.waitForFunction((t) => window.olvend.frames() >= t, target, { timeout: 60000, polling: 50 });
}

async function loadOnce(server) {
  const browser = await launchBrowser(DESKTOP);
  try {
    await browser.context.addInitScript(timeFrames);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    server.sent.clear();
    await page.goto(`${server.url}?debug`);
    await page.waitForFunction(() => window.__bench.firstFrameAt !== null, null, { timeout: 60000, polling: 20 });
    const firstFrame = await page.evaluate(() => window.__bench.firstFrameAt);
    await page.waitForFunction(() => window.olvend && window.olvend.ready, null, { timeout: 60000, polling: 20 });
    await page.evaluate(() => window.olvend.ready);
    const ready = await page.evaluate(() => performance.now());
    const transferred = [...server.sent.values()].reduce((a, b) => a + b, 0);
    return { firstFrame, ready, transferred };
  } finally {
    await browser.close();
  }
}

async function playAndMeasure(server) {
  const browser = await launchBrowser(DESKTOP);
  try {
    await browser.context.addInitScript(timeFrames);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(`${server.url}?debug`);
    await page.waitForFunction(() => window.olvend && window.olvend.ready, null, { timeout: 60000, polling: 20 });
    await page.evaluate(() => window.olvend.ready);
    await page.keyboard.press('Space'); // the sound starts: its cost is in the figures
    const metric = async (name) =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    const before = {
      script: await metric('ScriptDuration'),
      frames: await page.evaluate(() => window.olvend.frames()),
    };
    await page.evaluate(() => {
      window.__bench.callbacks.length = 0;
    });
    await waitFrames(page, 120); // the title
    await page.keyboard.press('Enter');
    await waitFrames(page, 10);
    await page.keyboard.press('Enter'); // past the opening monologue
    for (const key of ['ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowRight']) {
      await page.keyboard.down(key);
      await waitFrames(page, 30);
      await page.keyboard.up(key);
    }
    const callbacks = await page.evaluate(() => window.__bench.callbacks.slice());
    const after = { script: await metric('ScriptDuration'), frames: await page.evaluate(() => window.olvend.frames()) };

    // A whole play: the three endings, replayed in the page.
    for (const name of ['ending1_sleep.txt', 'ending2_study.txt', 'ending3_leave.txt']) {
      await page.evaluate((text) => window.olvend.replay(text), scriptText(name));
    }
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await metric('JSHeapUsedSize');
    const wasm = await page.evaluate(() => window.olvend.heapBytes());
    const resident = rendererResident(path.basename(browser.profile));
    return {
      callbackMean: callbacks.reduce((a, b) => a + b, 0) / callbacks.length,
      callbackMedian: median(callbacks),
      callbackP99: percentile(callbacks, 0.99),
      callbacks: callbacks.length,
      scriptPerFrame: ((after.script - before.script) * 1000) / (after.frames - before.frames),
      heap,
      wasm,
      resident,
    };
  } finally {
    await browser.close();
  }
}

// Game frames a second before the canvas was painted once per animation
// frame at most (every game frame was painted, each picture scaled with
// smoothing), measured with this script on the development machine, quiet (2 cores).
// Chromium and Firefox had their 60 then too (null: not printed).
const FRAME_RATE_BEFORE = {
  chromium: { '1280x960': null, '1920x1080': null },
  firefox: { '1280x960': null, '1920x1080': null },
  webkit: { '1280x960': 36, '1920x1080': 11 },
};
const FRAME_RATE_GOAL = 57;

async function frameRates() {
  const rows = [];
  for (const engine of ['chromium', 'firefox', 'webkit']) {
    for (const size of ['1280x960', '1920x1080']) {
      const [width, height] = size.split('x').map(Number);
      try {
        const { fps, animationFps, canvas } = await gameFrameRate(engine, { width, height });
        const before = FRAME_RATE_BEFORE[engine][size];
        rows.push([
          `${engine}, page ${size} (canvas ${canvas})`,
          `${fps.toFixed(1)}/s`,
          `${animationFps.toFixed(1)}/s`,
          before === null ? '' : `${before}/s`,
          `>= ${FRAME_RATE_GOAL}/s`,
          fps >= FRAME_RATE_GOAL ? 'ok' : 'UNDER',
        ]);
      } catch (error) {
        rows.push([`${engine}, page ${size}`, 'failed', '', '', '', String(error.message).split('\n')[0]]);
      }
    }
  }
  const [load] = fs.readFileSync('/proc/loadavg', 'utf8').split(' ');
  console.log(
    `Game frames a second, live title then room, ${SITE} (load average ${load} on ${os.cpus().length} cores)`,
  );
  const width = Math.max(...rows.map((r) => r[0].length));
  console.log(
    `  ${'engine, page size'.padEnd(width)}  ${'now'.padStart(8)}  ${'animation'.padStart(9)}  ${'before'.padStart(8)}  goal`,
  );
  for (const [name, value, animation, before, goal, verdict] of rows) {
    console.log(
      `  ${name.padEnd(width)}  ${value.padStart(8)}  ${animation.padStart(9)}  ${before.padStart(8)}  ${goal.padEnd(9)} ${verdict}`,
    );
  }
}

if (FRAME_RATE_ONLY) {
  await frameRates();
  process.exit(0);
}

const files = siteFiles(SITE);
const wasmSize = files.filter((f) => f.rel.endsWith('.wasm')).reduce((a, f) => a + f.size, 0);
const siteSize = files.reduce((a, f) => a + f.size, 0);
const server = await startServer({ root: SITE });
const loads = [];
for (let i = 0; i < RUNS; i++) loads.push(await loadOnce(server));
const play = await playAndMeasure(server);
await server.close();

const rows = [
  ['wasm size', `${(wasmSize / KB).toFixed(1)} KB`, '<= 250 KB', wasmSize <= 250 * KB],
  ['site size (all files)', `${(siteSize / KB).toFixed(1)} KB`, '<= 2500 KB', siteSize <= 2500 * KB],
  [
    'transferred by one load',
    `${(median(loads.map((l) => l.transferred)) / KB).toFixed(1)} KB`,
    '<= 2500 KB',
    median(loads.map((l) => l.transferred)) <= 2500 * KB,
  ],
  [
    'navigation to first title frame',
    `${median(loads.map((l) => l.firstFrame)).toFixed(0)} ms`,
    '<= 1000 ms',
    median(loads.map((l) => l.firstFrame)) <= 1000,
  ],
  ['navigation to ready (music decoded)', `${median(loads.map((l) => l.ready)).toFixed(0)} ms`, '', null],
  [
    'script time per frame (rAF callback, mean)',
    `${play.callbackMean.toFixed(3)} ms`,
    '<= 1 ms',
    play.callbackMean <= 1,
  ],
  ['script time per frame (rAF callback, median)', `${play.callbackMedian.toFixed(3)} ms`, '', null],
  ['script time per frame (rAF callback, p99)', `${play.callbackP99.toFixed(3)} ms`, '', null],
  [
    'script time per frame (CDP ScriptDuration)',
    `${play.scriptPerFrame.toFixed(3)} ms`,
    '<= 1 ms',
    play.scriptPerFrame <= 1,
  ],
  ['JS heap after a whole play', `${(play.heap / 1e6).toFixed(1)} MB`, '', null],
  ['wasm memory after a whole play', play.wasm === null ? 'n/a' : `${(play.wasm / 1e6).toFixed(1)} MB`, '', null],
  ['renderer resident size after a whole play', `${(play.resident / 1000).toFixed(0)} MB`, '', null],
];
console.log(`Olvend in headless Chromium: ${SITE}, median of ${RUNS} loads; ${play.callbacks} frames timed`);
const width = Math.max(...rows.map((r) => r[0].length));
for (const [name, value, goal, met] of rows) {
  const verdict = met === null ? '' : met ? 'ok' : 'OVER';
  console.log(`  ${name.padEnd(width)}  ${value.padStart(10)}  ${goal.padEnd(11)} ${verdict}`);
}

await frameRates();
