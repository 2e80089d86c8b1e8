// Debian's WebKitGTK: its MiniBrowser, driven by WebKitWebDriver over
// W3C WebDriver (a small client over fetch), in an Xvfb of its own and with
// a null-sink sound server, as a desktop without a screen or speakers would
// be. WebDriver has no scripts that run before the page's own: the test
// server puts them in the page instead (server.mjs's prelude), with a
// recorder of the console, which WebDriver does not report either.
import net from 'node:net';

import { makePage } from './page-api.mjs';
import { MINIBROWSER, WEBKIT_DRIVER } from './paths.mjs';
import { startChild, startSoundServer, stopChild, startXvfb } from './services.mjs';

// KeyboardEvent.code names (as playwright takes them) as WebDriver keys.
const KEYS = {
  Space: '\uE00D',
  Enter: '\uE007',
  Escape: '\uE00C',
  Tab: '\uE004',
  Backspace: '\uE003',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  ShiftLeft: '\uE008',
  ControlLeft: '\uE009',
  AltLeft: '\uE00A',
  F11: '\uE03B',
};
function webdriverKey(name) {
  if (KEYS[name]) return KEYS[name];
  const letter = /^Key([A-Z])$/.exec(name) || /^Digit([0-9])$/.exec(name);
  if (letter) return letter[1].toLowerCase();
  throw new Error(`no WebDriver key for ${name}`);
}

// Runs in the page before its own scripts: keeps what the console is told,
// uncaught errors and refused content, for the test to collect.
export function recordConsole() {
  const logs = [];
  window.__olvendLogs = logs;
  const types = { log: 'log', info: 'info', debug: 'debug', warn: 'warning', error: 'error' };
  for (const [method, type] of Object.entries(types)) {
    const original = console[method].bind(console);
    console[method] = (...args) => {
      logs.push({ type, text: args.map(String).join(' ') });
      original(...args);
    };
  }
  window.addEventListener('error', (event) =>
    logs.push({ type: 'pageerror', text: String((event.error && event.error.stack) || event.message) }),
  );
  window.addEventListener('unhandledrejection', (event) =>
    logs.push({ type: 'pageerror', text: String((event.reason && event.reason.stack) || event.reason) }),
  );
  document.addEventListener('securitypolicyviolation', (event) =>
    logs.push({
      type: 'error',
      text: `Refused by the Content-Security-Policy (${event.violatedDirective}): ${event.blockedURI}`,
    }),
  );
}

