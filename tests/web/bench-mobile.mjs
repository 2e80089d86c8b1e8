// make bench-web, the phone's part: the title's time on Lighthouse's mobile
// profile, in headless Chromium against the site served on 127.0.0.1. Not a
// test: it prints its figures beside their goals and exits 0 once measured.
//
//   node bench-mobile.mjs [RUNS]     (medians of RUNS visits, default 3,
//                                     and each visit's time to the title)
//
// The profile, set through CDP: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round
// trip, the CPU 4x slower. The site is served as static hosts serve it, the
// page, its script and the wasm gzipped (OLVEND_PLAIN=1: as they are).
// - first visit: a fresh profile, the browser's cache off;
// - second visit: the same profile again, the site kept from the first
//   (the service worker's cache; the server's files are all no-store). The
//   service worker fetches the page itself from the network (to see whether
//   a new build is out), over its own connection: the profile is set on the
//   worker too, else that fetch would skip the slow line.
// Each visit starts once the browser has settled after its own start (see
// settled()). The time is from the navigation's start to the end of the animation frame
// that drew the first game frame: the title with its picture. The bytes are
// those the page had received by then (its resource timings: what came over
// the network, headers included; on the second visit every file comes from
// the worker's cache, and the page's own 5 KB through the worker, so 0). Chromium is driven by puppeteer-core here
// (the tests' playwright cannot open a session on a service worker), and the
// page is watched over plain CDP (Runtime.evaluate): a driver's script in
// the page cost the slowed processor a tenth of a second and more.
// The sharp title: the phone's canvas wants a denser set of pictures than
// img/; on a first visit the title shows from its stand-in (first/), and the
// denser one replaces it once in. Its time is the end of that file's arrival (or the
// title's, if it was in before), the bytes those received by then.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { CHROMIUM_ARGS, PHONE_LANDSCAPE } from './lib/browser.mjs';
import { CHROMIUM, SITE } from './lib/paths.mjs';
import { startServer } from './lib/server.mjs';

const RUNS = Math.max(1, Number(process.argv[2]) || 3);
const BEFORE = { first: 7000 }; // ms on this profile before the load order, the WOFF2 font and the cache
const KB = 1000;

export const MOBILE = {
  network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
  cpu: 4,
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Runs in the page before its own scripts: notes when the first game frame
// has been drawn.
function timeTitle() {
  const native = window.requestAnimationFrame.bind(window);
  window.__title = null;
  window.requestAnimationFrame = (callback) =>
    native((time) => {
      callback(time);
      if (window.__title === null && window.olvend && window.olvend.frames() >= 1) window.__title = performance.now();
    });
}

// The network's profile on a CDP session (the page's or the worker's).
async function throttle(cdp, { cache }) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', MOBILE.network);
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: !cache });
}

// Runs in the page once the title is drawn: the bytes received by then.
function bytesBefore(title) {
  const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
  return entries.filter((entry) => entry.responseEnd <= title).reduce((sum, entry) => sum + entry.transferSize, 0);
}

// Runs in the page once everything is in: when the denser title's file had
// arrived (the title's time if before it), and the bytes received by then;
// null where the page fetched none.
function sharpTitle(title) {
  const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
  const sharp = entries.find((entry) => /\/img@[0-9]+x\/Title%201\./.test(entry.name));
  if (sharp === undefined) return null;
  const time = Math.max(title, sharp.responseEnd);
  const bytes = entries
    .filter((entry) => entry.responseEnd <= time)
    .reduce((sum, entry) => sum + entry.transferSize, 0);
  return { time, bytes };
}

// The processor time, in clock ticks, of process `root` and all it started
// (Linux's /proc).
function ticksOfTree(root) {
  const processes = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // After the name: state, parent, ..., user time (14th field), system time.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    processes.push({ pid: Number(entry), parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
  }
  const inTree = new Set([root]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const { pid, parent } of processes) {
      if (inTree.has(parent) && !inTree.has(pid)) {
        inTree.add(pid);
        grew = true;
      }
    }
  }
  return processes.filter(({ pid }) => inTree.has(pid)).reduce((sum, { ticks }) => sum + ticks, 0);
}

// Before a visit: the browser's own pages (the new tab's, its toolbar's)
// keep both cores busy for seconds after it has started, and the first
// visit's last files are still being kept by the service worker after the
// page has all it needs; a player's browser is open before the game's link
// is followed, and a second visit comes later. Waits till it has used less than a twentieth of a core over half a
// second, asked every 250 ms for at most 30 s.
async function settled(browser) {
  const pid = browser.process().pid;
  const hz = 100; // clock ticks per second (USER_HZ)
  const seen = [];
  for (let tries = 0; tries < 120; tries++) {
    seen.push(ticksOfTree(pid));
    if (seen.length > 2 && seen.at(-1) - seen.at(-3) < 0.05 * hz * 0.5) return;
    await new Promise((resolve) => {
      setTimeout(resolve, 250);
    });
  }
  console.error('bench-mobile: the browser was still busy after 30 s; measured all the same');
}

