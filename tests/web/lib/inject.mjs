// Scripts run in the page before its own (context.addInitScript), standing
// in for the parts of the browser a test must control: the display's frame
// clock, the tab's visibility, a game pad, and a view of what the page asks
// of Web Audio. Each is a plain function: it runs in the page, not in node.

// requestAnimationFrame under the test's control. Until window.__raf.take()
// callbacks go to the browser's own; afterwards they queue, and
// __raf.run(ticks, hz) calls them `ticks` times with timestamps 1000/hz ms
// apart, continuing the clock from the last real timestamp seen.
export function manualAnimationFrames() {
  const native = window.requestAnimationFrame.bind(window);
  const nativeCancel = window.cancelAnimationFrame.bind(window);
  let manual = false;
  let last = 0;
  let next = 1;
  const queue = new Map();
  window.requestAnimationFrame = (callback) => {
    if (!manual) {
      return native((time) => {
        last = time;
        callback(time);
      });
    }
    const id = -next++;
    queue.set(id, callback);
    return id;
  };
  window.cancelAnimationFrame = (id) => (id < 0 ? queue.delete(id) : nativeCancel(id));
  window.__raf = {
    take() {
      manual = true;
    },
    // Jumps the clock without a tick, as a long pause of the display would.
    skip(ms) {
      last += ms;
    },
    run(ticks, hz) {
      for (let i = 0; i < ticks; i++) {
        last += 1000 / hz;
        const due = [...queue.values()];
        queue.clear();
        for (const callback of due) callback(last);
      }
      return last;
    },
    pending: () => queue.size,
  };
}

// document.hidden / visibilityState under the test's control:
// window.__visibility.set(true) hides the page and fires visibilitychange.
export function controlledVisibility() {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(Document.prototype, 'visibilityState', {
    configurable: true,
    get: () => (hidden ? 'hidden' : 'visible'),
  });
  window.__visibility = {
    set(value) {
      hidden = value;
      document.dispatchEvent(new Event('visibilitychange'));
    },
  };
}

// A standard-mapping game pad that the test plugs in, presses and unplugs:
// window.__pad.plug(), .press(button, down), .axis(index, value), .unplug().
// Buttons as the standard mapping numbers them: 0 A, 1 B, 12-15 d-pad up,
// down, left, right; axes 0 and 1 the left stick.
export function fakeGamepad() {
  let pad = null;
  const make = () => ({
    id: 'Olvend test pad (STANDARD GAMEPAD)',
    index: 0,
    connected: true,
    mapping: 'standard',
    timestamp: performance.now(),
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    vibrationActuator: null,
    hapticActuators: [],
  });
  navigator.getGamepads = () => [pad, null, null, null];
  const announce = (type, gamepad) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: gamepad });
    window.dispatchEvent(event);
  };
  window.__pad = {
    plug() {
      pad = make();
      announce('gamepadconnected', pad);
    },
    unplug() {
      const old = pad;
      pad = null;
      old.connected = false;
      announce('gamepaddisconnected', old);
    },
    press(button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp = performance.now();
    },
    axis(index, value) {
      pad.axes[index] = value;
      pad.timestamp = performance.now();
    },
  };
}

// Records every buffer source the page starts and every media element it
// plays, so a test sees how the music is really played.
export function watchAudio() {
  const sources = [];
  const media = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    sources.push({ node: this, args, context: this.context });
    return start.apply(this, args);
  };
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function (...args) {
    media.push(this);
    return play.apply(this, args);
  };
  // Every linear ramp of a parameter, to see fades: to what value, from
  // when (the value last set on that parameter) to when.
  const ramps = [];
  const set = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function (value, startTime) {
    this.__from = startTime;
    return set.call(this, value, startTime);
  };
  const linear = AudioParam.prototype.linearRampToValueAtTime;
  AudioParam.prototype.linearRampToValueAtTime = function (value, endTime) {
    ramps.push({ value, from: this.__from, endTime });
    return linear.call(this, value, endTime);
  };
  window.__audio = { sources, media, ramps };
}
