// The part of playwright's Page the tests use, over an engine driven by
// another client (Firefox over WebDriver BiDi, WebKit over WebDriver), so
// that one test reads the same in every engine. An engine gives:
//   run(expression)      evaluates a JavaScript expression in the page,
//                        awaits it if it is a promise, returns its value
//   key(kind, name)      'down' or 'up' of a key named as KeyboardEvent.code
//   click(selector)      a real click in the middle of the element
//   goto(url)            navigates and waits for the load
// Functions are sent as their source with their argument as JSON, as
// playwright does: they must not use anything of the test's own scope.

// A value as JavaScript source: JSON, but undefined kept as undefined (in
// an array too), as playwright passes it.
export function source(value) {
  if (value === undefined) return 'undefined';
  if (Array.isArray(value)) return `[${value.map(source).join(', ')}]`;
  if (value !== null && typeof value === 'object') {
    return `{${Object.entries(value)
      .map(([key, item]) => `${JSON.stringify(key)}: ${source(item)}`)
      .join(', ')}}`;
  }
  return JSON.stringify(value);
}

const call = (fn, arg) => `(${fn})(${source(arg)})`;

// Runs in the page: resolves with check(arg) once it is truthy, polling.
function pollInPage(check, arg, timeout, polling) {
  return new Promise((resolve, reject) => {
    const deadline = performance.now() + timeout;
    const tick = () => {
      let value;
      try {
        value = check(arg);
      } catch (error) {
        reject(error);
        return;
      }
      if (value) resolve(value);
      else if (performance.now() > deadline) reject(new Error(`Timeout ${timeout} ms exceeded waiting for ${check}`));
      else setTimeout(tick, polling);
    };
    tick();
  });
}

// Runs in the page: what playwright's locator tells of an element.
function describeElement(element) {
  if (!element) return { found: false, visible: false, box: null };
  const rect = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  const visible = rect.width > 0 && rect.height > 0 && style.visibility !== 'hidden';
  return {
    found: true,
    visible,
    box: visible ? { x: rect.x, y: rect.y, width: rect.width, height: rect.height } : null,
  };
}

export function makePage(engine) {
  const page = {
    evaluate: (fn, arg) => engine.run(call(fn, arg)),
    // evaluate for a function that only reads, which may run twice.
    read: (fn, arg) => engine.run(call(fn, arg), { again: true }),

    // A poll only reads: it may run twice (see webkit.mjs).
    waitForFunction: (fn, arg, { timeout = 30000, polling = 100 } = {}) =>
      engine.run(
        `(${pollInPage})(${fn}, ${source(arg)}, ${timeout}, ${polling === 'raf' ? 16 : polling}).then(() => true)`,
        { again: true },
      ),

    goto: (url) => engine.goto(url),

    keyboard: {
      down: (name) => engine.key('down', name),
      up: (name) => engine.key('up', name),
      press: async (name) => {
        await engine.key('down', name);
        await engine.key('up', name);
      },
    },

    locator(selector) {
      const element = `document.querySelector(${JSON.stringify(selector)})`;
      const describe = () => engine.run(`(${describeElement})(${element})`);
      return {
        evaluate: (fn, arg) => engine.run(`(${fn})(${element}, ${source(arg)})`),
        isVisible: async () => (await describe()).visible,
        boundingBox: async () => (await describe()).box,
        click: () => engine.click(selector),
        // state: 'visible' | 'hidden' | 'attached' | 'detached'.
        waitFor: ({ state = 'visible', timeout = 30000 } = {}) =>
          engine.run(`(${pollInPage})(() => {
            const seen = (${describeElement})(${element});
            return { visible: seen.visible, hidden: !seen.visible, attached: seen.found, detached: !seen.found }[${JSON.stringify(
              state,
            )}];
          }, undefined, ${timeout}, 20).then(() => undefined)`),
      };
    },
  };
  return page;
}