// Runs in the page once it has all it needs: whether the service worker has
// kept each denser picture the page fetched (it fetches each again itself,
// once told), so that a second visit finds them.
async function denseKept() {
  const name = (await caches.keys()).find((key) => key.startsWith('olvend-'));
  if (name === undefined) return false;
  const kept = await caches.open(name);
  const fetched = performance
    .getEntriesByType('resource')
    .map((entry) => new URL(entry.name).pathname)
    .filter((file) => /\/img@[0-9]+x\//.test(file));
  for (const file of fetched) if (!(await kept.match(file))) return false;
  return true;
}

// window.__title once it is set, asked every 20 ms for at most two minutes.
async function titleTime(cdp) {
  for (let tries = 0; tries < 6000; tries++) {
    const { result } = await cdp.send('Runtime.evaluate', { expression: 'window.__title', returnByValue: true });
    if (typeof result.value === 'number') return result.value;
    await new Promise((resolve) => {
      setTimeout(resolve, 20);
    });
  }
  throw new Error('the title was not drawn within two minutes');
}

// Sets the profile on every service worker of the browser, now and as one
// starts.
function throttleWorkers(browser) {
  const done = new Set();
  const onTarget = async (target) => {
    if (target.type() !== 'service_worker' || done.has(target)) return;
    done.add(target);
    await throttle(await target.createCDPSession(), { cache: true });
  };
  browser.on('targetcreated', onTarget);
  return Promise.all(browser.targets().map(onTarget));
}

async function visit(browser, page, server, { cache }) {
  await settled(browser);
  const cdp = await page.createCDPSession();
  await throttle(cdp, { cache });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: MOBILE.cpu });
  await cdp.send('Page.navigate', { url: `${server.url}?debug` });
  const title = await titleTime(cdp);
  const bytes = await page.evaluate(bytesBefore, title);
  // Everything in, and the site kept, before the next visit.
  await page.waitForFunction(() => Boolean(window.olvend), { timeout: 120000, polling: 100 });
  await page.evaluate(() => window.olvend.ready.then(() => true));
  const sharp = await page.evaluate(sharpTitle, title);
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready).catch(() => {});
  if (!cache) await page.waitForFunction(denseKept, { timeout: 120000, polling: 100 });
  await page.goto('about:blank');
  await cdp.detach();
  return { title, bytes, sharp };
}

const server = await startServer({ root: SITE, compress: !process.env.OLVEND_PLAIN });
const first = [];
const second = [];
for (let i = 0; i < RUNS; i++) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    userDataDir: profile,
    defaultViewport: null,
  });
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    const { viewport, deviceScaleFactor, isMobile, hasTouch } = PHONE_LANDSCAPE;
    await page.setViewport({ ...viewport, deviceScaleFactor, isMobile, hasTouch });
    await page.evaluateOnNewDocument(timeTitle);
    first.push(await visit(browser, page, server, { cache: false }));
    await throttleWorkers(browser);
    second.push(await visit(browser, page, server, { cache: true }));
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
await server.close();

const rows = [
  [
    'first visit: navigation to the title',
    `${median(first.map((v) => v.title)).toFixed(0)} ms`,
    '<= 1500 ms',
    `before: ${BEFORE.first} ms`,
    median(first.map((v) => v.title)) <= 1500,
  ],
  [
    'first visit: bytes before the title',
    `${(median(first.map((v) => v.bytes)) / KB).toFixed(1)} KB`,
    '',
    'before: the whole site',
    null,
  ],
  [
    'second visit: navigation to the title',
    `${median(second.map((v) => v.title)).toFixed(0)} ms`,
    '<= 1000 ms',
    '',
    median(second.map((v) => v.title)) <= 1000,
  ],
  ['second visit: bytes before the title', `${(median(second.map((v) => v.bytes)) / KB).toFixed(1)} KB`, '', '', null],
];
for (const [visit, visits] of [
  ['first', first],
  ['second', second],
]) {
  const sharp = visits.map((v) => v.sharp).filter((v) => v !== null);
  if (sharp.length === 0) continue;
  rows.push(
    [
      `${visit} visit: navigation to the sharp title`,
      `${median(sharp.map((v) => v.time)).toFixed(0)} ms`,
      '',
      '',
      null,
    ],
    [
      `${visit} visit: bytes before the sharp title`,
      `${(median(sharp.map((v) => v.bytes)) / KB).toFixed(1)} KB`,
      '',
      '',
      null,
    ],
  );
}
console.log(
  `Olvend on a phone's connection (1.6 Mbit/s down, 750 kbit/s up, 150 ms, CPU x4): ${process.env.OLVEND_PLAIN ? 'served as it is' : 'served gzipped'}, median of ${RUNS} visits`,
);
const width = Math.max(...rows.map((r) => r[0].length));
for (const [name, value, goal, before, met] of rows) {
  const verdict = met === null ? '' : met ? 'ok' : 'OVER';
  console.log(`  ${name.padEnd(width)}  ${value.padStart(10)}  ${goal.padEnd(11)} ${verdict.padEnd(4)} ${before}`);
}
// Each visit's time as well as their median: on a busy machine single
// visits to the same site vary by some tenths of a second, and a median of
// five may then fall either side of a goal.
const each = (visits) =>
  visits
    .map((v) => v.title)
    .sort((a, b) => a - b)
    .map((time) => time.toFixed(0))
    .join(' ');
console.log(`  each visit to the title, ms: first ${each(first)}; second ${each(second)}`);
