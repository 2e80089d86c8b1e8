// Runs the browser tests, one file at a time (a file plays its tests in all
// three engines, and each engine takes the machine's attention), with a
// bound on a file that hangs; the same on Debian 12's Node.js 18 as on a
// newer one, whose `node --test` would take --test-concurrency and
// --test-timeout for this. The report is TAP, as node --test writes it.
//   node run.mjs [FILE.test.mjs ...]      every *.test.mjs here by default
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { run } from 'node:test';
import { tap } from 'node:test/reporters';
import { fileURLToPath } from 'node:url';

const HUNG_FILE_MS = 30 * 60 * 1000;
const here = path.dirname(fileURLToPath(import.meta.url));
const named = process.argv.slice(2);
const files = (
  named.length > 0
    ? named
    : readdirSync(here)
        .filter((f) => f.endsWith('.test.mjs'))
        .sort()
).map((f) => path.resolve(here, f));
const stream = run({ files, concurrency: 1, timeout: HUNG_FILE_MS });
stream.on('test:fail', () => {
  process.exitCode = 1;
});
stream.compose(tap).pipe(process.stdout);
