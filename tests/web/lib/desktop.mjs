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

// `olvend-replay --trace` of a script: the exact text, every line.
export function desktopTrace(name) {
  return execFileSync(REPLAY, ['--assets', ASSETS, '--trace', scriptPath(name)], {
    env, encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'],
  });
}

// Offscreen pictures of the given loop iterations: Map(frame -> PNG bytes),
// with the texts in `language` ('ja' unless asked).
export function desktopShots(name, frames, language = 'ja') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-shots-'));
  try {
    const args = ['--assets', ASSETS, '--lang', language];
    for (const frame of frames) args.push('--shot', `${frame}=${path.join(dir, `${frame}.png`)}`);
    execFileSync(REPLAY, [...args, scriptPath(name)], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    return new Map(frames.map((frame) => [frame, fs.readFileSync(path.join(dir, `${frame}.png`))]));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The parsed frame lines of a trace (frame 0 is the startup).
export function traceFrames(text) {
  return text.split('\n').filter((line) => line.startsWith('{"frame"')).map((line) => JSON.parse(line));
}
