// What a real machine has and a headless browser lacks, started for one
// test and stopped after it: an X server (Xvfb) for WebKitGTK's MiniBrowser,
// and a sound server whose only output is a null sink (PulseAudio's
// module-null-sink), so that Web Audio has a device to run on.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// What is still running when this process ends (a test file cut off by its
// timeout, say) is ended with it, not left running on a shared machine.
const running = new Set();
function endAll() {
  for (const child of running) {
    try {
      process.kill(child.group ? -child.pid : child.pid, 'SIGKILL');
    } catch {
      // gone already
    }
  }
}
process.once('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => {
    endAll();
    process.exit(1);
  });
}

// A child process, ended with this one; with group, it leads a process
// group of its own and ending it ends everything it started too (WebKit's
// driver leaves its browser running when it ends alone).
export function startChild(command, args, { group = false, ...options } = {}) {
  const child = spawn(command, args, { ...options, detached: group });
  child.group = group;
  running.add(child);
  child.once('exit', () => running.delete(child));
  return child;
}

// Ends a child process (with its group) and waits for it to be gone.
export function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', () => resolve());
    try {
      process.kill(child.group ? -child.pid : child.pid, 'SIGTERM');
    } catch {
      resolve();
    }
  });
}

// Waits (bounded) until `ready()` holds, checking every 20 ms.
async function until(ready, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await ready())) {
    if (Date.now() > deadline) throw new Error(`${what} did not start within ${timeoutMs / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Xvfb on a display number it picks itself (-displayfd): { display, close }.
export async function startXvfb(size = '2560x1600') {
  const child = startChild('Xvfb', ['-displayfd', '3', '-screen', '0', `${size}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let errors = '';
  child.stderr.on('data', (chunk) => {
    errors += chunk;
  });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    child.once('error', reject);
    child.once('exit', (code) =>
      reject(new Error(`Xvfb ended (${code}) before its display was ready: ${errors.trim()}`)),
    );
  });
  return { display, close: () => stopChild(child) };
}

// A PulseAudio server of this test's own, in a scratch folder, playing into
// a null sink: { env (PULSE_SERVER for the browser), close }. Started as the
// user's (root's) own, not as a system server, and with nothing of the
// machine's own sound set-up loaded.
export async function startSoundServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-pulse-'));
  const socket = path.join(dir, 'native');
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: dir, XDG_CONFIG_HOME: dir };
  delete env.DISPLAY;
  const child = startChild(
    'pulseaudio',
    [
      '-n',
      '--daemonize=no',
      '--exit-idle-time=-1',
      '--use-pid-file=no',
      '--log-target=stderr',
      '--log-level=error',
      '--load=module-null-sink sink_name=olvend',
      `--load=module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
    ],
    { env, stdio: ['ignore', 'ignore', 'pipe'] },
  );
  let errors = '';
  child.stderr.on('data', (chunk) => {
    errors += chunk;
  });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  let gone = false;
  ended.then(() => {
    gone = true;
  });
  await until(() => {
    if (gone) throw new Error(`pulseaudio ended before it was ready: ${errors.trim()}`);
    return fs.existsSync(socket);
  }, 'pulseaudio');
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    close: async () => {
      await stopChild(child);
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