// The page-side body of every script run: awaits the expression, returns it
// with the console lines recorded since the last run.
function scriptBody(expression) {
  return `const done = arguments[arguments.length - 1];
const drain = () => (window.__olvendLogs ? window.__olvendLogs.splice(0) : []);
const plain = (value) => (value === undefined || value instanceof EventTarget ? null : value);
Promise.resolve().then(() => (${expression})).then(
  (value) => done({ value: plain(value), logs: drain() }),
  (error) => done({ error: String(error) + ' ' + ((error && error.stack) || ''), logs: drain() }));`;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// viewport: {width, height}. Returns { page, logs, frame, close }:
// frame(selector) is the page of one of its <iframe>s. The page's scripts
// to run first are the server's business (see above).
export async function launchWebKit({ viewport }) {
  const closers = [];
  const close = async () => {
    for (const closer of closers.reverse()) await closer().catch(() => {});
  };
  try {
    const xvfb = await startXvfb();
    closers.push(xvfb.close);
    const sound = await startSoundServer();
    closers.push(sound.close);
    const port = await freePort();
    const driver = startChild(WEBKIT_DRIVER, [`--port=${port}`], {
      env: { ...process.env, ...sound.env, DISPLAY: xvfb.display },
      stdio: ['ignore', 'ignore', 'pipe'],
      group: true,
    });
    let driverErrors = '';
    driver.stderr.on('data', (chunk) => {
      driverErrors += chunk;
    });
    closers.push(() => stopChild(driver));
    const base = `http://127.0.0.1:${port}`;
    const send = async (method, path, body) => {
      const response = await fetch(base + path, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const answer = await response.json();
      if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
      return answer.value;
    };
    // Bounded wait for the driver to listen.
    for (let tries = 0; ; tries++) {
      try {
        if ((await send('GET', '/status')).ready) break;
      } catch (error) {
        if (tries > 1500) throw new Error(`WebKitWebDriver did not start: ${driverErrors.trim() || error.message}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const session = await send('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } },
    });
    const at = `/session/${session.sessionId}`;
    closers.push(() => send('DELETE', at));
    await send('POST', `${at}/timeouts`, { script: 900000, pageLoad: 60000 });

    // WebDriver runs scripts and finds elements in one document at a time:
    // the page's (null) or that of one of its <iframe>s (by selector).
    // WebKit's driver gives a frame the focus as it switches into it.
    let current = null;
    const into = async (frame) => {
      if (frame === current) return;
      await send('POST', `${at}/frame`, { id: null });
      current = null;
      if (frame === null) return;
      const element = await send('POST', `${at}/element`, { using: 'css selector', value: frame });
      await send('POST', `${at}/frame`, { id: element });
      current = frame;
    };
    const logs = [];
    // WebKit's driver now and then loses a script's answer after the script
    // has run ("Could not parse script result", seen once in the portal's
    // tests of forty copies on a busy machine): a script that only reads
    // (again: true) is run once more then.
    const runIn =
      (frame) =>
      async (expression, { again = false } = {}) => {
        await into(frame);
        const execute = () => send('POST', `${at}/execute/async`, { script: scriptBody(expression), args: [] });
        const answer = await execute().catch((error) => {
          if (again && /Could not parse script result/.test(error.message)) return execute();
          throw error;
        });
        logs.push(...answer.logs);
        if (answer.error !== undefined) throw new Error(answer.error);
        return answer.value;
      };
    const clickIn = (frame) => async (selector) => {
      await into(frame);
      const element = await send('POST', `${at}/element`, { using: 'css selector', value: selector });
      await send('POST', `${at}/element/${Object.values(element)[0]}/click`, {});
    };
    const run = runIn(null);
    // Keys go wherever the focus is, as a player's do.
    const key = (kind, name) =>
      send('POST', `${at}/actions`, {
        actions: [
          {
            type: 'key',
            id: 'keyboard',
            actions: [{ type: kind === 'down' ? 'keyDown' : 'keyUp', value: webdriverKey(name) }],
          },
        ],
      });
    const goto = async (url) => {
      await send('POST', `${at}/url`, { url });
      current = null;
    };
    const page = makePage({ run, key, click: clickIn(null), goto });
    // The window's size is the page's plus whatever the browser puts round it.
    page.setViewport = async ({ width, height }) => {
      await send('POST', `${at}/window/rect`, { x: 0, y: 0, width, height });
      for (let tries = 0; tries < 3; tries++) {
        const inner = await run('[window.innerWidth, window.innerHeight]');
        if (inner[0] === width && inner[1] === height) return;
        const outer = await send('GET', `${at}/window/rect`);
        await send('POST', `${at}/window/rect`, {
          x: 0,
          y: 0,
          width: outer.width + width - inner[0],
          height: outer.height + height - inner[1],
        });
      }
      const inner = await run('[window.innerWidth, window.innerHeight]');
      if (inner[0] !== width || inner[1] !== height)
        throw new Error(`WebKit's page is ${inner.join('x')}, not ${width}x${height}`);
    };
    await page.goto('about:blank');
    await page.setViewport(viewport);
    // The document of an <iframe> of the page, as a page of its own.
    const frame = async (selector) => {
      await page.locator(selector).waitFor({ state: 'attached' });
      return makePage({
        run: runIn(selector),
        key,
        click: clickIn(selector),
        goto: () => {
          throw new Error('a frame is navigated by its page');
        },
      });
    };
    return { page, logs, frame, close };
  } catch (error) {
    await close();
    throw error;
  }
}
