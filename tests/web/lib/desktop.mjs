// The desktop side of the comparisons: olvend-replay's trace and offscreen
// shots of a script, with the default pack.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { ASSETS, REPLAY, SCRIPTS } from './paths.mjs';

const env = { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' };

export function scriptPath(name) {
  return path.join(SCRIPTS, name);
}

export function scriptText(name) {
  return fs.readFileSync(scriptPath(name), 'utf8');
}

// Each engine's run of a test asks for the same traces and shots: each is
// made once per test file.
const made = new Map();
function once(key, make) {
  if (!made.has(key)) made.set(key, make());
  return made.get(key);
}

// `olvend-replay --trace` of a script: the exact text, every line.
export function desktopTrace(name) {
  return once(`trace ${name}`, () =>
    execFileSync(REPLAY, ['--assets', ASSETS, '--trace', scriptPath(name)], {
      env,
      encoding: 'utf8',
      maxBuffer: 64 << 20,
      stdio: ['ignore', 'pipe', 'pipe'],
    }),
  );
}

// Offscreen pictures of the given loop iterations: Map(frame -> PNG bytes),
// with the texts in `language` ('ja' unless asked); with size ('1280x960')
// drawn at that size, as in a window of it.
export function desktopShots(name, frames, language = 'ja', size = null) {
  return once(`shots ${name} ${frames.join(' ')} ${language} ${size}`, () => makeShots(name, frames, language, size));
}

function makeShots(name, frames, language, size) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-shots-'));
  try {
    const args = ['--assets', ASSETS, '--lang', language, ...(size ? ['--size', size] : [])];
    for (const frame of frames) args.push('--shot', `${frame}=${path.join(dir, `${frame}.png`)}`);
    execFileSync(REPLAY, [...args, scriptPath(name)], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    return new Map(frames.map((frame) => [frame, fs.readFileSync(path.join(dir, `${frame}.png`))]));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The parsed frame lines of a trace (frame 0 is the startup).
export function traceFrames(text) {
  return text
    .split('\n')
    .filter((line) => line.startsWith('{"frame"'))
    .map((line) => JSON.parse(line));
}

// The first line where two traces part, shown around the first differing
// character, so a failure says which frame and which field or call.
export function traceDifference(expected, actual) {
  const want = expected.split('\n');
  const got = actual.split('\n');
  for (let i = 0; i < Math.max(want.length, got.length); i++) {
    if (want[i] === got[i]) continue;
    const a = want[i] ?? '(no line)';
    const b = got[i] ?? '(no line)';
    let c = 0;
    while (c < a.length && a[c] === b[c]) c++;
    const from = Math.max(0, c - 80);
    return `line ${i + 1} differs at character ${c}:\n  desktop: …${a.slice(from, c + 80)}\n  page:    …${b.slice(from, c + 80)}`;
  }
  return null;
}
