// The on-screen pad for touch screens: directions, A, B and the menu button.
// It only shows and reports: which button each finger is on, in the game's
// pad bits (src/platform/shared_constants.txt), goes to the game's input
// (WebInput::touch), which keeps what is held and tapped and says when the
// pad shows: from the first touch, and not while a game pad is plugged in
// (on a phone, page.js shows it from the start).
// A finger may slide from one button to the next.
import {
  PAD_INPUT_2,
  PAD_INPUT_3,
  PAD_INPUT_DOWN,
  PAD_INPUT_LEFT,
  PAD_INPUT_RIGHT,
  PAD_INPUT_UP,
} from './shared_constants.js';

const PAD_BITS = {
  down: PAD_INPUT_DOWN,
  left: PAD_INPUT_LEFT,
  right: PAD_INPUT_RIGHT,
  up: PAD_INPUT_UP,
  a: PAD_INPUT_2,
  b: PAD_INPUT_3,
  menu: PAD_INPUT_3,
};

// stage: the element the fingers touch; pad: #touch-pad; onShown(shown) is
// called when the pad appears or goes (the page lays itself out again);
// report(finger, bits, touched) tells the game's input what a finger is on
// (0: nothing, or lifted), touched for a new touch of the screen.
export function makeTouchPad(stage, pad, onShown, report) {
  const touches = new Map(); // pointerId -> the button under that finger
  let shown = false;

  const bit = (button) => PAD_BITS[button.dataset.pad] || 0;

  function buttonAt(x, y) {
    const target = document.elementFromPoint(x, y);
    return target && target.closest ? target.closest('#touch-pad [data-pad]') : null;
  }

  function showPressed() {
    const down = new Set(touches.values());
    for (const button of pad.querySelectorAll('[data-pad]')) button.classList.toggle('down', down.has(button));
  }

  function show(on) {
    if (on === shown) return;
    shown = on;
    pad.hidden = !on;
    if (!on) touches.clear();
    onShown(on);
  }

  stage.addEventListener(
    'pointerdown',
    (event) => {
      const button = buttonAt(event.clientX, event.clientY);
      report(event.pointerId, button ? bit(button) : 0, event.pointerType === 'touch');
      if (!button) return;
      event.preventDefault();
      touches.set(event.pointerId, button);
      showPressed();
    },
    { passive: false },
  );
  stage.addEventListener('pointermove', (event) => {
    if (!touches.has(event.pointerId)) return;
    const button = buttonAt(event.clientX, event.clientY);
    report(event.pointerId, button ? bit(button) : 0, false);
    if (button) {
      touches.set(event.pointerId, button);
    } else {
      touches.delete(event.pointerId);
    }
    showPressed();
  });
  for (const type of ['pointerup', 'pointercancel']) {
    stage.addEventListener(type, (event) => {
      if (touches.delete(event.pointerId)) report(event.pointerId, 0, false);
      showPressed();
    });
  }
  pad.addEventListener('contextmenu', (event) => event.preventDefault());
  // Fingers lifted while the page was away never say so (the game's input
  // lets go of them too).
  window.addEventListener('blur', () => {
    touches.clear();
    showPressed();
  });

  return {
    // Shows or hides the pad (the game's input decides).
    show,
    shown: () => shown,
  };
}
