// Lighthouse (npm, pinned) on the site as a static host serves it: gzipped,
// each file cached for ten minutes; in Debian's Chromium, on Lighthouse's
// phone profile (its default: a mid-range phone, a slow 4G line, the CPU 4x
// slower) and its desktop one, RUNS runs each. Prints the median of each
// of its four scores and of its metrics.
//   node bench-lighthouse.mjs [RUNS]
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import { CHROMIUM_ARGS } from './lib/browser.mjs';
import { CHROMIUM, SITE } from './lib/paths.mjs';
import { startServer } from './lib/server.mjs';

const RUNS = Number(process.argv[2] || 3);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = [
  ['first-contentful-paint', 'first contentful paint'],
  ['largest-contentful-paint', 'largest contentful paint'],
  ['speed-index', 'speed index'],
  ['total-blocking-time', 'total blocking time'],
  ['cumulative-layout-shift', 'cumulative layout shift'],
];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function audit(url, config) {
  const chrome = await chromeLauncher.launch({
    chromePath: CHROMIUM,
    // Lighthouse's own flags, and ours but its headless mode and the sound
    // policy, which are its to set.
    chromeFlags: ['--headless=new', ...CHROMIUM_ARGS.filter((flag) => !/^--(headless|autoplay)/.test(flag))],
  });
  try {
    const { lhr } = await lighthouse(
      url,
      { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES },
      config,
    );
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
    return lhr;
  } finally {
    await chrome.kill();
  }
}

const server = await startServer({ root: SITE, compress: true, cacheSeconds: 600 });
try {
  for (const [profile, config] of [
    ['phone', undefined],
    ['desktop', desktopConfig],
  ]) {
    const runs = [];
    for (let run = 0; run < RUNS; run++) runs.push(await audit(`${server.url}index.html`, config));
    console.log(`Lighthouse ${runs[0].lighthouseVersion}, ${profile}, median of ${RUNS} runs:`);
    const scores = CATEGORIES.map(
      (category) =>
        `${runs[0].categories[category].title} ${median(runs.map((r) => r.categories[category].score * 100)).toFixed(0)}`,
    );
    console.log(`  scores: ${scores.join(', ')}`);
    for (const [id, name] of METRICS) {
      const values = runs.map((r) => r.audits[id].numericValue);
      const unit = runs[0].audits[id].numericUnit === 'millisecond' ? ' ms' : '';
      console.log(
        `  ${name.padEnd(26)} ${median(values)
          .toFixed(unit ? 0 : 3)
          .padStart(8)}${unit}`,
      );
    }
    // What kept a score from 100, once: the audits that failed in the median run's way.
    const failed = Object.values(runs[0].audits)
      .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative')
      .map((a) => a.id);
    if (failed.length > 0) console.log(`  below 90 in the first run: ${failed.join(', ')}`);
  }
} finally {
  await server.close();
}
